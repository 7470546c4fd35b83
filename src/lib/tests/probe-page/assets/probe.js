// Answers the host end-to-end test: each check resolves to a value that the
// test compares; the whole record goes back through the host bridge.
import { twice } from './shared.js';

const host = window.__VANDREL_HOST__;
const results = {};

const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error: String(error) }));
const within = (promise, ms) =>
  Promise.race([promise, new Promise((resolve) => setTimeout(() => resolve('unanswered'), ms))]);

async function check(name, run) {
  try {
    results[name] = await run();
  } catch (error) {
    results[name] = `threw: ${error}`;
  }
}

await check('modules', () => twice(21));
await check('worker', () => new Promise((resolve, reject) => {
  const worker = new Worker('/assets/worker.js', { type: 'module' });
  worker.onmessage = (event) => resolve(event.data);
  worker.onerror = (event) => reject(event.message || 'worker failed');
  worker.postMessage(4);
}));
await check('wasm', async () => {
  const module = await WebAssembly.compileStreaming(fetch('/assets/add.wasm'));
  const instance = await WebAssembly.instantiate(module);
  return instance.exports.add(2, 3);
});
await check('types', async () => {
  const types = {};
  for (const path of ['/assets/add.wasm', '/assets/shared.js', '/examples/sample.json', '/']) {
    const response = await fetch(path);
    types[path] = response.headers.get('content-type');
  }
  return types;
});
await check('csp', async () => {
  const policies = {};
  for (const path of ['/', '/assets/worker.js']) {
    const policy = (await fetch(path)).headers.get('content-security-policy') ?? '';
    policies[path] = policy.split(';').map((part) => part.trim()).find((part) => part.startsWith('connect-src')) ?? null;
  }
  return policies;
});
await check('inlineScript', () => window.__probeInlineRan === true);
// A script put into the page later carries no hash of the build: refused.
await check('injectedScript', async () => {
  const script = document.createElement('script');
  script.textContent = 'window.__probeInjectedRan = true;';
  document.head.append(script);
  await new Promise((resolve) => setTimeout(resolve, 100));
  return window.__probeInjectedRan === true;
});
// The test runs a loopback server on this port and checks it saw nothing.
const loopback = 'http://127.0.0.1:47811/leak';
await check('loopbackFetch', () => fetch(loopback).then(() => 'sent', () => 'blocked'));
await check('loopbackImage', () => new Promise((resolve) => {
  const image = new Image();
  image.onload = () => resolve('loaded');
  image.onerror = () => resolve('blocked');
  image.src = `${loopback}.png`;
}));
// A beacon is queued whatever the policy says; the server's log tells.
await check('loopbackBeacon', async () => {
  try { navigator.sendBeacon(loopback, 'x'); } catch { /* refused at once is fine too */ }
  await new Promise((resolve) => setTimeout(resolve, 300));
  return 'called';
});
await check('workerLoopbackFetch', () => new Promise((resolve) => {
  const worker = new Worker('/assets/worker.js', { type: 'module' });
  worker.onmessage = (event) => resolve(event.data);
  worker.onerror = () => resolve('worker failed');
  worker.postMessage(loopback);
}));
await check('example', async () => (await fetch('/examples/sample.json')).json());
await check('blank', async () => (await fetch('/examples/with%20blank.txt')).text());
await check('missing', async () => (await (await fetch('/examples/missing.json')).text()).slice(0, 15));

await check('storage', () => {
  const previous = localStorage.getItem('probe-runs');
  localStorage.setItem('probe-runs', String(Number(previous ?? 0) + 1));
  return previous;
});
await check('unloadedBefore', () => {
  const flag = localStorage.getItem('probe-unloaded');
  localStorage.removeItem('probe-unloaded');
  return flag;
});
addEventListener('pagehide', () => localStorage.setItem('probe-unloaded', 'pagehide'));

await check('bridge', () => typeof host?.invoke);
await check('unknown', () => settle(host.invoke('no_such_command')));
await check('caseDiffers', () => settle(host.invoke('PROBE_ECHO')));
await check('acl', () => settle(host.invoke('plugin:fs|remove', { path: '/tmp/x' })));
await check('badArgs', () => settle(host.invoke('probe_echo', 5)));
await check('json', () => settle(host.invoke('probe_echo', { text: 'grüße', n: [1.5, 2] })));
await check('raw', () => settle(host.invoke('probe_echo', new Uint8Array([1, 2, 3, 255]),
  { headers: { path: encodeURIComponent('/tmp/a b.png'), options: '{}' } })));
await check('bigRaw', async () => {
  const bytes = new Uint8Array(3 * 1024 * 1024).map((_, i) => i % 251);
  const answer = await host.invoke('probe_echo', bytes);
  return answer.size === bytes.length && answer.sum === bytes.reduce((a, b) => a + b, 0);
});
await check('wrongKey', () => within(
  window.webkit.messageHandlers.vandrel.postMessage(JSON.stringify({ key: 'x'.repeat(20), command: 'probe_echo' }))
    .then((value) => (value === undefined ? 'no value' : 'a value'), () => 'rejected'), 1500));
// A flood of dropped messages is released as it comes: only this call's own
// reply is held when the host counts.
await check('heldAfterFlood', async () => {
  const post = (message) => window.webkit.messageHandlers.vandrel.postMessage(message).catch(() => null);
  const flood = [];
  for (let i = 0; i < 3000; i += 1) {
    flood.push(post(JSON.stringify({ key: 'y'.repeat(20), command: 'probe_echo', args: { i } })));
    flood.push(post(i));
  }
  await Promise.all(flood);
  return host.invoke('probe_held');
});
// Answers given after WebKit has dropped the page's idle script context (ten
// quiet seconds): one call that sleeps past it, and the calls queued behind
// it on the same command thread.
await check('lateAnswers', async () => {
  const sleeper = host.invoke('probe_sleep', { ms: 11000, text: 'grüße' });
  const queued = Array.from({ length: 200 }, (_, i) => host.invoke('probe_echo', { text: `late ${i}` }));
  const answers = await Promise.all([sleeper, ...queued]);
  const wrong = answers.slice(1).filter((answer, i) => answer.args.text !== `late ${i}`).length;
  return { first: answers[0], wrong };
});
await check('loneSurrogate', () => within(settle(host.invoke('probe_echo', { path: `/home/${String.fromCharCode(0xd800)}` })), 3000));
await check('pairedSurrogates', () => settle(host.invoke('probe_echo', { text: 'a\u{1F600}b \\ud800' })));
// The window must keep painting while a host command runs.
await check('framesDuringCommand', async () => {
  let frames = 0;
  let counting = true;
  const tick = () => { frames += 1; if (counting) requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  await host.invoke('probe_sleep', { ms: 1500 });
  counting = false;
  return frames;
});
await check('download', () => {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(['a,b\n1,2\n'], { type: 'text/csv' }));
  link.download = 'vandrel-results.csv';
  document.body.append(link);
  link.click();
  link.remove();
  // A detached link clicked through dispatchEvent, the way PDF libraries save.
  const detached = document.createElement('a');
  detached.href = URL.createObjectURL(new Blob([new Uint8Array([37, 80, 68, 70])], { type: 'application/pdf' }));
  detached.download = 'vandrel_all_sheets.pdf';
  detached.dispatchEvent(new MouseEvent('click'));
  // A name that climbs out of the folder is proposed by its last part only.
  const climbing = document.createElement('a');
  climbing.href = URL.createObjectURL(new Blob(['#!/bin/sh\n'], { type: 'text/plain' }));
  climbing.download = '../../x.sh';
  climbing.click();
  return 'clicked';
});
await check('outsideLink', async () => {
  const before = location.href;
  const link = document.createElement('a');
  link.href = 'https://example.com/';
  document.body.append(link);
  link.click();
  await new Promise((resolve) => setTimeout(resolve, 500));
  return location.href === before;
});

document.getElementById('state').textContent = 'probe done';
await host.invoke('probe_report', results);
