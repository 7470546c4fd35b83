// Compares the projects the shell wrote through Save As with the one it
// opened: same regions (names, materials, outlines) and the two-space text.
import { readFileSync } from 'node:fs';

const [opened, ...saved] = process.argv.slice(2).map((path) => ({ path, text: readFileSync(path, 'utf8') }));
const shape = (text) => JSON.parse(text).regions.map((r) => [r.id, r.name, r.material, JSON.stringify(r.polygon)]);
const expected = JSON.stringify(shape(opened.text));
let ok = true;
for (const file of saved) {
  const got = JSON.stringify(shape(file.text));
  if (got !== expected) {
    console.error(`${file.path}: regions ${got}, expected ${expected}`);
    ok = false;
  }
  if (!file.text.startsWith('{\n  "version"')) {
    console.error(`${file.path}: not the two-space document`);
    ok = false;
  }
}
process.exit(ok ? 0 : 1);
