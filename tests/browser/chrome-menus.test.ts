// The menus in real Chromium, on the built page: relabelling, the whole-project
// replacements, examples, the geometry check, Import as Group, the dialogs,
// example 1 calculated and exported as PNG, and example 3's CSV.
import { readFile } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { formatProjectFile, writeProjectFile } from '../../frontend/model/project-file-writer';
import type { Point2D } from '../../frontend/model/types';
import { calculateWith } from './calc-support';
import { drawnFrames, startBrowser, type BrowserSession } from './harness';
import { answerDialogs, clickMenu, openPage, projectWithRegions, whenStarted, type OpenedPage } from './shell-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser(['--enable-unsafe-webgpu']);
});
afterAll(async () => session?.close());

const open = async (accept: () => boolean = () => true): Promise<OpenedPage> => {
  const opened = await openPage(session.browser, session.baseUrl, { acceptDownloads: true });
  answerDialogs(opened, accept);
  await whenStarted(opened.page);
  return opened;
};

const FILE = 1;
const EDIT = 2;
const INFO = 4;

async function clickExample(page: Page, label: string): Promise<void> {
  await page.hover('.menu-bar > .menu-dropdown:nth-of-type(1) > .menu-trigger');
  await page.hover('#btn-examples-menu');
  await page.click(`.example-file-btn:text-is("${label}")`);
}

/** A fresh page with the example opened from the menu and calculated with Cholesky. */
async function calculatedExample(label: string): Promise<OpenedPage> {
  const opened = await open();
  await clickExample(opened.page, label);
  await expect.poll(() => opened.page.locator('#status-message').innerText()).toBe(`Loaded "${label.replace(/^\d+\.\s*/, '')}"`);
  expect(await calculateWith(opened.page, 'cholesky')).toMatch(/^✓/);
  return opened;
}

/** Two overlapping regions A and B with stale results, preview mesh, group results and undo entries. */
async function staleState(page: Page): Promise<void> {
  const project = projectWithRegions('A', 'B');
  project.regions[1].vertices.forEach((v) => (v.x -= 60));
  await page.evaluate((p) => {
    const editor = window.__vandrel!.editor;
    editor.replaceProject(p);
    editor.updateProject((draft) => {
      draft.grid.size = 7;
    });
    editor.previewMesh = { nodes: [], triangles: [], triMinAngles: [] };
    const results = {
      temperatures: [],
      heat_fluxes: [],
      u_factor: 1,
      min_temp: 0,
      max_temp: 20,
      total_heat_flow: 1,
      mesh: { nodes: [], triangles: [] },
      frsi: null,
      frsi_point: null,
      min_interior_surface_temp: null,
      psi_value: null,
    };
    editor.groupResults = { 'grp-1': results };
    editor.results = results;
  }, project);
}

const editorState = (page: Page) =>
  page.evaluate(() => {
    const editor = window.__vandrel!.editor;
    return {
      regions: editor.project.regions.map((r) => r.name),
      results: editor.results,
      previewMesh: editor.previewMesh,
      groupResults: Object.keys(editor.groupResults),
      overlaps: editor.overlaps.length,
      grid: (document.getElementById('geo-grid-size') as HTMLInputElement).value,
    };
  });

describe('menu labels', () => {
  test('PL gives "Cofnij" with "Ctrl+Z"; the examples stay English', async () => {
    const { page, context } = await open();
    await page.click('.lang-btn[data-lang="pl"]');
    expect(await page.locator('#btn-undo').textContent()).toBe('Cofnij Ctrl+Z');
    expect(await page.locator('#btn-undo .shortcut').textContent()).toBe('Ctrl+Z');
    expect(await page.locator('.example-file-btn').first().textContent()).toBe('1. Insulated Wall Section');
    expect(await page.locator('.tool-strip-btn[data-tool="select"] .tool-label').textContent()).not.toBe('Select');
    await context.close();
  });
});

describe('whole-project replacements', () => {
  test('New and an example drop results, preview mesh, group results and undo; overlaps and inputs follow', async () => {
    const { page, context } = await open();
    await staleState(page);
    expect((await editorState(page)).overlaps).toBe(1);
    await clickExample(page, '2. Window Frame');
    await expect.poll(() => page.locator('#status-message').innerText()).toBe('Loaded "Window Frame"');
    expect(await editorState(page)).toEqual({
      regions: ['PVC Frame Base', 'PVC Frame Exterior Lip', 'Outer Glass Pane', 'Aluminum Spacer Bar', 'Air Gap', 'Inner Glass Pane', 'PVC Frame Interior'],
      results: null,
      previewMesh: null,
      groupResults: [],
      overlaps: 0,
      grid: '2',
    });
    expect(await page.locator('#status-overlap').isVisible()).toBe(false);
    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect((await editorState(page)).regions).toHaveLength(7);

    await staleState(page);
    await clickMenu(page, FILE, '#btn-new');
    await expect.poll(() => page.locator('#status-message').innerText()).toBe('New project');
    expect(await editorState(page)).toMatchObject({ regions: [], results: null, previewMesh: null, groupResults: [], overlaps: 0, grid: '5' });
    await context.close();
  });

  test('an example with the confirmation dismissed changes nothing; a missing one alerts', async () => {
    const opened = await open(() => false);
    const { page, context } = opened;
    await staleState(page);
    const before = await editorState(page);
    await clickExample(page, '3. Balcony Thermal Bridge');
    await expect.poll(() => opened.dialogs.map((d) => d.message)).toEqual(['Discard current project?']);
    expect(await editorState(page)).toEqual(before);

    await page.evaluate(() => window.__vandrel!.editor.replaceProject(window.__vandrel!.editor.project.regions.length ? ({ ...window.__vandrel!.editor.project, regions: [] }) : window.__vandrel!.editor.project));
    await page.$eval('.example-file-btn', (e) => ((e as HTMLElement).dataset.file = 'examples/no-such-example.vandra.json'));
    await clickExample(page, '1. Insulated Wall Section');
    await expect.poll(() => opened.dialogs.at(-1)?.message).toBe('Failed to load example: File not found');
    await context.close();
  });
});

describe('a file with a coordinate that is not a number', () => {
  // 1e400 is too large for a double: the reader takes it as null, and the file still opens. r3 has
  // no vertex that is a number, r4 two, inside r2, and r5 one, inside r1: none is drawn. They come
  // before r2, so a selection that took one along would hold it first, and Delete would remove it
  // instead.
  const UNTIDY =
    '{"regions":[{"id":"r1","material":"concrete","polygon":[[0,0],[1e400,0],[100,100],[0,100]]},' +
    '{"id":"r3","material":"concrete","polygon":[[null,null],[1e400,1e400],[null,null],[null,null]]},' +
    '{"id":"r4","material":"concrete","polygon":[[null,null],[150,20],[null,null],[150,80]]},' +
    '{"id":"r5","material":"concrete","polygon":[[null,null],[null,null],[20,60],[null,null]]},' +
    '{"id":"r2","material":"concrete","polygon":[[100,0],[200,0],[200,100],[100,100]]}],' +
    '"boundaryConditions":[{"type":"convective","temperature":0,"h":25,"tag":"exterior","edges":[["r1",3]]},' +
    '{"type":"convective","temperature":20,"h":7.69,"tag":"interior","edges":[["r2",1]]}]}';

  /** File ▸ Open with the file picked, up to the opened project's status. */
  async function openUntidy(page: Page): Promise<void> {
    const chooser = page.waitForEvent('filechooser');
    await clickMenu(page, FILE, '#btn-load');
    await (await chooser).setFiles({ name: 'untidy.vandra.json', mimeType: 'application/json', buffer: Buffer.from(UNTIDY) });
    await expect.poll(() => page.locator('#status-message').innerText()).toBe('Regions: 5');
  }

  const BLANK = [[null, null], [null, null], [null, null], [null, null]];
  const TWO_POINTS = [[null, null], [150, 20], [null, null], [150, 80]];
  const LONE_POINT = [[null, null], [null, null], [20, 60], [null, null]];

  async function saved(page: Page): Promise<Record<string, unknown>> {
    const download = page.waitForEvent('download');
    await clickMenu(page, FILE, '#btn-save');
    return JSON.parse(await readFile((await (await download).path())!, 'utf8')) as Record<string, unknown>;
  }

  const polygons = (file: Record<string, unknown>) => (file.regions as { polygon: unknown }[]).map((r) => r.polygon);

  test('replaces the calculated wall whole; Calculate refuses with ⚠, Save writes no old results, Restore completes', async () => {
    const opened = await calculatedExample('1. Insulated Wall Section');
    const { page, context } = opened;
    const pageErrors: string[] = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));

    await openUntidy(page);
    expect(await editorState(page)).toMatchObject({ results: null, previewMesh: null, groupResults: [], overlaps: 0 });
    expect(await page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.id))).toEqual(['r1', 'r3', 'r4', 'r5', 'r2']);
    expect(await page.locator('#val-u-factor').textContent()).toBe('—');

    expect(await calculateWith(page, 'cholesky')).toBe('⚠ Solver error: regions[0].vertices[1].x: expected a number');
    expect(await page.locator('.calc-run-btn').isEnabled()).toBe(true);
    expect(await page.evaluate(() => window.__vandrel!.editor.results)).toBeNull();

    const file = await saved(page);
    expect(polygons(file)).toEqual([
      [[0, 0], [null, 0], [100, 100], [0, 100]],
      BLANK,
      TWO_POINTS,
      LONE_POINT,
      [[100, 0], [200, 0], [200, 100], [100, 100]],
    ]);
    expect(file).not.toHaveProperty('results');

    // The page's unload autosave holds the opened project; the next start offers it.
    await page.reload();
    await whenStarted(page);
    await page.click('.recovery-restore');
    await expect.poll(() => page.locator('#status-message').innerText()).toBe('Restored from autosave');
    expect(await page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.vertices[1].x))).toEqual([null, null, 150, null, 200]);
    expect(pageErrors).toEqual([]);
    expect(opened.dialogs).toEqual([]);
    await context.close();
  });

  test('r1 clicked with the Select tool shows the coordinate empty and the area "–"; Export DXF and THERM XML refuse and download nothing', async () => {
    const opened = await open();
    const { page, context } = opened;
    const pageErrors: string[] = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    const downloads: string[] = [];
    page.on('download', (download) => downloads.push(download.suggestedFilename()));
    await openUntidy(page);

    // Inside r1's outline without the unknown vertex, (0,0), (100,100), (0,100), and off its edges.
    const canvas = (await page.locator('#main-canvas').boundingBox())!;
    const inside = await page.evaluate(() => window.__vandrel!.editor.viewport.worldToScreen(25, 75));
    // The File menu lies over that point, open until the pointer leaves it.
    await page.mouse.move(canvas.x + canvas.width - 10, canvas.y + canvas.height / 2, { steps: 5 });
    await expect.poll(() => page.locator('#btn-load').isVisible()).toBe(false);
    await page.mouse.click(canvas.x + inside.x, canvas.y + inside.y);
    const panel = page.locator('.properties-panel');
    await expect.poll(() => panel.locator('.prop-coords').innerText()).toBe('0: (0.0, 0.0)\n1: (, 0.0)\n2: (100.0, 100.0)\n3: (0.0, 100.0)');
    const rows = () => panel.locator('.prop-row:has(> span.prop-value)').evaluateAll((els) => els.map((e) => [...e.children].map((c) => c.textContent)));
    expect(await rows()).toEqual([['Vertices', '4'], ['Area', '–']]);
    await panel.screenshot({ path: '/tmp/chrome-shots/untidy-properties-en.png' });

    await clickMenu(page, FILE, '#btn-export-dxf');
    await expect.poll(() => page.locator('#status-message').innerText()).toBe('⚠ A vertex of region r1 is not a number; nothing was exported.');

    await page.click('.lang-btn[data-lang="pl"]');
    await expect.poll(rows).toEqual([['Wierzchołki', '4'], ['Powierzchnia', '–']]);
    await panel.screenshot({ path: '/tmp/chrome-shots/untidy-properties-pl.png' });
    await clickMenu(page, FILE, '#btn-export-thmx');
    await expect.poll(() => page.locator('#status-message').innerText()).toBe('⚠ Wierzchołek regionu r1 nie jest liczbą; nic nie wyeksportowano.');

    expect(downloads).toEqual([]);
    expect(pageErrors).toEqual([]);
    expect(opened.dialogs).toEqual([]);
    await context.close();
  });

  test('boxes of both directions and Union take only what is drawn, never r3, r4 or r5; Delete removes the boxed r2, and the hidden ones are saved as they were', async () => {
    const opened = await open();
    const { page, context } = opened;
    const pageErrors: string[] = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await openUntidy(page);
    const canvas = (await page.locator('#main-canvas').boundingBox())!;
    await page.mouse.move(canvas.x + canvas.width - 10, canvas.y + canvas.height / 2, { steps: 5 });
    await expect.poll(() => page.locator('#btn-load').isVisible()).toBe(false);

    /** A left-button drag from one model point to another, Shift held when `shift`. */
    const drag = async (from: Point2D, to: Point2D, shift = false): Promise<void> => {
      const [a, b] = await page.evaluate((ends) => ends.map((p) => window.__vandrel!.editor.viewport.worldToScreen(p.x, p.y)), [from, to]);
      if (shift) await page.keyboard.down('Shift');
      await page.mouse.move(canvas.x + a.x, canvas.y + a.y);
      await page.mouse.down();
      await page.mouse.move(canvas.x + b.x, canvas.y + b.y, { steps: 5 });
      await page.mouse.up();
      if (shift) await page.keyboard.up('Shift');
    };
    const selected = () => page.evaluate(() => [...window.__vandrel!.editor.selection.getSelectedRegionIds()]);
    const ids = () => page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.id));

    // Around r2 and r4's two points, from below r1's outline: r1's vertex (100, 100) is in the box,
    // its (0, 0) is not.
    await drag({ x: 95, y: -4 }, { x: 205, y: 104 });
    await expect.poll(selected).toEqual(['r2']);
    await page.locator('#main-canvas').screenshot({ path: '/tmp/chrome-shots/untidy-box-selection.png' });
    await page.keyboard.press('Delete');
    await expect.poll(ids).toEqual(['r1', 'r3', 'r4', 'r5']);
    await expect.poll(() => page.locator('#status-message').innerText()).toBe('Regions: 4');

    // Over the canvas r2 left empty, around r4's points, then with Shift around r1 and r5's point: a
    // first box that took r3 or r4 would leave it selected beside r1, a second that took r5 add it.
    await drag({ x: 120, y: 10 }, { x: 180, y: 90 });
    await drag({ x: -8, y: -4 }, { x: 104, y: 104 }, true);
    await expect.poll(selected).toEqual(['r1']);
    // Right to left over r4's points, Shift held, adds nothing. Union then finds no partner for r1:
    // r5's lone point inside it would have been taken, and the union refused for its null vertices.
    await drag({ x: 180, y: 90 }, { x: 120, y: 10 }, true);
    await page.click('.tool-strip-btn[data-tool="union"]');
    await expect.poll(() => opened.dialogs.map((d) => d.message)).toEqual([
      'No overlapping region found. Draw regions that overlap, then use boolean operations.',
    ]);
    expect(await selected()).toEqual(['r1']);

    expect(polygons(await saved(page))).toEqual([[[0, 0], [null, 0], [100, 100], [0, 100]], BLANK, TWO_POINTS, LONE_POINT]);
    expect(pageErrors).toEqual([]);
    await context.close();
  });
});

describe('examples and formats', () => {
  test('every example entry loads its model under its label', async () => {
    const { page, context } = await open();
    const labels = await page.$$eval('.example-file-btn', (els) => els.map((e) => e.textContent!));
    expect(labels).toHaveLength(9);
    for (const label of labels) {
      await clickExample(page, label);
      await expect.poll(() => page.locator('#status-message').innerText()).toMatch(new RegExp(`^Loaded "${label.replace(/^\d+\.\s*/, '').replace(/[()]/g, '\\$&')}"`));
      expect(await page.evaluate(() => window.__vandrel!.editor.project.regions.length)).toBeGreaterThan(0);
    }
    await context.close();
  });

  test('Import THMX replaces the project and its results; Import DXF appends on the active layer; Export THMX downloads', async () => {
    const opened = await open();
    const { page, context } = opened;
    await staleState(page);
    const thmx = await readFile('examples/sample-sill_CMA.thmx');
    let chooser = page.waitForEvent('filechooser');
    await clickMenu(page, FILE, '#btn-import-thmx');
    await (await chooser).setFiles({ name: 'sill.thmx', mimeType: 'application/xml', buffer: thmx });
    await expect.poll(() => page.evaluate(() => window.__vandrel!.editor.project.regions.length)).toBeGreaterThan(2);
    expect(await editorState(page)).toMatchObject({ results: null, previewMesh: null, groupResults: [] });
    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect((await editorState(page)).regions).not.toContain('A');

    const count = await page.evaluate(() => window.__vandrel!.editor.project.regions.length);
    const dxf = ['0', 'SECTION', '2', 'ENTITIES', '0', 'LWPOLYLINE', '8', '0', '90', '4', '70', '1', '10', '0', '20', '0', '10', '50', '20', '0', '10', '50', '20', '30', '10', '0', '20', '30', '0', 'LINE', '8', '0', '10', '0', '20', '0', '11', '9', '21', '9', '0', 'ENDSEC', '0', 'EOF'].join('\n');
    chooser = page.waitForEvent('filechooser');
    await clickMenu(page, FILE, '#btn-import-dxf');
    await (await chooser).setFiles({ name: 'plan.dxf', mimeType: 'application/dxf', buffer: Buffer.from(dxf) });
    await expect.poll(() => page.locator('#status-message').innerText()).toBe('Imported 1 regions, 1 lines from DXF');
    const added = await page.evaluate(() => {
      const p = window.__vandrel!.editor.project;
      return { count: p.regions.length, layer: p.regions.at(-1)!.layerId === p.activeLayerId };
    });
    expect(added).toEqual({ count: count + 1, layer: true });

    // DWG needs the desktop host: the refusal itself is the alert.
    await clickMenu(page, FILE, '#btn-import-dwg');
    await expect.poll(() => opened.dialogs.map((d) => d.message)).toEqual([
      'DWG import requires the desktop app (WebKitGTK). Use DXF import instead.',
    ]);

    const download = page.waitForEvent('download');
    await clickMenu(page, FILE, '#btn-export-thmx');
    expect((await download).suggestedFilename()).toBe('model.thmx');
    expect(await page.locator('#status-message').innerText()).toBe('Exported model.thmx');
    await context.close();
  });
});

describe('edit and view entries', () => {
  test('Delete Selected removes only the first selected region; Undo, Redo and Toggle Grid are recorded', async () => {
    const opened = await open();
    const { page, context } = opened;
    await page.evaluate((p) => {
      const editor = window.__vandrel!.editor;
      editor.replaceProject(p);
      editor.selectRegion('r2');
      editor.addToSelection('r3');
    }, projectWithRegions('A', 'B', 'C'));
    const names = () => page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.name));
    await clickMenu(page, EDIT, '#btn-delete');
    expect(await names()).toEqual(['A', 'C']);
    await clickMenu(page, EDIT, '#btn-undo');
    expect(await names()).toEqual(['A', 'B', 'C']);
    await clickMenu(page, EDIT, '#btn-redo');
    expect(await names()).toEqual(['A', 'C']);
    const grid = () => page.evaluate(() => window.__vandrel!.editor.project.grid.visible);
    await clickMenu(page, 3, '#btn-toggle-grid');
    expect(await grid()).toBe(false);
    await clickMenu(page, EDIT, '#btn-undo');
    expect([await grid(), await names()]).toEqual([true, ['A', 'C']]);
    await clickMenu(page, EDIT, '#btn-check-geometry');
    await expect.poll(() => opened.dialogs.map((d) => d.message)).toEqual(['✓ Geometry check passed — no overlapping regions found.']);
    expect(await page.locator('#status-message').innerText()).toBe('✓ No overlapping regions found');
    await context.close();
  });
});

describe('geometry check and group import', () => {
  test('Check Geometry lists "A ↔ B (… mm²)" and switches to Geometry', async () => {
    const opened = await open();
    const { page, context } = opened;
    const project = projectWithRegions('A', 'B');
    project.regions[1].vertices.forEach((v) => (v.x -= 60));
    await page.evaluate((p) => {
      window.__vandrel!.editor.replaceProject(p);
      window.__vandrel!.editor.overlaps = [];
    }, project);
    await page.click('.tab-bar .tab[data-tab="mesh"]');
    await clickMenu(page, EDIT, '#btn-check-geometry');
    await expect.poll(() => opened.dialogs.length).toBe(1);
    expect(opened.dialogs[0].message).toBe('⚠ 1 overlapping region pair(s) detected:\n\n  • A ↔ B (500.0 mm²)');
    expect(await page.locator('#status-message').innerText()).toBe('⚠ 1 overlapping region pair(s)');
    expect(await page.getAttribute('.tab-bar .tab.active', 'data-tab')).toBe('geometry');
    await context.close();
  });

  test('Import as Group places the file 50 mm right of the model and records one group', async () => {
    const { page, context } = await open();
    await page.evaluate((p) => window.__vandrel!.editor.replaceProject(p), projectWithRegions('Here'));
    const file = projectWithRegions('In 1', 'In 2');
    file.boundaryConditions = [
      { id: 'bc1', name: 'Ext', type: 'convective', temperature: 0, filmCoefficient: 25, emissivity: 0.9, tag: 'exterior', edges: [{ regionId: 'r2', edgeIndex: 1 }] },
    ];
    const chooser = page.waitForEvent('filechooser');
    await clickMenu(page, FILE, '#btn-import-group');
    await (await chooser).setFiles({ name: 'sill.vandra.json', mimeType: 'application/json', buffer: Buffer.from(formatProjectFile(writeProjectFile(file))) });
    await expect.poll(() => page.locator('#status-message').innerText()).toBe('Imported 2 regions, 1 BCs as group');
    const state = await page.evaluate(() => {
      const p = window.__vandrel!.editor.project;
      return { xs: p.regions.map((r) => Math.min(...r.vertices.map((v) => v.x))), groups: p.groups.map((g) => [g.name, g.regionIds.length, g.bcIds.length]) };
    });
    expect(state).toEqual({ xs: [0, 100, 200], groups: [['sill', 2, 1]] });
    await context.close();
  });
});

describe('dialogs', () => {
  test('About names the version and platform; Dependencies the built-in versions and licences', async () => {
    const { page, context } = await open();
    const pkg = JSON.parse(await readFile('package.json', 'utf8')) as { version: string; dependencies: Record<string, string> };
    await clickMenu(page, INFO, '#btn-about');
    expect(await page.locator('.about-version').innerText()).toBe(`Version ${pkg.version}`);
    expect(await page.locator('.about-section').innerText()).toContain('Browser');
    await page.screenshot({ path: '/tmp/chrome-shots/about.png' });
    await page.keyboard.press('Escape');
    await clickMenu(page, INFO, '#btn-dependencies');
    const rows = await page.$$eval('.dep-row', (els) =>
      els.map((e) => [e.querySelector('.dep-name')!.textContent, e.querySelector('.dep-version')!.textContent, e.querySelector('.dep-license')!.textContent]),
    );
    expect(rows).toHaveLength(12);
    expect(rows[0]).toEqual(['PixiJS', pkg.dependencies['pixi.js'], 'MIT']);
    expect(rows.find((r) => r[0] === 'CGAL')?.[2]).toBe('GPL-3.0-or-later');
    expect(rows.some((r) => r[2] === 'MIT / Apache-2.0' || r[1] === 'unknown')).toBe(false);
    await page.screenshot({ path: '/tmp/chrome-shots/dependencies.png' });
    await context.close();
  });
});

describe('example 3 calculated', () => {
  test('the CSV gives no temperature to the nodes no element uses and the solved one to every other', async () => {
    const { page, context } = await calculatedExample('3. Balcony Thermal Bridge');
    const solved = await page.evaluate(() => window.__vandrel!.editor.results!.temperatures);

    await page.click('.tab-bar .tab[data-tab="results"]');
    const download = page.waitForEvent('download');
    await page.click('.results-export-csv');
    const [nodeTable, elementTable] = (await readFile((await (await download).path())!, 'utf8')).split('\n\n');
    const nodes = nodeTable.split('\n').slice(1).map((line) => line.split(','));
    const used = new Set(elementTable.split('\n').slice(1).flatMap((line) => line.split(',').slice(1, 4)));
    expect(nodes.map(([index]) => index)).toEqual(solved.map((_, i) => String(i)));
    const unused = nodes.filter(([index]) => !used.has(index));
    // Refinement leaves vertices in the notches and gaps; without them this would show nothing.
    expect(unused.length).toBeGreaterThan(1000);
    expect(unused.every(([, , , temperature]) => temperature === '')).toBe(true);
    const inUse = nodes.filter(([index]) => used.has(index));
    // The boundary temperatures are 0 and 20 °C.
    expect(inUse.every(([index, , , text]) => text === String(solved[Number(index)]) && Number(text) > 0 && Number(text) < 20)).toBe(true);
    await context.close();
  });
});

describe('example 1 calculated', () => {
  test('3.356 W/m, the probe in the status bar, PNG export and every tab in both themes', async () => {
    const { page, context } = await calculatedExample('1. Insulated Wall Section');
    const flow = await page.evaluate(() => window.__vandrel!.editor.results!.total_heat_flow);
    expect(Math.abs(flow - 3.356) / 3.356).toBeLessThan(0.001);

    await page.click('.tab-bar .tab[data-tab="results"]');
    const canvas = (await page.locator('#main-canvas').boundingBox())!;
    await page.mouse.move(canvas.x + 5, canvas.y + 5);
    await page.mouse.move(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2, { steps: 3 });
    await expect.poll(() => page.locator('#status-coords').innerText()).toMatch(/ mm {2}T: -?\d+\.\d{2} °C$/);

    const download = page.waitForEvent('download');
    await clickMenu(page, FILE, '#btn-export');
    const file = await download;
    expect(file.suggestedFilename()).toBe('vandra_export.png');
    const png = await readFile((await file.path())!);
    const check = await page.evaluate(async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const ctx = c.getContext('2d')!;
      ctx.drawImage(image, 0, 0);
      const data = ctx.getImageData(0, 0, c.width, c.height).data;
      let transparent = 0;
      for (let i = 3; i < data.length; i += 4) if (data[i] !== 255) transparent++;
      const main = document.getElementById('main-canvas') as HTMLCanvasElement;
      // The middle of the insulation layer (x = 250 mm, y = 250 mm), in canvas pixels.
      const editor = window.__vandrel!.editor;
      const screen = editor.viewport.worldToScreen(250, 250);
      const scale = c.width / main.clientWidth;
      const at = (Math.round(screen.y * scale) * c.width + Math.round(screen.x * scale)) * 4;
      return { transparent, size: [c.width, c.height], mid: [data[at], data[at + 1], data[at + 2]] };
    }, png.toString('base64'));
    expect(check.transparent).toBe(0);
    // Inside the insulation the map shows a temperature colour, not the grey or white of an empty view.
    const [r, g, b] = check.mid;
    expect(Math.max(r, g, b) - Math.min(r, g, b)).toBeGreaterThan(60);

    for (const theme of ['dark', 'light'] as const) {
      await page.hover('.menu-bar > .menu-dropdown:nth-of-type(3) > .menu-trigger');
      await page.hover('#btn-theme-menu');
      await page.click(`#btn-theme-${theme}`);
      await page.mouse.move(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
      for (const tab of ['geometry', 'materials', 'boundary', 'mesh', 'calculate', 'results', 'sheets']) {
        await page.click(`.tab-bar .tab[data-tab="${tab}"]`);
        await drawnFrames(page);
        await page.screenshot({ path: `/tmp/chrome-shots/${theme}-${tab}.png` });
      }
    }
    await context.close();
  });
});
