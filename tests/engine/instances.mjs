// Runs fresh instances of the mesher module on fixed cases (instance-run.mjs),
// one output line `<instance> <line>` per instance. Runs in JavaScriptCore's
// shell (`jsc -m instances.mjs -- <module dir> <cases.json> <count>`) and in
// Node (`node instances.mjs <module dir> <cases.json> <count>`).
import { instanceLine } from './instance-run.mjs';

const inJsc = typeof process === 'undefined';
const [moduleDir, casesPath, countText] = inJsc ? globalThis.arguments : process.argv.slice(2);
let readText, readBinary, writeLine;
if (inJsc) {
  // The generated loader logs through console, which the shell lacks.
  globalThis.console ??= { log: print, warn: print, error: print };
  readText = (path) => read(path);
  readBinary = (path) => read(path, 'binary');
  writeLine = print;
} else {
  const { readFileSync } = await import('node:fs');
  readText = (path) => readFileSync(path, 'utf8');
  readBinary = (path) => readFileSync(path);
  writeLine = (line) => process.stdout.write(line + '\n');
}

const cases = JSON.parse(readText(casesPath));
const binary = readBinary(moduleDir + '/vandrel-mesher.wasm');
const { default: createModule } = await import(moduleDir + '/vandrel-mesher.mjs');
for (let instance = 0; instance < Number(countText); instance++) {
  writeLine(`${instance} ${await instanceLine(createModule, binary, cases)}`);
}
