// Numbers typed with the keyboard as people write them, a decimal comma
// included, in real Chromium: its own number input read "12,5" as 125, and
// a 10× thickness reached the U-value with no warning.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { writeProjectFile } from '../../frontend/model/project-file-writer';
import { startBrowser, type BrowserSession } from './harness';
import { clickMenu } from './shell-support';
import { at, click, openTools, project, switchTab } from './tools-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

/** Replaces the text of the field under `selector` by key presses, as a person does. */
async function typeInto(page: Page, selector: string, text: string): Promise<void> {
  await page.click(selector);
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type(text);
}

/** Types into the field and leaves it with Tab, which commits it. */
async function enter(page: Page, selector: string, text: string): Promise<void> {
  await typeInto(page, selector, text);
  await page.keyboard.press('Tab');
}

/** The size of the rectangle typed into the W/H box of a rectangle started at the model origin. */
async function typedRectangle(page: Page, width: string, height: string): Promise<{ x: number; y: number }> {
  await page.keyboard.press('r');
  await click(page, await at(page, 0, 0));
  await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('dim-w');
  await page.keyboard.type(width);
  await page.keyboard.press('Tab');
  await page.keyboard.type(height);
  await page.keyboard.press('Enter');
  await page.locator('.dimension-input-overlay').waitFor({ state: 'detached' });
  const [region] = (await project(page)).regions;
  return region.vertices[2];
}

/** The R of the U-value calculator's first layer and the build-up's U, as the dialog shows them. */
async function layerFigures(page: Page, thickness: string): Promise<string[]> {
  await typeInto(page, '.uvc-layer[data-layer="0"] .uvc-thick', thickness);
  return [await page.textContent('.uvc-layer[data-layer="0"] .uvc-r'), await page.textContent('.uvc-result')].map(String);
}

describe.each(['pl', 'en'])('in the %s interface', (lang) => {
  test('the W/H box takes "12,5" as 12.5 mm', async () => {
    const { page } = await openTools(session, undefined, lang);
    expect(await typedRectangle(page, '12,5', '100')).toEqual({ x: 12.5, y: 100 });
    await page.close();
  });

  test('a U-value calculator layer of "12,5" mm has the R and U of "12.5" mm', async () => {
    const { page } = await openTools(session, undefined, lang);
    await switchTab(page, 'calculate');
    await page.click('.psi-add-btn');
    await page.click('.psi-calc-btn');
    await page.waitForSelector('.uvc-overlay');
    const tenfold = await layerFigures(page, '125');
    const point = await layerFigures(page, '12.5');
    // Read on every key press: the figures must not stay at those of "12".
    const whole = await layerFigures(page, '12');
    expect(await layerFigures(page, '12,5')).toEqual(point);
    expect(point).not.toEqual(tenfold);
    expect(point).not.toEqual(whole);
    expect(await page.getAttribute('.uvc-thick', 'aria-invalid')).toBeNull();
    await page.close();
  });

  test('mesh settings, the convergence tolerance and a custom conductivity take a decimal comma', async () => {
    const opened = await openTools(session, undefined, lang);
    const { page } = opened;
    await switchTab(page, 'mesh');
    await enter(page, '.mesh-input-angle >> nth=1', '1,5');
    await enter(page, '.mesh-input-angle >> nth=0', '22,5');
    await switchTab(page, 'calculate');
    await enter(page, '.calc-panel .calc-input-narrow >> nth=1', '1,5e-8');
    await switchTab(page, 'geometry');
    await enter(page, '#geo-grid-size', '2,5');
    await enter(page, '#geo-snap-tol', '0,5');
    const settings = await project(page);
    expect([settings.meshSettings.maxArea, settings.meshSettings.minAngle]).toEqual([1.5, 22.5]);
    expect(settings.solverSettings.convergenceTolerance).toBe(1.5e-8);
    expect([settings.grid.size, settings.grid.snapTolerance]).toEqual([2.5, 0.5]);

    await switchTab(page, 'materials');
    opened.promptAnswers.push('Foam', '0,04', '0,85', 'insulation', '#12ab34');
    await page.click('.mat-add-custom');
    await expect.poll(async () => (await project(page)).materials.find((m) => m.name === 'Foam')).toMatchObject({
      conductivity: 0.04,
      emissivity: 0.85,
    });
    expect(opened.dialogs.filter((d) => d.type === 'alert')).toEqual([]);
    await page.close();
  });
});

test('in English a comma before three digits groups thousands: "1,000" mm, "25,000" iterations', async () => {
  const { page } = await openTools(session);
  expect(await typedRectangle(page, '1,000', '0,031')).toEqual({ x: 1000, y: 0.031 });
  await switchTab(page, 'calculate');
  await enter(page, '.calc-panel .calc-input-narrow >> nth=0', '25,000');
  expect((await project(page)).solverSettings.maxIterations).toBe(25000);
  await page.close();
});

test('the arrow keys step a field within its limits; text that is no number is marked and changes nothing', async () => {
  const { page } = await openTools(session, undefined, 'pl');
  await switchTab(page, 'mesh');
  const minAngle = '.mesh-input-angle >> nth=0';
  await typeInto(page, minAngle, '32,5');
  for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp']) await page.keyboard.press(key);
  // 33, then 34, the maximum, where it stays; each step is stored as it happens.
  expect(await page.inputValue(minAngle)).toBe('34');
  expect((await project(page)).meshSettings.minAngle).toBe(34);
  await page.keyboard.press('ArrowDown');
  expect((await project(page)).meshSettings.minAngle).toBe(33);

  const maxArea = '.mesh-input-angle >> nth=1';
  await enter(page, maxArea, '3');
  expect((await project(page)).meshSettings.maxArea).toBe(3);
  await typeInto(page, maxArea, '12,5,5');
  expect(await page.getAttribute(maxArea, 'aria-invalid')).toBe('true');
  const border = await page.$eval(maxArea, (e) => getComputedStyle(e).borderColor);
  const red = await page.evaluate(() => {
    const probe = document.body.appendChild(document.createElement('div'));
    probe.style.color = 'var(--red)';
    const colour = getComputedStyle(probe).color;
    probe.remove();
    return colour;
  });
  expect(border).toBe(red);
  await page.keyboard.press('Tab');
  // The mesh panel stores "no limit" for what it cannot read, never 1255 or 12.
  expect((await project(page)).meshSettings.maxArea).toBe(0);
  await typeInto(page, maxArea, '12,5');
  expect(await page.getAttribute(maxArea, 'aria-invalid')).toBeNull();

  // The grid size shows the stored size again for text it cannot read, and then no mark.
  await switchTab(page, 'geometry');
  await enter(page, '#geo-grid-size', '2,5');
  await enter(page, '#geo-grid-size', 'abc');
  expect(await page.inputValue('#geo-grid-size')).toBe('2.5');
  expect(await page.getAttribute('#geo-grid-size', 'aria-invalid')).toBeNull();
  expect((await project(page)).grid.size).toBe(2.5);
  await page.close();
});

test('a file holding null where a number was not finite opens with those fields empty and unmarked', async () => {
  const { page } = await openTools(session, undefined, 'pl');
  const stored = await project(page);
  stored.resultsDisplay = { ...stored.resultsDisplay, colorScale: 'manual', minTemp: NaN };
  stored.grid.size = NaN;
  stored.solverSettings.convergenceTolerance = NaN;
  stored.psiComponents = [{ id: 'psi-a', name: 'Lintel', uValue: NaN, length: 1000 }];
  // JSON writes each NaN as null, as the page's own writer does.
  const file = JSON.stringify(writeProjectFile(stored));
  expect(file).toContain('"minTemp":null');
  const chooser = page.waitForEvent('filechooser');
  await clickMenu(page, 1, '#btn-load');
  await (await chooser).setFiles({ name: 'nulls.vandra.json', mimeType: 'application/json', buffer: Buffer.from(file) });
  await expect.poll(async () => (await project(page)).psiComponents.map((c) => c.name)).toEqual(['Lintel']);

  const shown = (selector: string) =>
    page.$eval(selector, (input) => [(input as HTMLInputElement).value, input.getAttribute('aria-invalid')]);
  await switchTab(page, 'results');
  expect(await shown('.results-settings .number-field >> nth=0')).toEqual(['', null]);
  expect(await shown('.results-settings .number-field >> nth=1')).toEqual([String(stored.resultsDisplay.maxTemp), null]);
  await switchTab(page, 'geometry');
  expect(await shown('#geo-grid-size')).toEqual(['', null]);
  await switchTab(page, 'calculate');
  expect(await shown('.calc-panel .calc-input-narrow >> nth=1')).toEqual(['', null]);
  expect(await shown('.psi-component .calc-input-u >> nth=0')).toEqual(['', null]);
  expect(await shown('.psi-component .calc-input-u >> nth=1')).toEqual(['1000', null]);
  // What the panels hold is what the file held.
  const opened = await project(page);
  expect([opened.resultsDisplay.minTemp, opened.grid.size, opened.solverSettings.convergenceTolerance, opened.psiComponents[0].uValue]).toEqual([
    null,
    null,
    null,
    null,
  ]);
  await page.close();
});
