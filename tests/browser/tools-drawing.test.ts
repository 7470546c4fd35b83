// The select, polygon and rectangle tools with real mouse and keyboard input in Chromium.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Project } from '../../frontend/model/types';
import { startBrowser, type BrowserSession } from './harness';
import { HOSTILE_NAME, at, click, drag, openTools, project, regionVertices, selectedIds, square, undoCount } from './tools-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const SHOTS = process.env.VANDREL_SHOTS;

describe('rectangle tool', () => {
  test('a drag makes a rectangle; typed W 100, H 50 and Enter start at the press; W 0 keeps the input open', async () => {
    const { page } = await openTools(session);
    await page.keyboard.press('r');
    await drag(page, await at(page, 0, 0), await at(page, 60, 40));
    expect((await project(page)).regions.map((r) => r.vertices)).toEqual([
      [
        { x: 0, y: 0 },
        { x: 60, y: 0 },
        { x: 60, y: 40 },
        { x: 0, y: 40 },
      ],
    ]);
    expect(await page.locator('.dimension-input-overlay').count()).toBe(0);

    const press = await at(page, 100, 0);
    await click(page, press);
    const overlay = page.locator('.dimension-input-overlay');
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('dim-w');
    const box = (await overlay.boundingBox())!;
    expect([box.x, box.y]).toEqual([press.x + 16, press.y + 16]);
    await page.keyboard.type('0');
    await page.keyboard.press('Tab');
    await page.keyboard.type('50');
    await page.keyboard.press('Enter');
    expect(await overlay.count()).toBe(1);
    expect((await project(page)).regions).toHaveLength(1);

    await page.locator('#dim-w').fill('100');
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/tools-rectangle.png` });
    await page.locator('#dim-w').press('Enter');
    expect(await overlay.count()).toBe(0);
    const regions = (await project(page)).regions;
    expect(regions[1].vertices).toEqual([
      { x: 100, y: 0 },
      { x: 200, y: 0 },
      { x: 200, y: 50 },
      { x: 100, y: 50 },
    ]);
    await page.close();
  });

  test('Escape in the input closes it and creates nothing', async () => {
    const { page } = await openTools(session);
    await page.keyboard.press('r');
    await click(page, await at(page, 0, 0));
    await page.locator('#dim-w').fill('40');
    await page.keyboard.press('Escape');
    expect(await page.locator('.dimension-input-overlay').count()).toBe(0);
    expect((await project(page)).regions).toHaveLength(0);
    // The tool stays: the key went to the field, not to the editor.
    expect(await page.evaluate(() => window.__vandrel!.editor.toolManager.active)).toBe('rectangle');
    await page.close();
  });
});

describe('polygon tool', () => {
  test('closes on its first point, and by Enter; with two points Enter does nothing', async () => {
    const { page } = await openTools(session);
    await page.keyboard.press('p');
    for (const [x, y] of [[0, 0], [80, 0], [80, 60]]) await click(page, await at(page, x, y));
    await click(page, await at(page, 0, 0, 3, 0));
    expect((await project(page)).regions.map((r) => r.vertices.length)).toEqual([3]);

    await click(page, await at(page, -200, 0));
    await click(page, await at(page, -100, 0));
    await page.keyboard.press('Enter');
    expect((await project(page)).regions).toHaveLength(1);
    await click(page, await at(page, -100, 80));
    const cursor = await at(page, -150, 120);
    await page.mouse.move(cursor.x, cursor.y);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/tools-polygon.png` });
    await page.keyboard.press('Enter');
    const regions = (await project(page)).regions;
    expect(regions).toHaveLength(2);
    expect(regions[1].vertices).toEqual([
      { x: -200, y: 0 },
      { x: -100, y: 0 },
      { x: -100, y: 80 },
    ]);
    await page.close();
  });

  test('Backspace takes back the last placed point and keeps the region drawn before; with no points it deletes the selected region', async () => {
    const { page } = await openTools(session);
    await page.keyboard.press('p');
    for (const [x, y] of [[0, 0], [80, 0], [80, 60]]) await click(page, await at(page, x, y));
    await page.keyboard.press('Enter');
    const [triangle] = (await project(page)).regions;
    expect(await selectedIds(page)).toEqual([triangle.id]);

    for (const [x, y] of [[-200, 0], [-100, 0], [-100, 80]]) await click(page, await at(page, x, y));
    await page.keyboard.press('Backspace');
    expect((await project(page)).regions).toEqual([triangle]);
    // The drawing goes on from its first two points.
    await click(page, await at(page, -150, 120));
    await page.keyboard.press('Enter');
    const regions = (await project(page)).regions;
    expect(regions.map((r) => r.vertices)).toEqual([
      triangle.vertices,
      [
        { x: -200, y: 0 },
        { x: -100, y: 0 },
        { x: -150, y: 120 },
      ],
    ]);

    // Nothing placed: Backspace deletes the selected region, the one just made.
    expect(await selectedIds(page)).toEqual([regions[1].id]);
    await page.keyboard.press('Backspace');
    expect((await project(page)).regions).toEqual([triangle]);
    await page.close();
  });
});

describe('select tool', () => {
  const stacked = (p: Project) => {
    p.regions.push(square('r1', 'Frame', 0, 0, 100, { materialId: 'oak' }), square('r2', HOSTILE_NAME, 50, 50), square('r3', 'Glass', -230, 0));
    p.materials.push({ id: 'oak', name: 'Oak <b>', conductivity: 0.13, emissivity: 0.9, category: 'solid', color: '#8B5A2B' });
  };

  test('click, Shift-click, Tab cycling over stacked regions, and the right-click chooser with names as text', async () => {
    const { page } = await openTools(session, stacked);
    const both = await at(page, 75, 75);
    await click(page, both);
    expect(await selectedIds(page)).toEqual(['r1']);
    await page.keyboard.press('Tab');
    expect(await selectedIds(page)).toEqual(['r2']);
    await page.keyboard.press('Tab');
    expect(await selectedIds(page)).toEqual(['r1']);
    await click(page, await at(page, -180, 50), ['Shift']);
    expect(await selectedIds(page)).toEqual(['r1', 'r3']);

    await page.mouse.click(both.x, both.y, { button: 'right' });
    const lines = page.locator('.region-chooser-item');
    // The material is named only when it is among the project's own.
    expect(await lines.allTextContents()).toEqual(['Frame (Oak <b>)', HOSTILE_NAME]);
    expect(await page.locator('.region-chooser img, .region-chooser b').count()).toBe(0);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/tools-chooser.png` });
    await lines.nth(1).click();
    expect(await selectedIds(page)).toEqual(['r2']);
    expect(await page.locator('.region-chooser').count()).toBe(0);

    // One region under the cursor opens nothing; a press elsewhere closes an open chooser.
    const single = await at(page, -180, 50);
    await page.mouse.click(single.x, single.y, { button: 'right' });
    expect(await page.locator('.region-chooser').count()).toBe(0);
    await page.mouse.click(both.x, both.y, { button: 'right' });
    await page.locator('.region-chooser').waitFor();
    // It listens for presses outside from the frame after it opened; a frame asked for now comes after that one.
    await page.evaluate(() => new Promise((frame) => requestAnimationFrame(frame)));
    await page.mouse.click(20, 780);
    await expect.poll(() => page.locator('.region-chooser').count()).toBe(0);
    expect(await page.evaluate(() => (window as { __injected?: number }).__injected)).toBeUndefined();
    await page.close();
  });

  test.each([
    { direction: 'left to right', from: [50, 150], to: [150, -20], selected: [] },
    { direction: 'right to left', from: [150, 150], to: [50, -20], selected: ['r1'] },
  ])('a $direction box over half a region selects $selected', async ({ from, to, selected }) => {
    const { page } = await openTools(session, (p) => p.regions.push(square('r1', 'Frame', 0, 0)));
    await drag(page, await at(page, from[0], from[1]), await at(page, to[0], to[1]));
    expect(await selectedIds(page)).toEqual(selected);
    await page.close();
  });

  test('a vertex drag starts 6 px from a handle, not 8 px; vertex, edge and region drags each undo in one step', async () => {
    const { page } = await openTools(session, (p) => p.regions.push(square('r1', 'Frame', 0, 0)));
    await click(page, await at(page, 50, 50));
    const diagonal = 8 / Math.SQRT2;
    await drag(page, await at(page, 100, 100, diagonal, -diagonal), await at(page, 150, 150));
    // 8 px off the corner and off both edges: empty space, so a box, and nothing moved.
    expect(await regionVertices(page, 'r1')).toEqual(square('r1', '', 0, 0).vertices);
    await click(page, await at(page, 50, 50));
    await drag(page, await at(page, 100, 100, 6, 0), await at(page, 130, 120), 20);
    expect((await regionVertices(page, 'r1'))[2]).toEqual({ x: 130, y: 120 });
    expect(await undoCount(page)).toBe(1);
    if (SHOTS) {
      await page.emulateMedia({ colorScheme: 'dark' });
      await page.evaluate(() => (window.__vandrel!.editor.showDimensions = true));
      const onEdge = await at(page, 0, 50);
      await page.mouse.move(onEdge.x, onEdge.y);
      await page.screenshot({ path: `${SHOTS}/tools-geometry.png` });
      await page.evaluate(() => (window.__vandrel!.editor.showDimensions = false));
    }
    await page.keyboard.press('Control+z');
    expect(await regionVertices(page, 'r1')).toEqual(square('r1', '', 0, 0).vertices);

    await click(page, await at(page, 50, 50));
    await drag(page, await at(page, 50, 0, 0, 2), await at(page, 50, -30), 15);
    expect((await regionVertices(page, 'r1')).slice(0, 2)).toEqual([
      { x: 0, y: -30 },
      { x: 100, y: -30 },
    ]);
    await page.keyboard.press('Control+z');
    expect(await regionVertices(page, 'r1')).toEqual(square('r1', '', 0, 0).vertices);

    await drag(page, await at(page, 30, 30), await at(page, 230, 80), 20);
    expect((await regionVertices(page, 'r1'))[0]).toEqual({ x: 200, y: 50 });
    const entries = await undoCount(page);
    await page.keyboard.press('Control+z');
    expect(await undoCount(page)).toBe(entries - 1);
    expect(await regionVertices(page, 'r1')).toEqual(square('r1', '', 0, 0).vertices);
    await page.close();
  });
});
