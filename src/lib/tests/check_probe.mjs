// Compares the probe page's findings of two starts with what the host must give.
import { readFileSync, existsSync } from 'node:fs';
import { isDeepStrictEqual } from 'node:util';

const [first, second] = process.argv.slice(2, 4).map((file) => JSON.parse(readFileSync(file, 'utf8')));
const downloads = process.argv[4];
const wasmType = 'application/wasm';

const expected = [
  ['modules', first.modules, 42],
  ['module worker', first.worker, 8],
  ['streaming wasm compile', first.wasm, 5],
  ['wasm content type', first.types['/assets/add.wasm'], wasmType],
  ['script content type', first.types['/assets/shared.js'], 'text/javascript'],
  ['json content type', first.types['/examples/sample.json'], 'application/json'],
  ['page content type', first.types['/'], 'text/html'],
  ['content policy on the page and the worker script', first.csp, {
    '/': "connect-src 'self' blob: data:", '/assets/worker.js': "connect-src 'self' blob: data:" }],
  ['the page\'s own inline script ran (by its hash)', first.inlineScript, true],
  ['a script injected later is refused', first.injectedScript, false],
  ['fetch to a loopback http server is blocked', first.loopbackFetch, 'blocked'],
  ['an image from it is blocked', first.loopbackImage, 'blocked'],
  ['a beacon to it was tried (the server log shows it never arrived)', first.loopbackBeacon, 'called'],
  ['a worker\'s fetch to it is blocked', first.workerLoopbackFetch, 'blocked'],
  ['example fetch', first.example, { example: 'sample', values: [1, 2, 3] }],
  ['percent-escaped path', first.blank, 'blank in the name\n'],
  ['missing file falls back to the page', first.missing, '<!doctype html>'],
  ['bridge present', first.bridge, 'function'],
  ['unknown command', first.unknown, { error: 'Command no_such_command not found' }],
  ['name differing in case', first.caseDiffers, { error: 'Command PROBE_ECHO not found' }],
  ['refused service command', first.acl, { error: 'Command plugin:fs|remove not allowed by ACL' }],
  ['undecodable args', first.badArgs, { error: 'invalid args `args` for command `probe_echo`: expected an object, got number' }],
  ['json round trip', first.json, { value: { args: { text: 'grüße', n: [1.5, 2] }, headers: {} } }],
  ['raw body with headers', first.raw,
    { value: { args: {}, headers: { path: '%2Ftmp%2Fa%20b.png', options: '{}' }, size: 4, sum: 261 } }],
  ['3 MiB raw body', first.bigRaw, true],
  ['wrong key dropped: no value comes back', first.wrongKey, 'no value'],
  ['a flood of dropped messages leaves only the counting call held', first.heldAfterFlood, 1],
  ['answers after the page\'s script context went idle', first.lateAnswers,
    { first: { ms: 11000, text: 'grüße' }, wrong: 0 }],
  ['a lone surrogate is refused, not left unanswered', first.loneSurrogate,
    { error: 'invalid args `args` for command `probe_echo`: text holds a lone UTF-16 surrogate' }],
  ['paired surrogates and an escaped backslash pass', first.pairedSurrogates,
    { value: { args: { text: 'a\u{1F600}b \\ud800' }, headers: {} } }],
  ['outside link opens nowhere', first.outsideLink, true],
  ['first start has empty storage', first.storage, null],
  ['storage survives a restart', second.storage, '1'],
  ['unload handlers ran on close', second.unloadedBefore, 'pagehide'],
];

let failed = 0;
for (const [name, actual, want] of expected) {
  const ok = isDeepStrictEqual(actual, want);
  if (!ok) failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok ? '' : `: got ${JSON.stringify(actual)}, expected ${JSON.stringify(want)}`}`);
}
const frames = first.framesDuringCommand;
const painting = typeof frames === 'number' && frames >= 20;
if (!painting) failed++;
console.log(`${painting ? 'ok  ' : 'FAIL'} window repaints during a 1.5 s host command (${frames} frames)`);
const csv = `${downloads}/vandrel-results.csv`;
const pdf = `${downloads}/vandrel_all_sheets.pdf`;
const downloaded = existsSync(csv) && readFileSync(csv, 'utf8') === 'a,b\n1,2\n' &&
  existsSync(pdf) && readFileSync(pdf, 'latin1') === '%PDF';
if (!downloaded) failed++;
const climbing = `${downloads}/x.sh`;
const kept = existsSync(climbing) && readFileSync(climbing, 'utf8') === '#!/bin/sh\n';
if (!kept) failed++;
console.log(`${kept ? 'ok  ' : 'FAIL'} the download named "../../x.sh" is proposed as "x.sh"`);
console.log(`${downloaded ? 'ok  ' : 'FAIL'} both downloads (attached link, detached link) saved where the chooser said`);
process.exit(failed ? 1 : 0);
