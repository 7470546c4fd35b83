// The THERM XML and DXF readers in real Chromium, on its own DOMParser: the malformed-input
// tables, the shipped examples fetched from the built page, and the round trips.
import { resolve } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { build, type Rollup } from 'vite';
import { malformedDxfCases } from '../../frontend/dxf/testing/malformed-dxf';
import { dxfOutcome } from '../../frontend/dxf/testing/outcomes';
import { startBrowser, type BrowserSession } from './harness';
import type { Formats } from './formats-entry';

const ROOT = resolve(import.meta.dirname, '../..');
const EXAMPLES = ['sample-sill_CMA.thmx', 'sample-head_CMA.thmx', 'sample-jamb_CMA.thmx', 'Divider_CMA.thmx', 'Spacer_CMA.thmx'];

/** The format modules bundled on their own, so the test does not depend on what the page imports. */
async function bundleFormats(): Promise<string> {
  const output = (await build({
    configFile: false,
    logLevel: 'silent',
    root: ROOT,
    build: { write: false, lib: { entry: resolve(import.meta.dirname, 'formats-entry.ts'), formats: ['es'], fileName: 'formats' }, minify: false },
  })) as Rollup.RollupOutput[];
  return output[0].output.find((chunk) => chunk.type === 'chunk')!.code;
}

let session: BrowserSession;
let page: Awaited<ReturnType<BrowserSession['newPage']>>;
beforeAll(async () => {
  let bundle: string;
  [session, bundle] = await Promise.all([startBrowser(), bundleFormats()]);
  page = await session.newPage('/');
  await page.addScriptTag({ content: bundle, type: 'module' });
  await page.waitForFunction(() => 'vandrelFormats' in window);
});
afterAll(async () => session?.close());

/** Calls one of the bundle's functions on the page and answers its (serialised) result. */
const inPage = <K extends keyof Formats>(name: K, arg = ''): Promise<ReturnType<Formats[K]>> =>
  page.evaluate(
    ([name, arg]) => ((window as unknown as { vandrelFormats: Record<string, (arg: string) => unknown> }).vandrelFormats[name](arg)),
    [name, arg] as const,
  ) as Promise<ReturnType<Formats[K]>>;

test('every malformed DXF gets the same answer as in Node', async () => {
  const answers = await inPage('malformedDxf');
  expect(answers).toEqual(malformedDxfCases.map(([name, text]) => [name, dxfOutcome(text)]));
});

test('every malformed THERM XML is refused or read, never thrown, on the page parser', async () => {
  const answers = new Map(await inPage('malformedThmx'));
  for (const [name, outcome] of answers) expect(outcome, name).toMatch(/^(refused|read \d+ regions, \d+ conditions, skipped \{.*\})$/);
  for (const name of ['empty text', 'truncated XML', 'wrong root', 'HTML', 'well-formed XHTML', 'entity bomb', 'a DXF file', 'binary noise']) {
    expect(answers.get(name), name).toBe('refused');
  }
  expect(answers.get('missing attributes')).toBe('read 1 regions, 0 conditions, skipped {"material":1,"segment":1}');
  expect(answers.get('NaN and 1e999 coordinates')).toBe('read 1 regions, 1 conditions, skipped {"number":2,"segment":1}');
});

test.each(EXAMPLES)('the built page serves %s, which the page parser reads completely', async (name) => {
  const response = await page.request.get(`${session.baseUrl}/examples/${name}`);
  expect(response.ok()).toBe(true);
  const { project, skipped } = await inPage('readThmxText', await response.text());
  expect(skipped).toEqual({});
  expect(project.meshSettings.refinementLevel).toBe(3);
  expect(project.boundaryConditions.map((c) => [c.type, c.tag])).toEqual([
    ['convective', 'exterior'], ['convective', 'interior'], ['adiabatic', 'adiabatic'], ['adiabatic', 'adiabatic'],
  ]);
  expect(project.regions.length).toBeGreaterThan(5);
});

test('exports read back on the page: THERM XML keeps conditions and edges, DXF every outline', async () => {
  const original = await inPage('twoRegionProject');
  const { project, skipped } = await inPage('thmxRoundTrip');
  expect(skipped).toEqual({});
  expect(project.boundaryConditions.map((c) => [c.name, c.type, c.edges.map((e) => e.edgeIndex)])).toEqual([
    ['CEN Interior', 'convective', [1]],
    ['Cold face', 'fixed_temp', [3]],
    ['Adiabatic', 'adiabatic', [0, 0]],
  ]);
  expect(await inPage('dxfRoundTrip')).toEqual(original.regions.map((r) => r.vertices));
});
