// The working area in real Chromium: tabs and their panels, the tool strip,
// the right panel's fold, drag and keys, the status bar and the properties.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { drawnFrames, startBrowser, type BrowserSession } from './harness';
import { answerDialogs, openPage, projectWithRegions, whenStarted, type OpenedPage, type OpenOptions } from './shell-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const open = async (options: OpenOptions = {}): Promise<OpenedPage> => {
  const opened = await openPage(session.browser, session.baseUrl, options);
  answerDialogs(opened);
  await whenStarted(opened.page);
  return opened;
};

/** Regions at x = 0 and 100 (50 × 50 mm), moved so that each overlaps the next by `overlap` mm. */
async function loadRegions(page: Page, names: string[], overlap = 0): Promise<void> {
  const project = projectWithRegions(...names);
  project.regions.forEach((r, i) => r.vertices.forEach((v) => (v.x -= i * (50 + overlap))));
  await page.evaluate((p) => window.__vandrel!.editor.replaceProject(p), project);
}

const visible = (page: Page, selector: string): Promise<boolean> => page.locator(selector).first().isVisible();

describe('tabs and panels', () => {
  test('each tab shows its container and header, the layers list only on Geometry', async () => {
    const { page, context } = await open();
    const expected: [string, string][] = [
      ['geometry', 'GEOMETRY'],
      ['materials', 'MATERIALS'],
      ['boundary', 'BOUNDARY'],
      ['mesh', 'MESH'],
      ['calculate', 'CALCULATE'],
      ['results', 'RESULTS'],
      ['sheets', 'SHEETS'],
    ];
    for (const [tab, header] of expected) {
      await page.click(`.tab-bar .tab[data-tab="${tab}"]`);
      expect(await page.locator('#right-panel-header').innerText()).toBe(header);
      const shown = await page.$$eval('.tab-container', (els) => els.filter((e) => (e as HTMLElement).style.display !== 'none').map((e) => (e as HTMLElement).dataset.tab));
      expect(shown).toEqual([tab]);
      expect(await visible(page, '#layers-list')).toBe(tab === 'geometry');
    }
    // Geometry holds the shell's two panels before the group panel; Results ends with the summary block.
    await page.click('.tab-bar .tab[data-tab="geometry"]');
    const geometry = await page.$$eval('.tab-container[data-tab="geometry"] > .panel', (els) => els.map((e) => e.className));
    expect(geometry.slice(0, 2)).toEqual(['panel properties-panel', 'panel geometry-settings-panel']);
    expect(await page.$$eval('.tab-container[data-tab="results"] > *', (els) => els.at(-1)!.textContent)).toBe(
      'Results SummaryU-factor—Min temp—Max temp—Total heat flow—',
    );
    await context.close();
  });
});

describe('collapsible headings', () => {
  test('each heading on every tab folds and unfolds its body exactly once per click', async () => {
    const { page, context } = await open();
    const tabs = ['geometry', 'materials', 'boundary', 'mesh', 'calculate', 'results', 'sheets'];
    let checked = 0;
    for (const tab of tabs) {
      await page.click(`.tab-bar .tab[data-tab="${tab}"]`);
      const headings = page.locator(`.tab-container[data-tab="${tab}"] .settings-collapsible`);
      for (let i = 0; i < (await headings.count()); i++) {
        const heading = headings.nth(i);
        const bodyShown = () => heading.evaluate((h) => getComputedStyle(h.nextElementSibling as HTMLElement).display !== 'none');
        const before = await bodyShown();
        await heading.click();
        expect(await bodyShown()).toBe(!before);
        await heading.click();
        expect(await bodyShown()).toBe(before);
        checked++;
      }
    }
    expect(checked).toBeGreaterThan(2);
    // The shell's own heading shows its state in the arrow.
    await page.click('.tab-bar .tab[data-tab="geometry"]');
    await page.click('.geometry-settings-panel .settings-collapsible');
    expect(await page.locator('.geometry-settings-panel .collapse-arrow').innerText()).toBe('▸');
    expect(await page.locator('#geo-grid-size').isVisible()).toBe(false);
    await context.close();
  });
});

describe('tool strip and right panel', () => {
  test('tooltips end with the letter; expanded strip and collapsed panel survive a reload', async () => {
    const { page, context } = await open();
    const select = page.locator('.tool-strip-btn[data-tool="select"]');
    expect(await select.getAttribute('data-tooltip')).toMatch(/\(V\)$/);
    expect(await select.getAttribute('title')).toMatch(/\(V\)$/);
    expect(await page.locator('.tool-strip-btn[data-tool="union"]').getAttribute('data-tooltip')).not.toMatch(/\)$/);
    expect(await select.getAttribute('class')).toContain('active');
    // The active button follows the editor's tool, however it was chosen.
    await page.keyboard.press('r');
    expect(await page.locator('.tool-strip-btn.active').getAttribute('data-tool')).toBe('rectangle');
    await page.click('#left-panel-toggle');
    await page.click('#right-panel-toggle');
    await page.reload();
    await whenStarted(page);
    expect(await page.getAttribute('#tool-strip', 'class')).toContain('expanded');
    expect(await page.locator('#left-panel-toggle').innerText()).toBe('«');
    expect(await page.getAttribute('#right-panel', 'class')).toContain('collapsed');
    expect(await page.locator('#right-panel-toggle').innerText()).toBe('»');
    await expect.poll(() => page.$eval('#right-panel', (e) => e.getBoundingClientRect().width)).toBe(24);
    expect(await page.$eval('#tool-strip', (e) => e.getBoundingClientRect().width)).toBe(140);
    expect(await visible(page, '.tool-label')).toBe(true);
    await page.screenshot({ path: '/tmp/chrome-shots/strip-expanded-panel-collapsed.png' });
    await context.close();
  });

  test('the drag stops at 500 and 200 px and the width is kept', async () => {
    const { page, context } = await open();
    const box = (await page.locator('.drag-handle').boundingBox())!;
    const width = () => page.$eval('#right-panel', (e) => e.getBoundingClientRect().width);
    await page.mouse.move(box.x + 2, box.y + 200);
    await page.mouse.down();
    await page.mouse.move(100, 300, { steps: 5 });
    expect(await width()).toBe(500);
    await page.mouse.move(1270, 300, { steps: 5 });
    expect(await width()).toBe(200);
    await page.mouse.move(1280 - 333, 300, { steps: 3 });
    await page.mouse.up();
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem('vandrel-panel-state')))!)).toEqual({
      leftExpanded: false,
      rightCollapsed: false,
      rightWidth: 333,
    });
    await context.close();
  });

  test('"]" and "[" fold the panels, but not while typing in an input', async () => {
    const { page, context } = await open();
    await page.click('#geo-grid-size');
    await page.keyboard.press(']');
    await page.keyboard.press('[');
    expect((await page.getAttribute('#right-panel', 'class')) ?? '').not.toContain('collapsed');
    expect((await page.getAttribute('#tool-strip', 'class')) ?? '').not.toContain('expanded');
    await page.click('.canvas-container', { position: { x: 10, y: 10 } });
    await page.keyboard.press(']');
    await page.keyboard.press('[');
    expect(await page.getAttribute('#right-panel', 'class')).toContain('collapsed');
    expect(await page.getAttribute('#tool-strip', 'class')).toContain('expanded');
    await context.close();
  });
});

describe('the views follow their box', () => {
  const WINDOW = { width: 1400, height: 900 };

  /** The model canvas's bitmap size beside the size of its box on the page. */
  const modelCanvas = (page: Page) =>
    page.evaluate(() => {
      const canvas = window.__vandrel!.editor.canvas;
      const box = canvas.getBoundingClientRect();
      return { bitmap: [canvas.width, canvas.height], box: [Math.floor(box.width), Math.floor(box.height)] };
    });
  const expectModelCanvasAtItsBox = async (page: Page): Promise<void> => {
    await expect.poll(async () => {
      const { bitmap, box } = await modelCanvas(page);
      return bitmap.join(' × ') === box.join(' × ') ? 'same' : `bitmap ${bitmap.join(' × ')}, box ${box.join(' × ')}`;
    }).toBe('same');
  };
  /** The whole pixel of the page where the drawing shows a model point: the bitmap stretched over the box. */
  const shownAt = (page: Page, x: number, y: number) =>
    page.evaluate(
      ([wx, wy]) => {
        const { canvas, viewport } = window.__vandrel!.editor;
        const box = canvas.getBoundingClientRect();
        const s = viewport.worldToScreen(wx, wy);
        return { x: Math.round(box.left + (s.x * box.width) / canvas.width), y: Math.round(box.top + (s.y * box.height) / canvas.height) };
      },
      [x, y],
    );

  const dragHandleWider = async (page: Page): Promise<void> => {
    const handle = (await page.locator('.drag-handle').boundingBox())!;
    await page.mouse.move(handle.x + 2, handle.y + 200);
    await page.mouse.down();
    await page.mouse.move(WINDOW.width - 430, handle.y + 200, { steps: 5 });
    await page.mouse.up();
  };
  const layouts: [string, (page: Page) => Promise<void>, [number, number]][] = [
    ['the right panel dragged 150 px wider', dragHandleWider, [40, 430]],
    ['the right panel folded', (page) => page.click('#right-panel-toggle'), [40, 24]],
    ['the tool strip widened', (page) => page.click('#left-panel-toggle'), [140, 280]],
  ];

  test.each(layouts)('after %s and a restart, a rectangle drawn between grid points has them as corners', async (_, change, widths) => {
    const { page, context } = await open({ viewport: WINDOW });
    await change(page);
    await expectModelCanvasAtItsBox(page);
    await page.reload();
    await whenStarted(page);
    const panelWidths = () => page.evaluate(() => ['tool-strip', 'right-panel'].map((id) => document.getElementById(id)!.getBoundingClientRect().width));
    await expect.poll(panelWidths).toEqual(widths);
    await expectModelCanvasAtItsBox(page);

    // The status bar reads the point under the pointer, as the grid shows it.
    const origin = await shownAt(page, 0, 0);
    await page.mouse.move(origin.x + 40, origin.y);
    await page.mouse.move(origin.x, origin.y);
    const reading = (await page.locator('#status-coords').innerText()).match(/^X: (-?[\d.]+) {2}Y: (-?[\d.]+) mm$/)!;
    expect(Math.abs(Number(reading[1]))).toBeLessThanOrEqual(1);
    expect(Math.abs(Number(reading[2]))).toBeLessThanOrEqual(1);

    await page.keyboard.press('r');
    const from = await shownAt(page, -150, -50);
    const to = await shownAt(page, 200, 100);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 8 });
    await page.mouse.up();
    expect(await page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.vertices))).toEqual([
      [
        { x: -150, y: -50 },
        { x: 200, y: -50 },
        { x: 200, y: 100 },
        { x: -150, y: 100 },
      ],
    ]);
    await context.close();
  });

  test('the Sheets tab after a restart with a stored panel width shows its paper undistorted, also as the tool strip widens', async () => {
    const { page, context } = await open({
      viewport: WINDOW,
      storage: { 'vandrel-panel-state': JSON.stringify({ leftExpanded: false, rightCollapsed: false, rightWidth: 430 }) },
    });
    await page.click('.tab-bar .tab[data-tab="sheets"]');
    // The paper as the page shows it: its white extent along the middle row and column of the
    // bitmap, scaled to the canvas's box, against the box of the view's container.
    const paper = () =>
      page.evaluate(() => {
        const canvas = document.getElementById('sheet-canvas') as HTMLCanvasElement;
        const shown = canvas.getBoundingClientRect();
        const container = canvas.parentElement!.getBoundingClientRect();
        const ctx = canvas.getContext('2d')!;
        const white = (data: Uint8ClampedArray, i: number) => data[4 * i] === 255 && data[4 * i + 1] === 255 && data[4 * i + 2] === 255;
        const extent = (data: Uint8ClampedArray, n: number) => {
          const at = [...Array(n).keys()].filter((i) => white(data, i));
          return at.length === 0 ? [0, 0] : [at[0], at.at(-1)! + 1];
        };
        const [left, right] = extent(ctx.getImageData(0, Math.floor(canvas.height / 2), canvas.width, 1).data, canvas.width);
        const [top, bottom] = extent(ctx.getImageData(Math.floor(canvas.width / 2), 0, 1, canvas.height).data, canvas.height);
        const sx = shown.width / canvas.width;
        const sy = shown.height / canvas.height;
        return {
          bitmapAtContainer: canvas.width === Math.floor(container.width) && canvas.height === Math.floor(container.height),
          aspect: ((right - left) * sx) / ((bottom - top) * sy),
          offCentre: [shown.left + ((left + right) / 2) * sx - (container.left + container.width / 2), shown.top + ((top + bottom) / 2) * sy - (container.top + container.height / 2)],
        };
      });
    const expectUndistorted = async (): Promise<void> => {
      await expect.poll(async () => (await paper()).bitmapAtContainer).toBe(true);
      await drawnFrames(page);
      const shown = await paper();
      expect(shown.aspect).toBeCloseTo(297 / 210, 1);
      for (const off of shown.offCentre) expect(Math.abs(off)).toBeLessThanOrEqual(2);
    };
    await expectUndistorted();
    await page.click('#left-panel-toggle');
    await expect.poll(() => page.$eval('#tool-strip', (e) => e.getBoundingClientRect().width)).toBe(140);
    await expectUndistorted();
    await context.close();
  });
});

describe('region operations from the strip', () => {
  test.each([
    ['one region, selected', ['A'], 0, 'r1', 'union', 'Need at least 2 regions for boolean operations.'],
    ['nothing selected', ['A', 'B'], 10, null, 'subtract', 'Select a region first, then use a boolean operation.'],
    ['no overlap', ['A', 'B'], -10, 'r1', 'split', 'No overlapping region found. Draw regions that overlap, then use boolean operations.'],
    ['unmerge without selection', ['A'], 0, null, 'unmerge', 'Select a merged region to unmerge.'],
    ['unmerge of a drawn region', ['A'], 0, 'r1', 'unmerge', 'This region is not a merge result. Only merged regions can be unmerged.'],
  ])('%s alerts and changes nothing', async (_, names, overlap, selected, tool, message) => {
    const opened = await open();
    const { page, context } = opened;
    await loadRegions(page, names, overlap);
    await page.evaluate((id) => window.__vandrel!.editor.selectRegion(id), selected);
    const before = await page.evaluate(() => JSON.stringify(window.__vandrel!.editor.project.regions));
    await page.click(`.tool-strip-btn[data-tool="${tool}"]`);
    await expect.poll(() => opened.dialogs.length).toBe(1);
    expect(opened.dialogs[0].message.startsWith(message)).toBe(true);
    expect(await page.evaluate(() => JSON.stringify(window.__vandrel!.editor.project.regions))).toBe(before);
    await context.close();
  });

  test('a subtraction that would cut a region in two is refused with its alert', async () => {
    const opened = await open();
    const { page, context } = opened;
    const project = projectWithRegions('Wide', 'Bar');
    project.regions[0].vertices = [{ x: 0, y: 0 }, { x: 300, y: 0 }, { x: 300, y: 50 }, { x: 0, y: 50 }];
    project.regions[1].vertices = [{ x: 100, y: -20 }, { x: 150, y: -20 }, { x: 150, y: 80 }, { x: 100, y: 80 }];
    await page.evaluate((p) => window.__vandrel!.editor.replaceProject(p), project);
    await page.evaluate(() => window.__vandrel!.editor.selectRegion('r1'));
    await page.click('.tool-strip-btn[data-tool="subtract"]');
    await expect.poll(() => opened.dialogs.map((d) => d.message)).toEqual(['The result would fall into several pieces; nothing was changed.']);
    expect(await page.evaluate(() => window.__vandrel!.editor.project.regions.length)).toBe(2);
    // A union of the same pair goes through: one region.
    await page.click('.tool-strip-btn[data-tool="union"]');
    await expect.poll(() => page.evaluate(() => window.__vandrel!.editor.project.regions.length)).toBe(1);
    await context.close();
  });
});

describe('status bar and properties', () => {
  test('overlap field counts pairs; three selected regions give the hint', async () => {
    const { page, context } = await open();
    await loadRegions(page, ['A', 'B'], 10);
    expect(await page.locator('#status-overlap').innerText()).toBe('⚠ 1 overlapping region');
    // Without results the position ends with the units; the probe comes only with results.
    await page.mouse.move(600, 300);
    await page.mouse.move(620, 310);
    expect(await page.locator('#status-coords').innerText()).toMatch(/^X: -?\d+\.\d  Y: -?\d+\.\d mm$/);
    await loadRegions(page, ['A', 'B', 'C'], 10);
    expect(await page.locator('#status-overlap').innerText()).toBe('⚠ 2 overlapping regions');
    await page.evaluate(() => {
      const editor = window.__vandrel!.editor;
      for (const id of ['r1', 'r2', 'r3']) editor.addToSelection(id);
    });
    expect(await page.locator('.properties-panel .prop-hint').innerText()).toBe('3 regions selected');
    await page.evaluate(() => window.__vandrel!.editor.selectRegion('r2'));
    const text = await page.locator('.properties-panel').innerText();
    expect(text).toContain('Area\n2500.00 mm²');
    expect(text).toContain('0: (40.0, 0.0)');
    // A new name is one undoable change.
    await page.fill('.properties-panel input[type="text"]', 'Renamed');
    await page.press('.properties-panel input[type="text"]', 'Enter');
    expect(await page.evaluate(() => window.__vandrel!.editor.project.regions[1].name)).toBe('Renamed');
    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect(await page.evaluate(() => window.__vandrel!.editor.project.regions[1].name)).toBe('B');
    await context.close();
  });

  test('grid inputs and the dimensions switch follow Undo and the "D" key; bad sizes are ignored', async () => {
    const { page, context } = await open();
    await page.fill('#geo-grid-size', '2.5');
    await page.press('#geo-grid-size', 'Enter');
    expect(await page.evaluate(() => window.__vandrel!.editor.project.grid.size)).toBe(2.5);
    await page.fill('#geo-grid-size', '-1');
    await page.press('#geo-grid-size', 'Enter');
    expect(await page.evaluate(() => window.__vandrel!.editor.project.grid.size)).toBe(2.5);
    expect(await page.inputValue('#geo-grid-size')).toBe('2.5');
    await page.click('.canvas-container', { position: { x: 10, y: 10 } });
    await page.evaluate(() => {
      window.__vandrel!.editor.undo();
    });
    expect(await page.inputValue('#geo-grid-size')).toBe(String(await page.evaluate(() => window.__vandrel!.editor.project.grid.size)));
    expect(await page.locator('#geo-show-dims').innerText()).toBe('OFF');
    await page.keyboard.press('d');
    await expect.poll(() => page.locator('#geo-show-dims').innerText()).toBe('ON');
    await page.click('#geo-show-dims');
    expect(await page.evaluate(() => [window.__vandrel!.editor.showDimensions, localStorage.getItem('vandrel-showDimensions')])).toEqual([false, 'false']);
    await context.close();
  });
});
