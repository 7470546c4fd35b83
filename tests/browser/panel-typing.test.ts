// Fields typed key by key, as people type, in real Chromium: a panel that rebuilt itself on the
// field's own edit took the focus away mid-entry. The viewport's custom scale stopped at the first
// prefix that reads as a preset ("0.2" of "0.25" became 1:5, the field hid and the "5" went
// nowhere), and a Tab out of a title-block, text-annotation or group ψ field left the focus on
// nothing, so what was typed next was lost.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Project } from '../../frontend/model/types';
import { loadProject, openTab, WALL_WIDTH_MM, wallProject, whenPanelsUp } from './calc-support';
import { scratchFolder, startBrowser, type BrowserSession } from './harness';
import { openPage } from './shell-support';
import { clickSheet, dragSheet, exportPdf, firstSheet, pdfImage, sheetTool } from './sheets-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const work = scratchFolder('vandrel-panel-typing-');
const SHOTS = process.env.VANDREL_SHOTS;
const shot = async (page: Page, name: string) => {
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/${name}.png` });
};

/** The page in `lang` with the wall loaded and the panels up. */
async function wallPage(lang: string, project: Project = wallProject()): Promise<Page> {
  const { page } = await openPage(session.browser, session.baseUrl, { acceptDownloads: true, storage: { vandrel_lang: lang } });
  page.on('dialog', (dialog) => void dialog.accept(dialog.message() === 'Enter text:' ? 'Label' : ''));
  await whenPanelsUp(page);
  await loadProject(page, project);
  return page;
}

const focusedField = (page: Page): Promise<string> =>
  page.evaluate(() => {
    const active = document.activeElement as HTMLElement | null;
    return active?.id || active?.dataset.field || active?.tagName || '';
  });

/** What the viewport panel shows of the scale, and the stored scale. */
const scaleState = (page: Page) =>
  page.evaluate(() => {
    const field = document.getElementById('vp-scale-custom') as HTMLInputElement;
    return {
      select: (document.getElementById('vp-scale-select') as HTMLSelectElement).value,
      text: field.value,
      shown: field.style.display !== 'none',
      focused: document.activeElement === field,
      stored: window.__vandrel!.editor.project.sheets[0].viewports[0].modelScale,
    };
  });

/** Chooses "Custom…" and types `text` over the field's text key by key; each key leaves the field as typed. */
async function typeCustomScale(page: Page, text: string): Promise<void> {
  await page.selectOption('#vp-scale-select', 'custom');
  await page.keyboard.press('ControlOrMeta+a');
  for (let k = 1; k <= text.length; k++) {
    await page.keyboard.type(text[k - 1]);
    expect(await scaleState(page), `after "${text.slice(0, k)}"`).toMatchObject({ select: 'custom', text: text.slice(0, k), shown: true, focused: true });
  }
}

const SCALE_ROWS: { typed: string; stored: number; leave: 'Tab' | 'Enter'; after: string }[] = [
  { typed: '0.25', stored: 0.25, leave: 'Tab', after: 'custom' },
  { typed: '0.125', stored: 0.125, leave: 'Enter', after: 'custom' },
  { typed: '1.5', stored: 1.5, leave: 'Tab', after: 'custom' },
  { typed: '2,5', stored: 2.5, leave: 'Tab', after: 'custom' },
  // A preset's value: "Custom…" while typing, the preset once the field is left.
  { typed: '0.5', stored: 0.5, leave: 'Enter', after: '1:2' },
  // No number: the 1:1 chosen before stays.
  { typed: 'abc', stored: 1, leave: 'Tab', after: '1:1' },
];

describe.each(['en', 'pl'])('the viewport scale typed key by key, in the %s interface', (lang) => {
  let page: Page;
  beforeAll(async () => {
    page = await wallPage(lang);
    await openTab(page, 'sheets');
    await page.waitForSelector('#sheet-paper-size');
    await sheetTool(page, 'viewport');
    await dragSheet(page, [20, 20], [160, 120], 5);
    await page.waitForSelector('#vp-scale-select');
  });
  afterAll(async () => page?.context().close());

  test.each(SCALE_ROWS)('$typed is stored as $stored; after $leave the scale shows $after', async ({ typed, stored, leave, after }) => {
    await page.selectOption('#vp-scale-select', '1:1');
    await typeCustomScale(page, typed);
    if (typed === '0.125') await shot(page, `panel-typing-scale-${lang}`);
    expect((await scaleState(page)).stored).toBe(stored);
    await page.keyboard.press(leave);
    expect(await scaleState(page)).toMatchObject({ select: after, shown: after === 'custom', focused: false, stored });
    // The field then shows the stored scale, with a point, as it shows every stored number.
    if (after === 'custom') expect((await scaleState(page)).text).toBe(String(stored));
  });

  test.runIf(lang === 'en')('a typed 0.25 prints the wall at a quarter of its width', async () => {
    await typeCustomScale(page, '0.25');
    await page.keyboard.press('Tab');
    const vp = (await firstSheet(page)).viewports[0];
    expect(vp.modelScale).toBe(0.25);
    const image = pdfImage((await exportPdf(page, work)).path, work);
    const pxPerMm = image.width / vp.width;
    // The row through the concrete, half way up it.
    const row = Math.round(image.height / 2 - (50 - vp.modelCenter.y) * vp.modelScale * pxPerMm);
    const drawn: number[] = [];
    for (let i = 0; i < image.width; i++) if (image.rgb(i, row).some((c) => c < 250)) drawn.push(i);
    const widthOnPaper = (drawn.at(-1)! - drawn[0] + 1) / pxPerMm;
    expect(Math.abs(widthOnPaper - WALL_WIDTH_MM * 0.25)).toBeLessThan(0.5);
  });
});

test('Tab goes from one sheet field to the next: the title block and a text annotation typed through', async () => {
  const page = await wallPage('en');
  await openTab(page, 'sheets');
  await page.waitForSelector('#sheet-paper-size');
  await page.click('#btn-add-titleblock');
  await page.click('#tb-company');
  await page.keyboard.press('ControlOrMeta+a');
  for (const [text, next] of [['Acme', 'tb-project'], ['Bridge', 'tb-author'], ['Ann', 'tb-date']]) {
    await page.keyboard.type(text);
    await page.keyboard.press('Tab');
    expect(await focusedField(page)).toBe(next);
  }
  expect((await firstSheet(page)).titleBlock).toMatchObject({ company: 'Acme', project: 'Bridge', author: 'Ann' });

  await sheetTool(page, 'text');
  await clickSheet(page, 200, 60);
  // The new annotation is selected, its fields in the panel.
  await page.click('#ann-text');
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type('Sill');
  await page.keyboard.press('Tab');
  expect(await focusedField(page)).toBe('ann-fontsize');
  // Refused, then a size: Enter stores 12 in place of "abc" and the field shows it.
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type('abc');
  await page.keyboard.press('Enter');
  expect([await page.inputValue('#ann-fontsize'), await focusedField(page)]).toEqual(['12', 'ann-fontsize']);
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type('14');
  await page.keyboard.press('Tab');
  expect((await firstSheet(page)).annotations[0].data).toMatchObject({ text: 'Sill', fontSize: 14 });
  await shot(page, 'panel-typing-sheet-fields');
  await page.context().close();
});

test("Tab goes from one field of a group's ψ component to the next, and its list stays open", async () => {
  const project = wallProject();
  project.groups = [
    {
      id: 'g-wall',
      name: 'Wall',
      regionIds: ['wall-a', 'wall-b'],
      bcIds: ['bc-int', 'bc-ext'],
      origin: { x: 0, y: 0 },
      sourceFile: '',
      psiComponents: [{ id: 'psi-1', name: 'Slab', uValue: 0.3, length: 1000 }],
    },
  ];
  const page = await wallPage('pl', project);
  await page.click('.group-psi-fold');
  await page.click('.group-psi-name');
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type('Lintel');
  await page.keyboard.press('Tab');
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type('0,25');
  await page.keyboard.press('Tab');
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type('abc');
  await page.keyboard.press('Enter');
  const component = () => page.evaluate(() => window.__vandrel!.editor.project.groups[0].psiComponents![0]);
  expect(await component()).toEqual({ id: 'psi-1', name: 'Lintel', uValue: 0.25, length: 0 });
  // The length field still holds the focus and shows what was stored for "abc".
  expect(await page.evaluate(() => [document.activeElement?.getAttribute('title'), (document.activeElement as HTMLInputElement).value])).toEqual([
    'Length [mm]',
    '0',
  ]);
  expect(await page.isVisible('.group-psi-body')).toBe(true);
  await shot(page, 'panel-typing-group');
  await page.context().close();
});
