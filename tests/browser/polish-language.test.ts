// A language switch relabels the calculation panels and the group list at
// once, and the model canvas keeps its texts on dark boxes in either theme.
import { afterAll, beforeAll, expect, test } from 'vitest';
import { en } from '../../frontend/ui/texts/en';
import { pl } from '../../frontend/ui/texts/pl';
import { calculateWith, loadProject, openTab, wallProject, whenPanelsUp } from './calc-support';
import { drawnFrames, startBrowser, type BrowserSession } from './harness';
import { clickMenu, openPage } from './shell-support';

const SHOTS = process.env.VANDREL_POLISH_SHOTS;

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

/** Each panel's heading or first label, by where it sits, with the key of its text. */
const HEADINGS: [string, string][] = [
  ['.group-panel > .panel-title', 'group.title'],
  ['.group-panel .group-empty', 'group.noGroups'],
  ['.mesh-panel > .panel-title', 'mesh.edgeLengthRange'],
  ['.mesh-generate-btn', 'mesh.generateMesh'],
  ['.calc-panel .prop-label', 'calc.maxIterations'],
  ['.calc-run-btn', 'calc.run'],
  ['.results-panel > .panel-title', 'results.title'],
  ['.results-content .prop-hint', 'results.noResults'],
];

const headings = (page: import('playwright-core').Page) =>
  page.evaluate((selectors) => selectors.map((s) => document.querySelector(s)?.textContent ?? null), HEADINGS.map(([s]) => s));

test('switching to Polish relabels every panel at once, the validation dialog opens in Polish, and English comes back', async () => {
  const { page, context } = await openPage(session.browser, session.baseUrl, { locale: 'en-GB' });
  await whenPanelsUp(page);
  expect(await headings(page)).toEqual(HEADINGS.map(([, key]) => en[key]));
  for (const [, key] of HEADINGS) expect(pl[key], key).not.toBe(en[key]);

  await page.click('.lang-btn[data-lang="pl"]');
  expect(await headings(page)).toEqual(HEADINGS.map(([, key]) => pl[key]));
  if (SHOTS) {
    for (const tab of ['geometry', 'mesh', 'calculate', 'results']) {
      await openTab(page, tab);
      await page.screenshot({ path: `${SHOTS}/polish-${tab}-pl.png` });
    }
  }
  await clickMenu(page, 4, '#btn-validation');
  expect(await page.locator('.dialog-panel--validation .dialog-title').textContent()).toBe(pl['validation.title']);
  expect(await page.locator('.validation-solver-label').textContent()).toBe(pl['validation.solver']);
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/polish-validation-pl.png` });
  await page.keyboard.press('Escape');

  await page.click('.lang-btn[data-lang="en"]');
  expect(await headings(page)).toEqual(HEADINGS.map(([, key]) => en[key]));
  await context.close();
});

/** The brightest pixel of a canvas rectangle given in CSS pixels, as relative luminance 0…1. */
const brightest = (page: import('playwright-core').Page, x: number, y: number, w: number, h: number) =>
  page.evaluate(
    ([x, y, w, h]) => {
      const c = document.getElementById('main-canvas') as HTMLCanvasElement;
      const k = c.width / c.clientWidth;
      const data = c.getContext('2d')!.getImageData(Math.round(x * k), Math.round(y * k), Math.round(w * k), Math.round(h * k)).data;
      let best = 0;
      for (let i = 0; i < data.length; i += 4) best = Math.max(best, (0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2]) / 255);
      return best;
    },
    [x, y, w, h],
  );

test.each([
  ['dark', 'dark'],
  ['light', 'light'],
  ['auto', 'light'],
] as const)('a calculated wall in the %s theme (system %s): the colour legend numbers and the probe value are light text', async (theme, system) => {
  const { page, context } = await openPage(session.browser, session.baseUrl, {
    locale: 'en-GB',
    colorScheme: system,
    storage: { 'vandrel-theme': theme },
  });
  await whenPanelsUp(page);
  expect(await page.evaluate(() => [document.documentElement.dataset.theme, getComputedStyle(document.documentElement).colorScheme])).toEqual([theme, system]);
  await loadProject(page, wallProject());
  expect(await calculateWith(page, 'cholesky')).toMatch(/^✓/);
  await openTab(page, 'results');
  const box = (await page.locator('#main-canvas').boundingBox())!;
  // Over the wall, so the probe shows a value.
  const cursor = { x: Math.round(box.width / 2), y: Math.round(box.height / 2) };
  await page.mouse.move(box.x + cursor.x, box.y + cursor.y);
  await page.waitForFunction(() => /°C/.test(document.getElementById('status-coords')?.textContent ?? ''));
  await drawnFrames(page);
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/polish-results-${theme}.png` });
  // The top legend number ends 64 px left of the canvas's right edge, centred 40 px down; the
  // probe's text starts 14 px right of the cursor, centred 16 px above it. Both sit on dark boxes.
  expect(await brightest(page, box.width - 96, 36, 30, 8)).toBeGreaterThan(0.6);
  expect(await brightest(page, cursor.x + 15, cursor.y - 20, 30, 8)).toBeGreaterThan(0.6);
  await context.close();
});
