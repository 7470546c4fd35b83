// A solved wall of two materials, the insulation taken straight from the library (it never
// enters the project's own list), laid out on a sheet and exported as PDF in real Chromium. The
// file passes poppler's tools without a complaint and lists only the fonts it uses; the legend
// and table name both materials with the calculated λ; the temperature map shows its own
// colours under the material fills, on screen and in the file's image; and a map of one colour
// has no seam between its triangles.
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Project, Results } from '../../frontend/model/types';
import { rampColor, toByte } from '../../frontend/results/drawing/color-scale';
import { calculateWith, LAYERS, loadProject, openTab, wallProject, whenPanelsUp } from './calc-support';
import { scratchFolder, startBrowser, type BrowserSession } from './harness';
import { openPage, type OpenedPage } from './shell-support';
import { clickSheet, dragSheet, exportPdf, firstSheet, modelOnSheet, pdfImage, pdftotext, poppler, sheetPoint, sheetTool, type Pixels } from './sheets-support';

let session: BrowserSession;
let opened: OpenedPage;
let page: Page;
const work = scratchFolder('vandrel-sheets-pdf-');
const SHOTS = process.env.VANDREL_SHEET_SHOTS;
if (SHOTS) mkdirSync(SHOTS, { recursive: true });

const POLISH_AUTHOR = 'Zażółć Gęślą';
const GREEK_TEXT = 'Ψ λ';
/** The wall's outer layer: a library material, not one of the project's own. */
const LIBRARY_INSULATION = { id: 'mineral-wool', name: 'Mineral Wool', conductivity: '0.035' };
const OWN_CONCRETE = LAYERS[0];

/** The calculation panels' two-layer wall with its insulation region on the library's mineral wool. */
function libraryWall(): Project {
  const project = wallProject();
  return {
    ...project,
    materials: project.materials.filter((m) => m.id !== LAYERS[1].id),
    regions: project.regions.map((r) => (r.materialId === LAYERS[1].id ? { ...r, materialId: LIBRARY_INSULATION.id } : r)),
  };
}

beforeAll(async () => {
  session = await startBrowser();
  opened = await openPage(session.browser, session.baseUrl, { acceptDownloads: true });
  page = opened.page;
  page.on('dialog', (dialog) => void dialog.accept(dialog.message() === 'Enter text:' ? GREEK_TEXT : ''));
  await whenPanelsUp(page);
  await loadProject(page, libraryWall());
  await calculateWith(page, 'cholesky');
  await openTab(page, 'sheets');
  await page.waitForSelector('#sheet-paper-size');

  // A viewport at 1:2 without isotherms, so every triangle shows its flat colour.
  await sheetTool(page, 'viewport');
  await dragSheet(page, [20, 20], [160, 120], 5);
  await page.selectOption('#vp-scale-select', '1:2');
  await page.uncheck('#vp-isotherms');
  await page.click('#btn-add-titleblock');
  await page.fill('#tb-author', POLISH_AUTHOR);
  await page.press('#tb-author', 'Tab');
  await sheetTool(page, 'legend');
  await clickSheet(page, 180, 20);
  await sheetTool(page, 'table');
  await clickSheet(page, 180, 60);
  await page.selectOption('#ann-tabletype', 'materials');
  await sheetTool(page, 'text');
  await clickSheet(page, 180, 110);
  await sheetTool(page, 'select');
  await page.waitForFunction(() => window.__vandrel!.editor.project.sheets[0].annotations.length === 3);
});
afterAll(async () => session?.close());

/** Resolves once the sheet editor has drawn at least one whole frame after this call. */
const nextFrames = (): Promise<void> =>
  page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))));

/** A click on the viewport, away from the annotations, brings its switches into the panel. */
async function selectViewport(): Promise<void> {
  await clickSheet(page, 90, 70);
  await page.waitForSelector('#vp-material-fills');
}

const results = (): Promise<Results> => page.evaluate(() => window.__vandrel!.editor.results!);

const colorAt = (t: number): number[] => rampColor(t).map(toByte);

/** The sheet canvas's pixels as drawn in the last frame. */
async function screenPixels(): Promise<Pixels> {
  await nextFrames();
  const { width, height, bytes } = await page.evaluate(() => {
    const canvas = document.getElementById('sheet-canvas') as HTMLCanvasElement;
    const image = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height);
    // One character per byte: a string crosses to the test far faster than an array of numbers.
    let text = '';
    for (let k = 0; k < image.data.length; k += 0x8000) text += String.fromCharCode(...image.data.subarray(k, k + 0x8000));
    return { width: image.width, height: image.height, bytes: text };
  });
  const data = Buffer.from(bytes, 'latin1');
  return { width, height, rgb: (i, j) => [...data.subarray((j * width + i) * 4, (j * width + i) * 4 + 3)] };
}

/** Maps model points (mm) to pixels of a picture of the viewport. */
type ToPixel = (mx: number, my: number) => { x: number; y: number };

async function screenMapping(): Promise<ToPixel> {
  const vp = (await firstSheet(page)).viewports[0];
  const box = (await page.locator('#sheet-canvas').boundingBox())!;
  const origin = await sheetPoint(page, 0, 0);
  const corner = await sheetPoint(page, 1, 1);
  const zoom = corner.x - origin.x;
  return (mx, my) => {
    const [sx, sy] = modelOnSheet(vp, mx, my);
    return { x: origin.x - box.x + sx * zoom, y: origin.y - box.y + sy * zoom };
  };
}

async function pdfMapping(image: Pixels): Promise<ToPixel> {
  const vp = (await firstSheet(page)).viewports[0];
  const zoom = vp.modelScale * (image.width / vp.width);
  return (mx, my) => ({ x: image.width / 2 + (mx - vp.modelCenter.x) * zoom, y: image.height / 2 - (my - vp.modelCenter.y) * zoom });
}

interface Sample {
  x: number;
  y: number;
  expected: number[];
  region: number;
}

/**
 * Pixel centres near each triangle's centroid that lie at least `margin` pixels inside it, with
 * the colour of its mean temperature on the results' own scale.
 */
function samples(res: Results, toPixel: ToPixel, margin: number): Sample[] {
  const { nodes, triangles } = res.mesh;
  const t = res.temperatures;
  const span = res.max_temp - res.min_temp;
  const out: Sample[] = [];
  for (const tri of triangles) {
    const corners = [tri.n0, tri.n1, tri.n2].map((n) => toPixel(nodes[n].x, nodes[n].y));
    const x = Math.floor(corners.reduce((s, c) => s + c.x, 0) / 3);
    const y = Math.floor(corners.reduce((s, c) => s + c.y, 0) / 3);
    const inside = corners.every((a, k) => {
      const b = corners[(k + 1) % 3];
      const c = corners[(k + 2) % 3];
      const cross = (p: { x: number; y: number }) => (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      const length = Math.hypot(b.x - a.x, b.y - a.y);
      return Math.sign(cross({ x: x + 0.5, y: y + 0.5 })) === Math.sign(cross(c)) && Math.abs(cross({ x: x + 0.5, y: y + 0.5 })) / length >= margin;
    });
    if (inside) out.push({ x, y, region: tri.region_index, expected: colorAt(((t[tri.n0] + t[tri.n1] + t[tri.n2]) / 3 - res.min_temp) / span) });
  }
  return out;
}

/** Samples whose pixel differs from its triangle's colour, as text; at least a few in each region are checked. */
function wrongColours(pixels: Pixels, found: Sample[]): string[] {
  for (const region of [0, 1]) expect(found.filter((s) => s.region === region).length).toBeGreaterThanOrEqual(3);
  return found.filter((s) => pixels.rgb(s.x, s.y).join() !== s.expected.join()).map((s) => `(${s.x}, ${s.y}) ${pixels.rgb(s.x, s.y)} ≠ ${s.expected}`);
}

/** Pixels inside the wall (the model rectangle 0 … 200 × 0 … 150 mm, `inset` pixels in) that differ from the first. */
function seams(pixels: Pixels, toPixel: ToPixel, inset: number): string[] {
  const a = toPixel(0, 150);
  const b = toPixel(200, 0);
  const first = pixels.rgb(Math.ceil(a.x + inset), Math.ceil(a.y + inset)).join();
  const odd: string[] = [];
  for (let j = Math.ceil(a.y + inset); j <= Math.floor(b.y - inset); j++) {
    for (let i = Math.ceil(a.x + inset); i <= Math.floor(b.x - inset); i++) {
      if (pixels.rgb(i, j).join() !== first) odd.push(`(${i}, ${j}) ${pixels.rgb(i, j)}`);
    }
  }
  expect(b.x - a.x).toBeGreaterThan(100);
  return odd;
}

describe('a sheet of a solved two-material wall, exported as PDF', () => {
  test("poppler's tools read the file without a complaint; only the fonts in use are listed", async () => {
    const { path } = await exportPdf(page, work);
    for (const [tool, args] of [
      ['pdfinfo', [path]],
      ['pdffonts', [path]],
      ['pdftotext', [path, '-']],
      ['pdftoppm', ['-png', '-r', '60', '-singlefile', path, join(work, 'page')]],
    ] as const) {
      expect(poppler(tool, [...args]).stderr, tool).toBe('');
    }
    const fonts = poppler('pdffonts', [path])
      .stdout.split('\n')
      .slice(2)
      .filter((line) => line.trim() !== '')
      .map((line) => line.split(/\s+/)[0]);
    // The DejaVu faces both carry the family's name.
    expect(fonts.sort()).toEqual(['DejaVuSans', 'DejaVuSans', 'Helvetica', 'Helvetica-Bold']);
    // Not every poppler names a wrong collection on standard error, so the dictionaries are read too.
    const collections = [...readFileSync(path).toString('latin1').matchAll(/\/CIDSystemInfo\s*<<([^>]*)>>/g)].map((m) => m[1].replace(/\s+/g, ' ').trim());
    expect(collections).toEqual(Array(2).fill('/Supplement 0 /Registry (Adobe) /Ordering (Identity)'));
    const text = pdftotext(path);
    for (const expected of [POLISH_AUTHOR, 'Ψ', 'λ']) expect(text).toContain(expected);
  });

  test('the materials legend and table list the own concrete, then the library insulation, with the calculated λ', async () => {
    const { path } = await exportPdf(page, work);
    const text = pdftotext(path);
    expect(text).toMatch(new RegExp(`${OWN_CONCRETE.name}\\s+${OWN_CONCRETE.conductivity.toFixed(3)}`));
    expect(text).toMatch(new RegExp(`${LIBRARY_INSULATION.name}\\s+${LIBRARY_INSULATION.conductivity}`));
    // Legend and table alike: each name twice, the own material first in each.
    expect(text.split(OWN_CONCRETE.name)).toHaveLength(3);
    expect(text.split(LIBRARY_INSULATION.name)).toHaveLength(3);
    const lines = text.split('\n');
    const firstLine = (name: string) => lines.findIndex((l) => l.includes(name));
    expect(firstLine(OWN_CONCRETE.name)).toBeLessThan(firstLine(LIBRARY_INSULATION.name));
  });

  test('under the material fills the map shows its own colours, in the file and on screen; with the fills off too', async () => {
    const res = await results();
    const { path } = await exportPdf(page, work);
    const image = pdfImage(path, work);
    expect(wrongColours(image, samples(res, await pdfMapping(image), 3))).toEqual([]);

    await selectViewport();
    expect(await page.isChecked('#vp-material-fills')).toBe(true);
    for (const fills of [true, false]) {
      await page.setChecked('#vp-material-fills', fills);
      expect(wrongColours(await screenPixels(), samples(res, await screenMapping(), 1.5)), `fills ${fills}`).toEqual([]);
    }
    await page.check('#vp-material-fills');
  });

  test('a map of one colour has no seam between triangles, on screen or in the file', async () => {
    // Every temperature lies below a manual scale, so every triangle takes its coldest colour.
    await page.evaluate(() =>
      window.__vandrel!.editor.updateProject((draft) => {
        draft.resultsDisplay = { ...draft.resultsDisplay, colorScale: 'manual', minTemp: 100, maxTemp: 200 };
      }),
    );
    await selectViewport();
    await page.uncheck('#vp-geometry');
    await page.uncheck('#vp-bcs');
    const screen = await screenPixels();
    const toScreen = await screenMapping();
    expect(seams(screen, toScreen, 2)).toEqual([]);
    const inside = toScreen(100, 75);
    expect(screen.rgb(Math.round(inside.x), Math.round(inside.y))).toEqual(colorAt(0));

    const image = pdfImage((await exportPdf(page, work)).path, work);
    const toImage = await pdfMapping(image);
    expect(seams(image, toImage, 1)).toEqual([]);
    const centre = toImage(100, 75);
    expect(image.rgb(Math.round(centre.x), Math.round(centre.y))).toEqual(colorAt(0));

    await page.evaluate(() =>
      window.__vandrel!.editor.updateProject((draft) => {
        draft.resultsDisplay = { ...draft.resultsDisplay, colorScale: 'auto' };
      }),
    );
    await page.check('#vp-geometry');
    await page.check('#vp-bcs');
  });

  test.skipIf(!SHOTS)('screenshots of the sheet and of the PDF page in both themes', async () => {
    for (const theme of ['dark', 'light'] as const) {
      await page.hover('.menu-bar > .menu-dropdown:nth-of-type(3) > .menu-trigger');
      await page.hover('#btn-theme-menu');
      await page.click(`#btn-theme-${theme}`);
      await page.waitForFunction((t) => document.documentElement.getAttribute('data-theme') === t, theme);
      await page.mouse.move(5, 700);
      await nextFrames();
      await page.screenshot({ path: `${SHOTS}/sheets-pdf-${theme}.png` });
      const { path } = await exportPdf(page, work);
      poppler('pdftoppm', ['-png', '-r', '80', '-singlefile', path, `${SHOTS}/sheets-pdf-page-${theme}`]);
    }
  });
});
