// Compares what the services' test page found with what the host must give.
import { readFileSync, readdirSync } from 'node:fs';
import { isDeepStrictEqual } from 'node:util';

const [mode, work] = process.argv.slice(2, 4);
const { results } = JSON.parse(readFileSync(`${work}/results.json`, 'utf8'));
const models = `${work}/models`;
const convert = results.convert?.value ?? {};

const native = () => [
  ['Return answers the confirmation with OK', results.confirm, { ok: true, value: true }],
  ['the typed file is chosen', results.open, { ok: true, value: `${models}/native.vandra.json` }],
  ['and may then be read', results.read, { ok: true, value: '{"project":"native"}\n' }],
  ['Escape cancels the save dialog', results.save, { ok: true, value: null }],
];

const scripted = () => [
  ['open answers the chosen path', results.open, { ok: true, value: `${models}/wall.vandra.json` }],
  ['the opened file is read', results.read, { ok: true, value: '{"project":"wall"}\n' }],
  ['read_file gives the bytes as a Uint8Array', results.readBytes,
    { ok: true, value: { type: 'Uint8Array', length: 19, first: 123 } }],
  ['its sibling stays refused', results.sibling, { ok: false, error: `forbidden path: ${models}/sibling.json` }],
  ['save answers the chosen path', results.save, { ok: true, value: `${work}/out/model.vandra.json` }],
  ['the new save path is written', results.write, { ok: true, value: null }],
  ['written bytes on disk', readFileSync(`${work}/out/model.vandra.json`, 'utf8'), '{\n  "saved": "grüße"\n}'],
  ['remove is refused by the ACL', results.remove, { ok: false, error: 'Command plugin:fs|remove not allowed by ACL' }],
  ['alert does not wait', results.alert, { ok: true, value: 'returned at once' }],
  ['confirm is a promise of the answer', results.confirm, { ok: true, value: { promise: true, answer: true } }],
  ['the drawing is converted', [results.convert?.ok, convert.text], [true, '0\nSECTION\nDWG-BYTES']],
  ['the conversion took the converter its 5 s', convert.ms >= 4500, true],
  ['the page kept drawing frames meanwhile', convert.frames > 30, true],
  ['the DXF beside the drawing is untouched', readFileSync(`${work}/drawings/plan.dxf`, 'utf8'), 'USER DXF\n'],
  ['nothing new beside the drawing', readdirSync(`${work}/drawings`).sort(), ['plan.dwg', 'plan.dxf']],
  ['no temporary folder left', readdirSync(`${work}/tmp`).filter((name) => name.startsWith('vandrel-dwg-')), []],
];

let failed = 0;
for (const [name, actual, wanted] of (mode === 'native' ? native : scripted)()) {
  if (isDeepStrictEqual(actual, wanted)) continue;
  failed += 1;
  console.error(`${name}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(wanted)}`);
}
if (mode === 'scripted') console.log(`conversion: ${convert.ms} ms, ${convert.frames} frames`);
process.exit(failed ? 1 : 0);
