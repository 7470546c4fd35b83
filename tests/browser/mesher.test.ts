// Loads the mesher module from "/assets/" on a page and in a module worker of
// headless chromium. The check page is bundled here, next to the page the
// harness serves, so no built page carries it.
import { rm } from 'node:fs/promises';
import { resolve } from 'node:path';
import { build } from 'vite';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { DIST, startBrowser, type BrowserSession } from './harness';

const ROOT = resolve(import.meta.dirname, '../..');
const CHECK_DIR = '__mesher-check';
// Removed again afterwards so that no later build or embedding picks it up.
const CHECK_OUT = resolve(DIST, CHECK_DIR);

let session: BrowserSession;
beforeAll(async () => {
  await build({
    configFile: false,
    root: resolve(ROOT, 'frontend/mesh/browser-check'),
    base: `/${CHECK_DIR}/`,
    publicDir: false,
    logLevel: 'warn',
    worker: { format: 'es' },
    build: { outDir: CHECK_OUT, emptyOutDir: true, target: 'es2022' },
  });
  session = await startBrowser();
});

afterAll(async () => {
  await session?.close();
  await rm(CHECK_OUT, { recursive: true, force: true });
});

it('meshes on the page and in a module worker with the module from /assets/', async () => {
  const page = await session.newPage(`/${CHECK_DIR}/index.html`);
  const checks = await page.evaluate(
    () => (window as unknown as { mesherChecks: Promise<Record<string, Record<string, unknown>>> }).mesherChecks,
  );
  const expected = { nodes: expect.any(Number), triangles: expect.any(Number), regions: [0, 1], firstNode: { x: 0, y: 0 } };
  expect(checks.page).toEqual(expected);
  expect(checks.worker).toEqual(checks.page);
  expect(checks.page!.triangles).toBeGreaterThan(50);
});
