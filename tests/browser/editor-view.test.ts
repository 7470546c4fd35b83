// The model canvas and the GPU view beneath it on the built page.
import { afterAll, beforeAll, expect, test } from 'vitest';
import { startBrowser, type BrowserSession } from './harness';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

test('the GPU view starts under the model canvas and follows every resize, also one during its start', async () => {
  const page = await session.browser.newPage({ viewport: { width: 1280, height: 800 } });
  const warnings: string[] = [];
  page.on('console', (m) => {
    if (m.type() === 'warning') warnings.push(m.text());
  });
  // The window is resized while the view's module is on its way, so the resize lands during its start.
  await page.route('**/assets/mesh-result-view-*.js', async (route) => {
    const before = await page.evaluate(() => window.__vandrel!.editor.canvas.width);
    await page.setViewportSize({ width: 1100, height: 700 });
    await page.waitForFunction((width) => window.__vandrel!.editor.canvas.width !== width, before);
    await route.continue();
  });
  await page.goto(session.baseUrl + '/');
  await page.waitForFunction(() => window.__vandrel?.editor.meshView.initialized === true);
  const layout = () =>
    page.evaluate(() => {
      const editor = window.__vandrel!.editor;
      const parent = editor.canvas.parentElement!;
      const gpu = parent.firstElementChild as HTMLCanvasElement;
      return {
        gpuFirst: gpu !== editor.canvas && gpu.tagName === 'CANVAS',
        gpu: [gpu.width, gpu.height],
        model: [editor.canvas.width, editor.canvas.height],
        viewport: [editor.viewport.width, editor.viewport.height],
      };
    });
  const first = await layout();
  expect(first.gpuFirst).toBe(true);
  expect(first.gpu).toEqual(first.model);
  expect(first.viewport).toEqual(first.model);
  await page.setViewportSize({ width: 900, height: 650 });
  await expect.poll(async () => (await layout()).model[0]).toBeLessThan(first.model[0]);
  const second = await layout();
  expect(second.gpu).toEqual(second.model);
  expect(warnings.filter((w) => w.includes('PixiJS init failed'))).toEqual([]);
  await page.close();
});
