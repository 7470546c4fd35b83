// The GPU road in Chromium with WebGPU (SwiftShader): the Calculate panel's
// CG (WebGPU) option and the validation run on the GPU.
import { afterAll, beforeAll, expect, test } from 'vitest';
import { startBrowser, type BrowserSession } from './harness';
import { calculateWith, loadProject, openTab, openValidation, resultRows, runValidationWith, WALL_U, wallProject, whenPanelsUp } from './calc-support';
import { openPage } from './shell-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser(['--enable-unsafe-webgpu']);
});
afterAll(async () => session?.close());

test('CG (WebGPU) is offered with its adapter and gives the closed-form U', async () => {
  const { page, context } = await openPage(session.browser, session.baseUrl);
  await whenPanelsUp(page);
  await loadProject(page, wallProject());
  await openTab(page, 'calculate');
  await expect.poll(() => page.textContent('.calc-input-solver option[value="cg-webgpu"]'), { timeout: 30_000 }).toBe('CG (WebGPU)');
  expect(await page.textContent('.calc-gpu-info')).toMatch(/^GPU: /);
  expect(await page.isVisible('.calc-browser-hint')).toBe(false);
  const warnings: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'warning') warnings.push(message.text());
  });
  await openTab(page, 'results');
  await page.selectOption('.results-decimals', '4');
  const status = await calculateWith(page, 'cg-webgpu');
  expect(status.startsWith(`✓ U = ${WALL_U.toFixed(4)} W/m²K`), status).toBe(true);
  // The GPU solved it: no fall-back to the worker's CG.
  expect(warnings.filter((w) => w.includes('falling back'))).toEqual([]);
  expect((await resultRows(page))['U-factor']).toBe(`${WALL_U.toFixed(4)} W/m²K`);
  await context.close();
});

// Both cases on SwiftShader take well over a minute here.
test('the validation passes both cases on WebGPU', { timeout: 400_000 }, async () => {
  const { page, context } = await openPage(session.browser, session.baseUrl);
  await whenPanelsUp(page);
  await openValidation(page);
  const report = await runValidationWith(page, 'cg-webgpu', 360_000);
  expect(report.status).toBe('validation-status validation-status--pass');
  expect(report.rows.map((cells) => [cells[4], cells[8]])).toEqual([
    ['⚡ WebGPU', '✅'],
    ['⚡ WebGPU', '✅'],
  ]);
  expect(report.footer.startsWith('Solver: ⚡ WebGPU · Last run: ')).toBe(true);
  await context.close();
});
