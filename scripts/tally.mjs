// Totals every suite's result file into the one closing line CI reads.
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
let passed = 0;
let failed = 0;
const lines = [];

for (const name of readdirSync(dir).sort()) {
  const file = join(dir, name);
  const text = readFileSync(file, 'utf8');
  let p = 0;
  let f = 0;
  if (name.endsWith('.json')) {
    const report = JSON.parse(text);
    p = report.numPassedTests;
    f = report.numFailedTests + (report.success === false && report.numFailedTests === 0 ? 1 : 0);
  } else if (name.endsWith('.xml')) {
    const suite = /<testsuite\b[^>]*>/.exec(text)?.[0] ?? '';
    const attr = (key) => Number(new RegExp(`${key}="(\\d+)"`).exec(suite)?.[1] ?? 0);
    const total = attr('tests');
    f = attr('failures') + attr('errors');
    p = total - f - attr('skipped') - attr('disabled');
  } else if (name === 'build-failures') {
    f = text.trim().split('\n').length;
  }
  lines.push(`${name}: ${p} passed, ${f} failed`);
  passed += p;
  failed += f;
}
if (!existsSync(join(dir, 'unit.json')) || !existsSync(join(dir, 'browser.json'))) failed += 1;

for (const line of lines) console.log(`  ${line}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
