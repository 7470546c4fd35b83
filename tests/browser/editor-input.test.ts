// The editor's mouse, wheel, touch and keyboard routing in real Chromium, on the built page.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startBrowser, type BrowserSession } from './harness';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

/** A fresh page with the editor up; `before` runs ahead of navigation (to install a clock). */
async function openEditor(before?: (page: Page) => Promise<void>): Promise<Page> {
  const page = await session.browser.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await before?.(page);
  await page.goto(session.baseUrl + '/');
  await page.waitForFunction(() => window.__vandrel?.editor !== undefined);
  return page;
}

interface ViewState {
  zoom: number;
  offsetX: number;
  offsetY: number;
}

const view = (page: Page): Promise<ViewState> =>
  page.evaluate(() => {
    const { zoom, offsetX, offsetY } = window.__vandrel!.editor.viewport;
    return { zoom, offsetX, offsetY };
  });

/** The world point under a page point, through the canvas's own corner. */
const worldAt = (page: Page, x: number, y: number) =>
  page.evaluate(
    ([px, py]) => {
      const editor = window.__vandrel!.editor;
      const box = editor.canvas.getBoundingClientRect();
      return editor.viewport.screenToWorld(px - box.left, py - box.top);
    },
    [x, y],
  );

async function canvasCentre(page: Page) {
  const box = (await page.locator('#main-canvas').boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** A 1 m square at the origin, selected, as one recorded update (its id clear of the id counter). */
const addSquare = (page: Page) =>
  page.evaluate(() => {
    const editor = window.__vandrel!.editor;
    editor.updateProject((draft) => {
      draft.regions.push({
        id: 'r900',
        name: 'Square',
        materialId: 'wood',
        layerId: 'layer-1',
        vertices: [
          { x: 0, y: 0 },
          { x: 1000, y: 0 },
          { x: 1000, y: 1000 },
          { x: 0, y: 1000 },
        ],
      });
    });
    editor.selectRegion('r900');
  });

describe('wheel and panning', () => {
  test('the wheel zooms by 1.1 and 1/1.1 about the cursor', async () => {
    const page = await openEditor();
    const at = { x: 300, y: 250 };
    await page.mouse.move(at.x, at.y);
    const before = await worldAt(page, at.x, at.y);
    await page.mouse.wheel(0, -100);
    await expect.poll(async () => (await view(page)).zoom).toBeCloseTo(1.1, 9);
    const zoomedIn = await worldAt(page, at.x, at.y);
    expect(zoomedIn.x).toBeCloseTo(before.x, 6);
    expect(zoomedIn.y).toBeCloseTo(before.y, 6);
    await page.mouse.wheel(0, 100);
    await expect.poll(async () => (await view(page)).zoom).toBeCloseTo(1, 9);
    const back = await worldAt(page, at.x, at.y);
    expect(back.x).toBeCloseTo(before.x, 6);
    // The page itself did not scroll.
    expect(await page.evaluate(() => window.scrollY)).toBe(0);
    await page.close();
  });

  test('the middle button and Space with the left button pan with the pointer', async () => {
    const page = await openEditor();
    const c = await canvasCentre(page);
    await page.mouse.move(c.x, c.y);
    await page.mouse.down({ button: 'middle' });
    await page.mouse.move(c.x + 40, c.y + 30);
    await page.mouse.up({ button: 'middle' });
    expect(await view(page)).toEqual({ zoom: 1, offsetX: -40, offsetY: 30 });

    await page.keyboard.down('Space');
    await page.mouse.down();
    await page.mouse.move(c.x + 10, c.y + 30);
    await page.mouse.up();
    await page.keyboard.up('Space');
    expect(await view(page)).toEqual({ zoom: 1, offsetX: -10, offsetY: 30 });
    // Without Space the left button reaches the tool again, not the pan.
    await page.mouse.down();
    await page.mouse.move(c.x + 100, c.y);
    await page.mouse.up();
    expect((await view(page)).offsetX).toBe(-10);
    await page.close();
  });

  test.each([
    { gap: 399, fits: true },
    { gap: 400, fits: false },
  ])('two middle presses $gap ms apart fit the regions: $fits', async ({ gap, fits }) => {
    const page = await openEditor(async (p) => {
      await p.clock.install({ time: new Date('2026-03-01T10:00:00Z') });
    });
    await page.clock.pauseAt(new Date('2026-03-01T10:00:05Z'));
    await addSquare(page);
    const c = await canvasCentre(page);
    await page.mouse.move(c.x, c.y);
    await page.mouse.down({ button: 'middle' });
    await page.mouse.up({ button: 'middle' });
    await page.clock.runFor(gap);
    await page.mouse.down({ button: 'middle' });
    await page.mouse.up({ button: 'middle' });
    const { width, height } = await page.evaluate(() => {
      const { viewport } = window.__vandrel!.editor;
      return { width: viewport.width, height: viewport.height };
    });
    const fitted = Math.min(width / 1200, height / 1200);
    expect(await view(page)).toEqual(fits ? { zoom: fitted, offsetX: 500, offsetY: 500 } : { zoom: 1, offsetX: 0, offsetY: 0 });
    await page.close();
  });

  test('a two-finger pinch zooms by the ratio of distances about the midpoint', async () => {
    const page = await openEditor();
    const cdp = await page.context().newCDPSession(page);
    const c = await canvasCentre(page);
    const mid = await worldAt(page, c.x, c.y);
    const fingers = (spread: number) => [
      { x: c.x - spread, y: c.y, id: 1 },
      { x: c.x + spread, y: c.y, id: 2 },
    ];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(50) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(100) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(150) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const { zoom } = await view(page);
    expect(zoom).toBeCloseTo(3, 6);
    const after = await worldAt(page, c.x, c.y);
    expect(after.x).toBeCloseTo(mid.x, 6);
    expect(after.y).toBeCloseTo(mid.y, 6);
    await page.close();
  });
});

describe('shortcuts', () => {
  /** Keys as the page's window saw them, with whether the editor suppressed the browser's action. */
  const recordKeys = (page: Page) =>
    page.evaluate(() => {
      (window as unknown as { seen: string[] }).seen = [];
      window.addEventListener('keydown', (e) => {
        if (e.key === 'Control' || e.key === 'Shift') return;
        (window as unknown as { seen: string[] }).seen.push(`${e.key}${e.defaultPrevented ? '!' : ''}`);
      });
    });
  const seenKeys = (page: Page) => page.evaluate(() => (window as unknown as { seen: string[] }).seen);
  const regionName = (page: Page) => page.evaluate(() => window.__vandrel!.editor.project.regions[0]?.name);
  const rename = (page: Page, name: string) =>
    page.evaluate((n) => window.__vandrel!.editor.updateProject((d) => void (d.regions[0].name = n)), name);

  test('Ctrl+Z undoes; Ctrl+Shift+Z redoes whether the key reads "z" or "Z"', async () => {
    const page = await openEditor();
    await addSquare(page);
    await rename(page, 'Frame');
    await recordKeys(page);
    await page.keyboard.press('Control+z');
    expect(await regionName(page)).toBe('Square');
    await page.keyboard.press('Control+Shift+z');
    expect(await regionName(page)).toBe('Frame');
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+Shift+Z');
    expect(await regionName(page)).toBe('Frame');
    expect(await seenKeys(page)).toEqual(['z!', 'z!', 'z!', 'Z!']);
    await page.close();
  });

  test('Ctrl+C, Ctrl+V and Ctrl+D copy, paste and duplicate at +20 mm steps', async () => {
    const page = await openEditor();
    await addSquare(page);
    await recordKeys(page);
    await page.keyboard.press('Control+c');
    await page.keyboard.press('Control+v');
    await page.keyboard.press('Control+v');
    await page.keyboard.press('Control+d');
    const regions = await page.evaluate(() =>
      window.__vandrel!.editor.project.regions.map((r) => `${r.name}@${r.vertices[0].x},${r.vertices[0].y}`),
    );
    expect(regions).toEqual(['Square@0,0', 'Square (copy)@20,20', 'Square (copy)@40,40', 'Square (copy)@20,20']);
    expect(await seenKeys(page)).toEqual(['c!', 'v!', 'v!', 'd!']);
    await page.close();
  });

  test('no shortcut acts in a text field', async () => {
    const page = await openEditor();
    await addSquare(page);
    await rename(page, 'Frame');
    await page.evaluate(() => {
      const input = document.createElement('input');
      input.id = 'probe-field';
      document.body.append(input);
    });
    await page.focus('#probe-field');
    await page.keyboard.type('p v');
    await page.keyboard.press('Backspace');
    expect(await page.inputValue('#probe-field')).toBe('p ');
    // The field's own undo brings the letter back; the project's undo stays untouched.
    await page.keyboard.press('Control+z');
    const state = await page.evaluate(() => {
      const editor = window.__vandrel!.editor;
      return { tool: editor.toolManager.active, regions: editor.project.regions.length, name: editor.project.regions[0].name };
    });
    expect(state).toEqual({ tool: 'select', regions: 1, name: 'Frame' });
    expect(await page.inputValue('#probe-field')).toBe('p v');
    await page.close();
  });

  test('no shortcut acts outside Geometry, Calculate and Mesh, while the middle button still pans', async () => {
    const page = await openEditor();
    await addSquare(page);
    await rename(page, 'Frame');
    for (const tab of ['materials', 'boundary', 'results']) {
      await page.click(`.tab[data-tab="${tab}"]`);
      expect(await page.evaluate(() => window.__vandrel!.editor.activeTab)).toBe(tab);
      await page.keyboard.press('Control+z');
      await page.keyboard.press('d');
      expect(await regionName(page)).toBe('Frame');
      expect(await page.evaluate(() => window.__vandrel!.editor.showDimensions)).toBe(false);
    }
    const c = await canvasCentre(page);
    await page.mouse.move(c.x, c.y);
    await page.mouse.down({ button: 'middle' });
    await page.mouse.move(c.x + 25, c.y);
    await page.mouse.up({ button: 'middle' });
    expect((await view(page)).offsetX).toBe(-25);
    for (const tab of ['mesh', 'calculate', 'geometry']) {
      await page.click(`.tab[data-tab="${tab}"]`);
      await page.keyboard.press('d');
    }
    expect(await page.evaluate(() => window.__vandrel!.editor.showDimensions)).toBe(true);
    await page.close();
  });

  test('the context menu over the canvas is suppressed', async () => {
    const page = await openEditor();
    const c = await canvasCentre(page);
    const prevented = await page.evaluate(
      ([x, y]) => {
        const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: x, clientY: y });
        document.getElementById('main-canvas')!.dispatchEvent(event);
        return event.defaultPrevented;
      },
      [c.x, c.y],
    );
    expect(prevented).toBe(true);
    await page.close();
  });
});
