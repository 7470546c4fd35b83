// Drives the dialog and file services the way the application's page does
// and reports every outcome through the test host's `e2e_report` command.
const host = window.__VANDREL_HOST__;
const results = {};
const report = (name, outcome) => host.invoke('e2e_report', { name, ...outcome });

async function step(name, run) {
  let outcome;
  try {
    outcome = { ok: true, value: await run() };
  } catch (error) {
    outcome = { ok: false, error: String(error?.message ?? error) };
  }
  results[name] = outcome;
  await report(name, outcome);
  return outcome.value;
}

const decode = (bytes) => new TextDecoder().decode(new Uint8Array(bytes));
const filters = [{ name: 'Vandra JSON', extensions: ['vandra.json', 'json'] }];

// Repaints are visible: a frame counter and a moving box, every animation frame.
let frames = 0;
let counting = false;
function tick() {
  frames += 1;
  document.getElementById('frames').textContent = String(frames);
  document.getElementById('box').style.left = `${(frames * 7) % 1000}px`;
  if (counting) requestAnimationFrame(tick);
}

// Dialogs answered by the test host's script.
async function scriptedDialogs() {
  const opened = await step('open', () =>
    host.invoke('plugin:dialog|open', { options: { title: 'Open Vandra Project', multiple: false, filters } }));
  await step('read', async () => decode(await host.invoke('plugin:fs|read_text_file', { path: opened, options: {} })));
  await step('readBytes', async () => {
    const bytes = await host.invoke('plugin:fs|read_file', { path: opened });
    return { type: bytes.constructor.name, length: bytes.length, first: bytes[0] };
  });
  await step('sibling', () => host.invoke('plugin:fs|read_text_file', { path: opened.replace(/[^/]+$/, 'sibling.json') }));
  const saved = await step('save', () =>
    host.invoke('plugin:dialog|save', { options: { title: 'Save Vandra Project', defaultPath: 'model.vandra.json', filters } }));
  await step('write', () =>
    host.invoke('plugin:fs|write_text_file', new TextEncoder().encode('{\n  "saved": "grüße"\n}'), {
      headers: { path: encodeURIComponent(saved), options: JSON.stringify({}) },
    }));
  await step('remove', () => host.invoke('plugin:fs|remove', { path: opened }));
  await step('alert', () => {
    const returned = window.alert('Export finished');
    return returned === undefined ? 'returned at once' : 'returned a value';
  });
  await step('confirm', async () => {
    const pending = window.confirm('Overlapping regions. Calculate anyway?');
    return { promise: pending instanceof Promise, answer: await pending };
  });
  const dwg = await step('openDwg', () =>
    host.invoke('plugin:dialog|open', { options: { title: 'Import DWG File', filters: [{ name: 'AutoCAD DWG', extensions: ['dwg'] }] } }));

  counting = true;
  requestAnimationFrame(tick);
  await report('convertStart', { ok: true });
  const started = performance.now();
  await step('convert', async () => {
    const text = await host.invoke('convert_dwg_to_dxf', { dwgPath: dwg });
    counting = false;
    return { text, frames, ms: Math.round(performance.now() - started) };
  });
}

// GTK's own dialogs; the test presses the keys a person would once a dialog is asked for.
async function nativeDialogs() {
  const asked = (name) => report('asked', { ok: true, value: name });
  const confirmed = host.invoke('plugin:dialog|confirm', { message: 'Calculate anyway?', title: 'Native confirm' });
  await asked('confirm');
  await step('confirm', () => confirmed);
  const chosen = host.invoke('plugin:dialog|open', { options: { title: 'Native open', filters } });
  await asked('open');
  const path = await step('open', () => chosen);
  await step('read', async () => decode(await host.invoke('plugin:fs|read_text_file', { path })));
  const cancelled = host.invoke('plugin:dialog|save', { options: { title: 'Native save', defaultPath: 'model.vandra.json' } });
  await asked('save');
  await step('save', () => cancelled);
}

if ((await host.invoke('e2e_mode')) === 'native') {
  await nativeDialogs();
} else {
  await scriptedDialogs();
}
await report('done', { ok: true, results });
