// The THERM XML, DXF and DWG entries of the File menu in real Chromium, through the menus and the
// file chooser: imports (as the project, appended, as a group), the refusals of bad files, and
// the exports read back in Node. An imported example is calculated and photographed.
import { mkdir, readFile } from 'node:fs/promises';
import { resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { parseDxf } from '../../frontend/dxf/parse-dxf';
import { dxfText, line, square } from '../../frontend/dxf/testing/dxf-text';
import { AUTOSAVE_KEY } from '../../frontend/model/autosave';
import type { Point2D } from '../../frontend/model/types';
import { parseThmx } from '../../frontend/thmx/parse-thmx';
import { malformedThmxCases } from '../../frontend/thmx/testing/malformed-thmx';
import { nodeXmlParser } from '../../frontend/thmx/testing/node-xml';
import { calculateWith } from './calc-support';
import { drawnFrames, startBrowser, type BrowserSession } from './harness';
import { answerDialogs, clickMenu, openPage, projectWithRegions, storedItem, whenStarted, type OpenedPage } from './shell-support';

const FILE = 1;
const SHOTS = '/tmp/formatsui-shots';
const EXAMPLES = resolve(import.meta.dirname, '../../examples');
const SPLINE = [[0, 'SPLINE'], [8, '0'], [10, 0], [20, 0]] as const;

let session: BrowserSession;
beforeAll(async () => {
  [session] = await Promise.all([startBrowser(['--enable-unsafe-webgpu']), mkdir(SHOTS, { recursive: true })]);
});
afterAll(async () => session?.close());

async function open(): Promise<OpenedPage> {
  const opened = await openPage(session.browser, session.baseUrl, { acceptDownloads: true });
  answerDialogs(opened);
  await whenStarted(opened.page);
  return opened;
}

/** Chooses a menu entry and gives its file chooser one file, as a user would. */
async function importFile(page: Page, entry: string, name: string, content: string | Buffer): Promise<void> {
  const chooser = page.waitForEvent('filechooser');
  await clickMenu(page, FILE, entry);
  await (await chooser).setFiles({ name, mimeType: 'application/octet-stream', buffer: Buffer.isBuffer(content) ? content : Buffer.from(content) });
}

/** The text of the download that a File-menu entry starts. */
async function exported(page: Page, entry: string): Promise<{ name: string; text: string }> {
  const download = page.waitForEvent('download');
  await clickMenu(page, FILE, entry);
  const file = await download;
  return { name: file.suggestedFilename(), text: await readFile((await file.path())!, 'utf8') };
}

const statusText = (page: Page): Promise<string> => page.locator('#status-message').innerText();

const outlines = (page: Page): Promise<Point2D[][]> =>
  page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.vertices.map(({ x, y }) => ({ x, y }))));

function expectSameOutlines(actual: readonly (readonly Point2D[])[], expected: readonly (readonly Point2D[])[], tolerance: number): void {
  expect(actual.map((o) => o.length)).toEqual(expected.map((o) => o.length));
  actual.forEach((outline, i) =>
    outline.forEach((p, k) => {
      expect(Math.abs(p.x - expected[i][k].x)).toBeLessThanOrEqual(tolerance);
      expect(Math.abs(p.y - expected[i][k].y)).toBeLessThanOrEqual(tolerance);
    }),
  );
}

/** How much of the canvas the regions' box fills in its tighter direction, and whether every vertex is on it. */
const viewFit = (page: Page) =>
  page.evaluate(() => {
    const { viewport, project } = window.__vandrel!.editor;
    const points = project.regions.flatMap((r) => r.vertices.map((v) => viewport.worldToScreen(v.x, v.y)));
    const xs = points.map((p) => p.x);
    const ys = points.map((p) => p.y);
    const fill = Math.max((Math.max(...xs) - Math.min(...xs)) / viewport.width, (Math.max(...ys) - Math.min(...ys)) / viewport.height);
    const onCanvas = points.every((p) => p.x >= 0 && p.x <= viewport.width && p.y >= 0 && p.y <= viewport.height);
    return { fill, onCanvas };
  });

describe('Import THMX', () => {
  test('an example through the chooser replaces the project, fills the view; both exports read back in Node; calculated', async () => {
    const { page, context } = await open();
    await page.evaluate((p) => {
      const editor = window.__vandrel!.editor;
      editor.replaceProject(p);
      editor.viewport.zoom = 0.2;
    }, projectWithRegions('Mine'));
    await importFile(page, '#btn-import-thmx', 'sample-sill_CMA.thmx', await readFile(resolve(EXAMPLES, 'sample-sill_CMA.thmx')));
    await expect.poll(() => page.evaluate(() => window.__vandrel!.editor.project.regions.length)).toBeGreaterThan(5);
    const count = await page.evaluate(() => window.__vandrel!.editor.project.regions.length);
    // The example is read completely, so the status line is the replacement's own.
    expect(await statusText(page)).toBe(`Regions: ${count}`);
    const fit = await viewFit(page);
    expect(fit.onCanvas).toBe(true);
    expect(fit.fill).toBeCloseTo(1 / 1.2, 2);
    // Away from the File menu, so that it folds before the picture.
    await page.mouse.move(600, 700);
    await drawnFrames(page);
    await page.screenshot({ path: `${SHOTS}/imported-sill-geometry.png` });

    const model = await outlines(page);
    const thmx = await exported(page, '#btn-export-thmx');
    expect(thmx.name).toBe('model.thmx');
    expectSameOutlines(parseThmx(thmx.text, nodeXmlParser).regions.map((r) => r.vertices), model, 0.005);
    const dxf = await exported(page, '#btn-export-dxf');
    expect(dxf.name).toBe('vandrel_export.dxf');
    const readBack = parseDxf(dxf.text);
    // Only the region labels (TEXT) are not read back.
    expect(Object.keys(readBack.skipped)).toEqual(['TEXT']);
    expectSameOutlines(readBack.regions.map((r) => r.vertices), model, 1e-6);

    expect(await calculateWith(page, 'cholesky')).toMatch(/^✓/);
    const u = await page.evaluate(() => window.__vandrel!.editor.results!.u_factor);
    expect(Number.isFinite(u) && u > 0).toBe(true);
    await page.click('.tab-bar .tab[data-tab="results"]');
    await drawnFrames(page);
    await page.screenshot({ path: `${SHOTS}/imported-sill-results.png` });
    await context.close();
  });
});

describe('Import DXF and Import as Group', () => {
  test('a DXF is appended on the active layer with what was skipped named; a .thmx and a .dxf go in as groups', async () => {
    const { page, context } = await open();
    await page.evaluate((p) => window.__vandrel!.editor.replaceProject(p), projectWithRegions('Here'));
    await importFile(page, '#btn-import-dxf', 'plan.dxf', dxfText(square(30, 0), SPLINE, line(0, 0, 9, 9)));
    await expect.poll(() => statusText(page)).toBe('Imported 1 regions, 1 lines from DXF — skipped: 1 × SPLINE');
    const appended = await page.evaluate(() => {
      const p = window.__vandrel!.editor.project;
      const last = p.regions.at(-1)!;
      return { count: p.regions.length, onActive: last.layerId === p.activeLayerId, ownMaterial: p.materials.some((m) => m.id === last.materialId) };
    });
    expect(appended).toEqual({ count: 2, onActive: true, ownMaterial: true });

    const groups = () =>
      page.evaluate(() => {
        const p = window.__vandrel!.editor.project;
        return p.groups.map((g) => {
          const xs = p.regions.filter((r) => g.regionIds.includes(r.id)).flatMap((r) => r.vertices.map((v) => v.x));
          return { name: g.name, regions: g.regionIds.length, bcs: g.bcIds.length, left: Math.min(...xs), right: Math.max(...xs) };
        });
      });
    await importFile(page, '#btn-import-group', 'Divider_CMA.thmx', await readFile(resolve(EXAMPLES, 'Divider_CMA.thmx')));
    await expect.poll(() => statusText(page)).toMatch(/^Imported \d+ regions, \d+ BCs as group$/);
    const [divider] = await groups();
    // The model's right edge is the 50 mm square's.
    expect(divider).toMatchObject({ name: 'Divider_CMA', left: 100 });
    expect(divider.regions).toBeGreaterThan(5);

    await importFile(page, '#btn-import-group', 'frame.dxf', dxfText(SPLINE, square(20, -500)));
    await expect.poll(() => statusText(page)).toBe('Imported 1 regions as group from DXF — skipped: 1 × SPLINE');
    expect((await groups())[1]).toEqual({ name: 'frame', regions: 1, bcs: 0, left: divider.right + 50, right: divider.right + 70 });
    await clickMenu(page, 3, '#btn-zoom-fit');
    await page.mouse.move(600, 700);
    await drawnFrames(page);
    await page.screenshot({ path: `${SHOTS}/group-imports.png` });
    await context.close();
  });
});

describe('bad files through the menus', () => {
  const truncated = malformedThmxCases.find(([name]) => name === 'truncated XML')![1];
  const bomb = malformedThmxCases.find(([name]) => name === 'entity bomb')![1];
  const cases: readonly [string, string, string, { alert: RegExp } | { status: string }][] = [
    ['#btn-import-thmx', 'cut.thmx', truncated, { alert: /^Not a THERM XML file: the text is not well-formed XML/ }],
    ['#btn-import-thmx', 'wrong.thmx', '<?xml version="1.0"?><project><Polygon/></project>', { alert: /^Not a THERM XML file: the root element is <project>, not <THERM-XML>$/ }],
    ['#btn-import-thmx', 'bomb.thmx', bomb, { alert: /^Not a THERM XML file: / }],
    ['#btn-import-thmx', 'empty.thmx', '<THERM-XML><Units>SI</Units></THERM-XML>', { alert: /^The THERM XML file holds no polygon that could be read$/ }],
    ['#btn-import-dxf', 'spline.dxf', dxfText(SPLINE), { status: 'Imported 0 regions, 0 lines from DXF — skipped: 1 × SPLINE' }],
    ['#btn-import-dxf', 'empty.dxf', ' ', { alert: /^Not a readable DXF file: the file is empty$/ }],
    ['#btn-import-group', 'wrong.xml', '<?xml version="1.0"?><project/>', { alert: /^Import failed: Not a THERM XML file: the root element is <project>/ }],
  ];

  test('each is refused with the reader\'s message or read with a skipped count; the project and its autosave stay; DWG is refused', async () => {
    const opened = await open();
    const { page, context } = opened;
    await page.evaluate((p) => {
      const editor = window.__vandrel!.editor;
      editor.replaceProject(p);
      editor.notifyChange();
    }, projectWithRegions('Keep'));
    await expect.poll(() => storedItem(page, AUTOSAVE_KEY)).not.toBeNull();
    const autosave = await storedItem(page, AUTOSAVE_KEY);
    await page.evaluate(() => {
      const w = window as unknown as { kept: unknown; changes: number };
      w.kept = window.__vandrel!.editor.project;
      w.changes = 0;
      window.__vandrel!.editor.onChange(() => w.changes++);
    });
    const unchanged = () =>
      page.evaluate(() => {
        const w = window as unknown as { kept: unknown; changes: number };
        return { same: window.__vandrel!.editor.project === w.kept, changes: w.changes };
      });

    for (const [entry, name, text, expected] of cases) {
      const before = opened.dialogs.length;
      await page.evaluate(() => (document.getElementById('status-message')!.textContent = 'before'));
      await importFile(page, entry, name, text);
      if ('alert' in expected) {
        await expect.poll(() => opened.dialogs.length, { message: name }).toBe(before + 1);
        expect(opened.dialogs.at(-1)!.message, name).toMatch(expected.alert);
        expect(await statusText(page), name).toBe('before');
      } else {
        await expect.poll(() => statusText(page), { message: name }).toBe(expected.status);
        expect(opened.dialogs.length, name).toBe(before);
      }
      expect(await unchanged(), name).toEqual({ same: true, changes: 0 });
    }

    await clickMenu(page, FILE, '#btn-import-dwg');
    await expect.poll(() => opened.dialogs.at(-1)?.message).toBe('DWG import requires the desktop app (WebKitGTK). Use DXF import instead.');
    // A page timer longer than the autosave's delay, set after the refusal, fires after any
    // autosave the refusal might have scheduled: nothing was.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 700)));
    expect(await storedItem(page, AUTOSAVE_KEY)).toBe(autosave);
    expect(await unchanged()).toEqual({ same: true, changes: 0 });

    // A model with a region is taken, and what its reader could not use follows the region count.
    const damaged = malformedThmxCases.find(([name]) => name === 'missing attributes')![1];
    await importFile(page, '#btn-import-thmx', 'damaged.thmx', damaged);
    await expect.poll(() => statusText(page)).toBe('Regions: 1 — skipped: 1 × material, 1 × boundary segment');
    await context.close();
  });
});
