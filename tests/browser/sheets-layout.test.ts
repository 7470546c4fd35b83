// Report sheets in real Chromium on the built page: a calculated wall laid out on the Sheets tab
// with every tool through mouse and prompts, drags that record one undo step, a label picked over
// a viewport, the autosave of a sheet edit, keys typed into the panel and aimed at its controls,
// and the PDF exports of one sheet and of all sheets read back with poppler's tools.
import { mkdirSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Sheet } from '../../frontend/model/types';
import { calculateWith, loadProject, openTab, wallProject, whenPanelsUp } from './calc-support';
import { drawnFrames, scratchFolder, startBrowser, type BrowserSession } from './harness';
import { openPage, type OpenedPage } from './shell-support';
import { clickSheet, dragSheet, exportPdf, firstSheet, modelOnSheet, pdftotext, poppler, sheetTool } from './sheets-support';

let session: BrowserSession;
let opened: OpenedPage;
let page: Page;
const work = scratchFolder('vandrel-sheets-');
const SHOTS = process.env.VANDREL_SHEET_SHOTS;
if (SHOTS) mkdirSync(SHOTS, { recursive: true });
const shot = async (name: string) => {
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/${name}.png` });
};

const POLISH_AUTHOR = 'Zażółć Gęślą';
const TEXT_LABEL = 'Section A-A';
const ARROW_LABEL = 'Cold bridge';
/** What the prompts answer, by their message. */
const PROMPT_ANSWERS: Record<string, string> = { 'Enter text:': TEXT_LABEL, 'Arrow label:': ARROW_LABEL };

beforeAll(async () => {
  session = await startBrowser();
  opened = await openPage(session.browser, session.baseUrl, { acceptDownloads: true });
  page = opened.page;
  page.on('dialog', (dialog) => {
    opened.dialogs.push({ type: dialog.type(), message: dialog.message() });
    void dialog.accept(PROMPT_ANSWERS[dialog.message()] ?? '');
  });
  await whenPanelsUp(page);
  await loadProject(page, wallProject());
  await calculateWith(page, 'cholesky');
  await openTab(page, 'sheets');
  await page.waitForSelector('#sheet-paper-size');
});
afterAll(async () => session?.close());

const clickOn = (x: number, y: number) => clickSheet(page, x, y);
const drag = (from: [number, number], to: [number, number], steps: number) => dragSheet(page, from, to, steps);
const tool = (name: string) => sheetTool(page, name);
const activeSheet = (): Promise<Sheet> => firstSheet(page);
const undoDepth = (): Promise<number> => page.evaluate(() => window.__vandrel!.editor.undoRedo.undoStack.length);

const pdfinfo = (path: string, last = 1): string => poppler('pdfinfo', ['-f', '1', '-l', String(last), path]).stdout;
/** Each page's width and height in points, as pdfinfo prints them. */
const pageSizes = (info: string): [number, number][] =>
  [...info.matchAll(/^Page(?:\s+\d+)? size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => [Number(m[1]), Number(m[2])]);
const expectSizes = (info: string, sizes: [number, number][]): void => {
  const got = pageSizes(info);
  expect(got).toHaveLength(sizes.length);
  got.forEach(([w, h], i) => {
    expect(w).toBeCloseTo(sizes[i][0], 1);
    expect(h).toBeCloseTo(sizes[i][1], 1);
  });
};

describe('laying out a sheet', () => {
  test('every tool places its element; the panel fills the title block and retypes tables and legends', async () => {
    await tool('viewport');
    await drag([20, 20], [160, 120], 5);
    await page.selectOption('#vp-scale-select', '1:2');
    await page.click('#btn-add-titleblock');
    await page.fill('#tb-company', 'Vandrel Test Co');
    await page.press('#tb-company', 'Tab');
    await page.fill('#tb-author', POLISH_AUTHOR);
    await page.press('#tb-author', 'Tab');

    await tool('text');
    await clickOn(30, 100);
    // Both ends snap to wall corners seen through the viewport: 100 mm of model at 1:2.
    const vp = (await activeSheet()).viewports[0];
    const corner = (mx: number, my: number): [number, number] => modelOnSheet(vp, mx, my);
    await tool('dimension');
    await clickOn(...corner(0, 0));
    await clickOn(...corner(0, 100));
    await tool('arrow');
    await clickOn(200, 30);
    await clickOn(160, 60);
    await tool('table');
    await clickOn(175, 70);
    await tool('table');
    await clickOn(175, 120);
    await page.selectOption('#ann-tabletype', 'materials');
    await tool('legend');
    await clickOn(250, 20);
    await page.selectOption('#ann-legendtype', 'temperature');

    const sheet = await activeSheet();
    expect(sheet.viewports).toHaveLength(1);
    expect(sheet.viewports[0].modelScale).toBe(0.5);
    expect(sheet.annotations.map((a) => a.type)).toEqual(['text', 'dimension', 'arrow', 'table', 'table', 'legend']);
    expect(sheet.annotations.map((a) => a.data)).toMatchObject([
      { text: TEXT_LABEL },
      {},
      { label: ARROW_LABEL },
      { tableType: 'results' },
      { tableType: 'materials' },
      { legendType: 'temperature' },
    ]);
    expect(sheet.titleBlock).toMatchObject({ company: 'Vandrel Test Co', author: POLISH_AUTHOR, scale: '1:1' });
    expect(opened.dialogs.filter((d) => d.type === 'prompt').map((d) => d.message)).toEqual(['Enter text:', 'Arrow label:']);

    await tool('select');
    await clickOn(90, 70);
    await page.waitForSelector('#vp-geometry');
    await shot('sheet-single-view');
  });

  test('a ten-move drag is one undo step and is autosaved; a click without movement records nothing', async () => {
    await tool('select');
    const before = await undoDepth();
    const x0 = (await activeSheet()).viewports[0].x;
    await drag([120, 60], [130, 65], 10);
    expect(await undoDepth()).toBe(before + 1);
    const moved = (await activeSheet()).viewports[0];
    expect(moved.x).toBeCloseTo(x0 + 10, 0);

    await clickOn(120, 60);
    expect(await undoDepth()).toBe(before + 1);

    const savedX = () =>
      page.evaluate(() => JSON.parse(localStorage.getItem('vandrel_autosave') ?? 'null')?.sheets[0].viewports[0].x);
    await expect.poll(async () => Math.abs((await savedX()) - moved.x) < 1e-6).toBe(true);

    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect((await activeSheet()).viewports[0].x).toBeCloseTo(x0, 6);
  });

  test('a label over the viewport is picked and dragged, the viewport stays', async () => {
    const before = await activeSheet();
    await drag([31, 101], [41, 91], 4);
    const after = await activeSheet();
    expect(after.annotations[0].x).toBeCloseTo(before.annotations[0].x + 10, 0);
    expect(after.annotations[0].y).toBeCloseTo(before.annotations[0].y - 10, 0);
    expect(after.viewports[0].x).toBe(before.viewports[0].x);
  });

  test('Backspace typed into the text field edits the text and deletes no element', async () => {
    await clickOn(45, 95);
    await page.waitForSelector('#ann-text');
    await page.click('#ann-text');
    await page.press('#ann-text', 'End');
    await page.press('#ann-text', 'Backspace');
    expect(await page.inputValue('#ann-text')).toBe(TEXT_LABEL.slice(0, -1));
    await page.fill('#ann-text', `${TEXT_LABEL} λ`);
    await page.press('#ann-text', 'Tab');
    const sheet = await activeSheet();
    expect(sheet.annotations).toHaveLength(6);
    expect(sheet.annotations[0].data).toMatchObject({ text: `${TEXT_LABEL} λ` });
  });

  test('the colour picker records one undo step when a colour is chosen, none while it is dragged', async () => {
    await page.waitForSelector('#ann-color');
    const before = await undoDepth();
    await page.evaluate(() => {
      const picker = document.querySelector<HTMLInputElement>('#ann-color')!;
      for (const value of ['#ff0000', '#00ff00', '#0000ff']) {
        picker.value = value;
        picker.dispatchEvent(new Event('input', { bubbles: true }));
      }
    });
    expect(await undoDepth()).toBe(before);
    await page.evaluate(() => document.querySelector('#ann-color')!.dispatchEvent(new Event('change', { bubbles: true })));
    expect(await undoDepth()).toBe(before + 1);
    expect((await activeSheet()).annotations[0].data).toMatchObject({ color: '#0000ff' });
  });

  test('keys aimed at a panel check box leave the sheet alone; aimed at the sheet they act', async () => {
    await tool('select');
    await clickOn(90, 70);
    const geometry = page.locator('#vp-geometry');
    await geometry.click();
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('vp-geometry');
    const shown = await geometry.isChecked();
    const count = async () => (await activeSheet()).viewports.length;
    const before = await count();
    for (const key of ['Backspace', 'Delete', 'Control+d', 'Control+v']) await page.keyboard.press(key);
    // Space reaches the check box only after every key before it was handled.
    await page.keyboard.press(' ');
    await expect.poll(() => geometry.isChecked()).toBe(!shown);
    expect(await count()).toBe(before);

    await clickOn(90, 70);
    await page.keyboard.press('Control+d');
    await expect.poll(count).toBe(before + 1);
    await page.keyboard.press('Backspace');
    await expect.poll(count).toBe(before);
    await page.keyboard.press('Control+v');
    await expect.poll(count).toBe(before + 1);
    await page.keyboard.press('Delete');
    await expect.poll(count).toBe(before);
  });
});

describe('Export PDF', () => {
  test('single view: one A4 landscape page with the captions, values, measured label, U-factor and λ', async () => {
    const { path, name } = await exportPdf(page, work);
    expect(name).toBe('vandrel_Sheet_1.pdf');
    expect(await page.locator('#status-message').innerText()).toBe('Exported PDF');
    const info = pdfinfo(path);
    expect(info).toMatch(/Pages:\s+1\n/);
    expectSizes(info, [[841.89, 595.28]]);
    const text = pdftotext(path);
    const uText = await page.evaluate(() => {
      const { editor } = window.__vandrel!;
      return `${editor.results!.u_factor.toFixed(editor.project.resultsDisplay.decimalPlaces)} W/(m²·K)`;
    });
    for (const expected of ['COMPANY', 'DRAWING NO.', 'AUTHOR', 'Vandrel Test Co', POLISH_AUTHOR, '50.0 mm', uText, 'λ W/(m·K)', ARROW_LABEL, `${TEXT_LABEL} λ`]) {
      expect(text).toContain(expected);
    }
    if (SHOTS) poppler('pdftoppm', ['-png', '-r', '80', '-singlefile', path, `${SHOTS}/sheet-pdf-page`]);
  });

  test('grid view with a second, A3 portrait sheet: all sheets, each page its own size', async () => {
    await page.click('#btn-add-sheet');
    // The selection left on the first sheet has nothing to delete on the new one.
    expect(await page.locator('#btn-delete-element').count()).toBe(0);
    await page.selectOption('#sheet-paper-size', 'A3');
    await page.selectOption('#sheet-orientation', 'portrait');
    await page.click('#btn-view-mode');
    await drawnFrames(page);
    await shot('sheet-grid-view');
    const { path, name } = await exportPdf(page, work);
    expect(name).toBe('vandrel_all_sheets.pdf');
    expect(await page.locator('#status-message').innerText()).toBe('Exported 2 sheets to PDF');
    const info = pdfinfo(path, 2);
    expect(info).toMatch(/Pages:\s+2\n/);
    expectSizes(info, [
      [841.89, 595.28],
      [841.89, 1190.55],
    ]);
  });

  test('in the grid view the tools get no input; the panel speaks Polish after the switch', async () => {
    const count = async () => page.evaluate(() => window.__vandrel!.editor.project.sheets.map((s) => s.viewports.length + s.annotations.length));
    const before = await count();
    await tool('table');
    const box = (await page.locator('#sheet-canvas').boundingBox())!;
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    expect(await count()).toEqual(before);

    await page.click('.lang-btn[data-lang="pl"]');
    await page.waitForSelector('#btn-add-sheet:text("+ Dodaj arkusz")');
    expect(await page.innerText('#btn-view-mode')).toBe('📄 Pojedynczy widok');
    await page.click('#btn-view-mode');
    await page.click('.sheet-row-name >> text="Sheet 1"');
    await page.waitForSelector('#btn-remove-titleblock');
    expect(await page.innerText('#btn-remove-titleblock')).toBe('Usuń tabliczkę');
    await shot('sheet-single-view-pl');
    await page.click('.lang-btn[data-lang="en"]');
  });
});
