// The layers panel and the Materials and Boundary tabs' panels with real input in Chromium.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Project } from '../../frontend/model/types';
import { startBrowser, type BrowserSession } from './harness';
import { HOSTILE_NAME, at, click, drag, openTools, project, square, switchTab, undoCount } from './tools-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const SHOTS = process.env.VANDREL_SHOTS;
const injected = (page: import('playwright-core').Page) => page.evaluate(() => (window as { __injected?: number }).__injected);
const edgesOf = async (page: import('playwright-core').Page, name: string) =>
  (await project(page)).boundaryConditions.find((c) => c.name === name)?.edges.map((e) => e.edgeIndex);

describe('boundary panel', () => {
  const wall = (p: Project) => {
    p.regions.push(square('r1', 'Wall', 0, 0));
    p.boundaryConditions.push({
      id: 'bc90',
      name: HOSTILE_NAME,
      type: 'fixed_temp',
      temperature: -5,
      filmCoefficient: 0,
      emissivity: 0.9,
      tag: 'exterior',
      edges: [{ regionId: 'r1', edgeIndex: 1 }],
    });
  };

  test('a preset becomes active; an edge click toggles; a box over three midpoints assigns all in one step', async () => {
    const { page } = await openTools(session, wall);
    await switchTab(page, 'boundary');
    await page.locator('.bc-preset-select').selectOption({ label: 'CEN Interior' });
    const active = page.locator('.bc-item.bc-active');
    expect(await active.locator('.bc-name').textContent()).toBe('CEN Interior');
    expect(await page.locator('.bc-preset-select').inputValue()).toBe('');
    expect(await page.locator('.bc-hint').textContent()).toContain('Shift+click');

    await click(page, await at(page, 50, 0, 0, 3));
    expect(await edgesOf(page, 'CEN Interior')).toEqual([0]);
    expect(await active.locator('.bc-edges').textContent()).toBe('1 edge(s) assigned');
    await click(page, await at(page, 50, 0, 0, 3));
    expect(await edgesOf(page, 'CEN Interior')).toEqual([]);

    // Edge 3 first, then a box over the midpoints of edges 0, 2 and 3 (edge 1's lies outside).
    await click(page, await at(page, 0, 50, -2, 0));
    const before = await undoCount(page);
    await drag(page, await at(page, -20, 120), await at(page, 60, -20));
    expect(await edgesOf(page, 'CEN Interior')).toEqual([3, 0, 2]);
    expect(await edgesOf(page, HOSTILE_NAME)).toEqual([1]);
    expect(await undoCount(page)).toBe(before + 1);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/tools-boundary.png` });
    await page.keyboard.press('Control+z');
    // The Boundary tab has no editor shortcuts: undo comes from the Edit menu there.
    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect(await edgesOf(page, 'CEN Interior')).toEqual([3]);

    // Names are text: the condition from the project shows its markup as characters.
    expect(await page.locator('.bc-item .bc-name').first().textContent()).toBe(HOSTILE_NAME);
    expect(await page.locator('.boundary-panel img').count()).toBe(0);
    expect(await injected(page)).toBeUndefined();
    await page.close();
  });

  test('quick pairs add only the missing ones; item clicks switch the active one; delete clears it', async () => {
    const { page } = await openTools(session, wall);
    await switchTab(page, 'boundary');
    await page.locator('.bc-preset-select').selectOption({ label: 'CEN Interior' });
    const names = () => page.locator('.bc-item .bc-name').allTextContents();
    await page.getByRole('button', { name: 'CEN Int/Ext' }).click();
    expect(await names()).toEqual([HOSTILE_NAME, 'CEN Interior', 'CEN Exterior']);
    await page.getByRole('button', { name: 'CEN Int/Ext' }).click();
    await page.getByRole('button', { name: 'NFRC Int/Ext' }).click();
    expect(await names()).toEqual([HOSTILE_NAME, 'CEN Interior', 'CEN Exterior', 'NFRC Interior', 'NFRC Exterior']);
    // The pair leaves the active condition as it was.
    expect(await page.locator('.bc-item.bc-active .bc-name').textContent()).toBe('CEN Interior');
    expect(await page.locator('.bc-item').nth(3).locator('.bc-detail').textContent()).toBe('h=8.29 W/m²K, T=21°C');
    expect(await page.locator('.bc-item').nth(0).locator('.bc-detail').textContent()).toBe('T=-5°C');

    await page.locator('.bc-item').nth(2).click();
    expect(await page.locator('.bc-item.bc-active .bc-name').textContent()).toBe('CEN Exterior');
    await page.locator('.bc-item').nth(2).click();
    expect(await page.locator('.bc-item.bc-active').count()).toBe(0);
    await page.locator('.bc-item').nth(1).click();
    await page.locator('.bc-item').nth(1).locator('.bc-delete').click();
    expect(await names()).toEqual([HOSTILE_NAME, 'CEN Exterior', 'NFRC Interior', 'NFRC Exterior']);
    expect(await page.locator('.bc-item.bc-active').count()).toBe(0);
    expect(await page.locator('.bc-hint').textContent()).toBe('Add a BC preset, then click it to start assigning edges.');
    await page.close();
  });

  test('one drag of a colour picker is one history entry', async () => {
    const { page } = await openTools(session, wall);
    await switchTab(page, 'boundary');
    const before = await undoCount(page);
    await page.evaluate(() => {
      const picker = document.querySelector<HTMLInputElement>('.bc-item .bc-color')!;
      for (const value of ['#100000', '#200000', '#300000', '#400000']) {
        picker.value = value;
        picker.dispatchEvent(new Event('input', { bubbles: true }));
      }
      picker.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect((await project(page)).boundaryConditions[0].color).toBe('#400000');
    expect(await undoCount(page)).toBe(before + 1);
    // The picker's clicks stay off the item.
    await page.locator('.bc-item .bc-color').first().dispatchEvent('click');
    expect(await page.locator('.bc-item.bc-active').count()).toBe(0);
    await page.close();
  });
});

describe('layers panel', () => {
  const layered = (p: Project) => {
    p.regions.push(square('r1', 'Wall', 0, 0));
    p.layers[1].name = HOSTILE_NAME;
  };

  test('eye, calculation switch and material keep the layer consistent, each one undo step', async () => {
    const { page } = await openTools(session, layered);
    const first = page.locator('.layer-row').first();
    await first.locator('.layer-visibility').click();
    let layer = (await project(page)).layers[0];
    expect([layer.visible, layer.calcActive]).toEqual([false, false]);
    expect(await first.locator('.layer-visibility').getAttribute('title')).toBe('Hidden (click to show)');
    await first.locator('.layer-calc').click();
    layer = (await project(page)).layers[0];
    expect([layer.visible, layer.calcActive]).toEqual([true, true]);
    expect(await first.locator('.layer-calc').textContent()).toBe('✓');

    const before = await undoCount(page);
    await first.locator('.layer-material-select').selectOption('glass');
    const after = await project(page);
    expect(after.layers[0].materialId).toBe('glass');
    expect(after.regions[0].materialId).toBe('glass');
    expect(after.materials.map((m) => m.id)).toContain('glass');
    expect(await undoCount(page)).toBe(before + 1);
    // None of these clicks reached the row: the active layer stays.
    expect(await page.locator('.layer-row.selected').count()).toBe(1);
    await page.close();
  });

  test('add, delete, row click and renaming by Enter, blur, blank and Escape', async () => {
    const { page } = await openTools(session, layered);
    const rows = page.locator('.layer-row');
    const names = async () => (await project(page)).layers.map((l) => l.name);
    expect(await rows.nth(1).locator('.layer-name').textContent()).toBe(HOSTILE_NAME);
    expect(await rows.nth(1).locator('.layer-name').getAttribute('title')).toBe(HOSTILE_NAME);

    await page.locator('.layers-add').click();
    expect(await names()).toHaveLength(5);
    expect((await project(page)).activeLayerId).toBe((await project(page)).layers[4].id);
    await rows.nth(4).locator('.layer-delete').click();
    expect(await names()).toHaveLength(4);

    const before = await undoCount(page);
    await rows.nth(2).click();
    expect(await rows.nth(2).getAttribute('class')).toContain('selected');
    expect(await undoCount(page)).toBe(before + 1);

    const rename = async (index: number) => {
      await rows.nth(index).locator('.layer-name').dblclick();
      const field = page.locator('.layer-name-input');
      await expect.poll(() => page.evaluate(() => document.activeElement?.className)).toBe('layer-name-input');
      return field;
    };
    let field = await rename(0);
    await field.fill('Frame');
    await field.press('Enter');
    expect((await names())[0]).toBe('Frame');

    field = await rename(1);
    expect(await field.inputValue()).toBe(HOSTILE_NAME);
    await field.fill('Sash');
    await page.locator('#right-panel-header').click();
    expect((await names())[1]).toBe('Sash');

    field = await rename(2);
    await field.fill('   ');
    await field.press('Enter');
    expect((await names())[2]).toBe('Insulation');

    field = await rename(3);
    await field.fill('Gone');
    await field.press('Escape');
    expect((await names())[3]).toBe('Air');
    expect(await page.locator('.layer-name-input').count()).toBe(0);
    expect(await page.locator('.layers-list img').count()).toBe(0);
    expect(await injected(page)).toBeUndefined();
    await page.close();
  });

  test('a click on the active row lists a custom material just added, and records no undo step', async () => {
    const opened = await openTools(session);
    const { page, promptAnswers } = opened;
    await switchTab(page, 'materials');
    promptAnswers.push('Cork board', '0.045', '', 'insulation', '#aa7744');
    await page.getByRole('button', { name: '+ Add Custom Material' }).click();
    await switchTab(page, 'geometry');
    const active = page.locator('.layer-row.selected');
    const before = await undoCount(page);
    await active.locator('.layer-name').click();
    expect(await active.locator('.layer-material-select option').allTextContents()).toContain('Cork board');
    expect(await undoCount(page)).toBe(before);
    expect((await project(page)).activeLayerId).toBe((await project(page)).layers[0].id);
    await page.close();
  });
});

describe('materials panel', () => {
  test('the five prompts add a custom material listed as text; a bad answer alerts and adds nothing', async () => {
    const opened = await openTools(session);
    const { page, dialogs, promptAnswers } = opened;
    await switchTab(page, 'materials');
    const add = page.getByRole('button', { name: '+ Add Custom Material' });

    promptAnswers.push(HOSTILE_NAME, '0.04', '', 'insulation', '#aa7744');
    await add.click();
    expect(dialogs.map((d) => d.message)).toEqual([
      'Material name:',
      'Conductivity (W/mK):',
      'Emissivity (0-1):',
      'Category (solid/glazing/insulation/gas):',
      'Color (hex):',
    ]);
    const custom = (await project(page)).materials.find((m) => m.name === HOSTILE_NAME)!;
    expect(custom).toMatchObject({ conductivity: 0.04, emissivity: 0.9, category: 'insulation', color: '#aa7744' });
    // Project materials come first in their category.
    const insulation = await page.evaluate(() => {
      const rows = [...document.querySelectorAll('.materials-list > *')];
      const heading = rows.findIndex((el) => el.textContent === 'Insulation');
      return rows[heading + 1].textContent;
    });
    expect(insulation).toBe(`${HOSTILE_NAME}λ=0.04 W/mKε=0.9`);
    expect(await page.locator('.materials-list img').count()).toBe(0);
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/tools-materials.png` });

    dialogs.length = 0;
    promptAnswers.push('Bad', 'abc', '', '', '');
    await add.click();
    expect(dialogs.at(-1)).toEqual({ type: 'alert', message: 'Material not added: the conductivity must be a number greater than 0.' });
    dialogs.length = 0;
    promptAnswers.push(null);
    await add.click();
    expect(dialogs).toEqual([{ type: 'prompt', message: 'Material name:' }]);
    expect((await project(page)).materials.filter((m) => m.id.startsWith('custom-'))).toHaveLength(1);
    expect(await injected(page)).toBeUndefined();
    await page.close();
  });
});

test('in Polish the panels take their texts from the Polish table', async () => {
  const { page } = await openTools(session, (p) => p.regions.push(square('r1', 'Ściana', 0, 0)), 'pl');
  expect(await page.locator('.layers-title').textContent()).toBe('Warstwy');
  await switchTab(page, 'boundary');
  await page.locator('.bc-preset-select').selectOption({ index: 5 });
  await click(page, await at(page, 50, 0, 0, 3));
  expect(await page.locator('.bc-item.bc-active .bc-edges').textContent()).toMatch(/^1 /);
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/tools-boundary-pl.png` });
  await switchTab(page, 'materials');
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/tools-materials-pl.png` });
  await switchTab(page, 'geometry');
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/tools-geometry-pl.png` });
  await page.close();
});
