// Sheets come from files: whatever a file holds, once read, every sheet operation answers.
import { describe, expect, test } from 'vitest';
import { GeometryRenderer } from '../editor/renderers/geometry-renderer';
import { Viewport } from '../editor/viewport';
import { readProjectFile } from '../model/project-file-reader';
import { seededRandom } from '../model/testing/seeded-random';
import { RecordingContext } from '../results/testing/recording-context';
import { squareResults } from '../results/testing/fixtures';
import { drawSheetPage, type PdfSurface } from './pdf-page';
import { hitTest, marqueeSelection, nearestSnap, snapCandidates } from './sheet-hit';
import { gridLayout } from './sheet-layout';
import { SheetRenderer } from './sheet-renderer';

const ROUNDS = 300;

function generator(seed: number) {
  const rnd = seededRandom(seed);
  const pick = <T,>(items: readonly T[]): T => items[Math.floor(rnd() * items.length)];
  const number = (): unknown =>
    pick([() => rnd() * 400 - 50, () => 0, () => -1, () => 1e9, () => 1e-9, () => NaN, () => '12', () => null, () => undefined, () => Infinity])();
  const text = (): unknown => pick(['', 'Ściana λ Ψ', '<b>x</b>', 42, null, ['a'], 'x'.repeat(300)]);
  const flag = (): unknown => pick([true, false, undefined, 'yes', 1]);
  const viewport = () => ({
    id: pick(['vp_1', 'vp_2', 7, undefined]),
    x: number(),
    y: number(),
    width: number(),
    height: number(),
    modelCenter: pick([{ x: number(), y: number() }, null, 'c']),
    modelScale: number(),
    showGeometry: flag(),
    showMaterialFills: flag(),
    showMesh: flag(),
    showTemperatureMap: flag(),
    showIsotherms: flag(),
    showBCs: flag(),
    showBorder: flag(),
  });
  const annotation = () => ({
    id: pick(['ann_1', 'ann_2', undefined]),
    type: pick(['text', 'dimension', 'arrow', 'table', 'legend', 'bogus', 3]),
    x: number(),
    y: number(),
    data: pick([
      null,
      { text: text(), fontSize: number(), bold: flag(), color: pick(['#fff', '#zzzzzz', 'red', 5]) },
      { x2: number(), y2: number(), offset: number(), text: text(), label: text() },
      { tableType: pick(['results', 'materials', 'x']), legendType: pick(['materials', 'temperature', 'boundary', {}]) },
    ]),
  });
  const sheet = () => ({
    id: pick(['sheet_1', 'sheet_2', undefined]),
    name: text(),
    paperSize: pick(['A4', 'A3', 'A2', 'Letter', 4, undefined]),
    orientation: pick(['landscape', 'portrait', 'sideways', null]),
    viewports: rnd() < 0.9 ? Array.from({ length: 3 }, viewport) : pick(['v', null, []]),
    annotations: rnd() < 0.9 ? Array.from({ length: 6 }, annotation) : pick([{}, []]),
    titleBlock: pick([null, { company: text(), project: text(), author: text(), date: text(), scale: text(), drawingNumber: text() }, 'tb']),
  });
  return { rnd, file: () => ({ sheets: rnd() < 0.9 ? Array.from({ length: 1 + Math.floor(rnd() * 3) }, sheet) : pick(['none', [null, 3]]) }) };
}

function recordingPdf(): PdfSurface {
  const noop = () => undefined;
  return new Proxy({}, { get: () => noop }) as PdfSurface;
}

describe('sheets read from any file', () => {
  test(`${ROUNDS} seeded files: render, PDF page, hit test, snap, marquee and grid all answer`, () => {
    const { rnd, file } = generator(20261215);
    const geometryRenderer = new GeometryRenderer();
    const renderer = new SheetRenderer(undefined, (width, height) => {
      const ctx = new RecordingContext({ width, height });
      return { canvas: ctx as unknown as CanvasImageSource, ctx: ctx.ctx };
    });
    const view = new Viewport();
    view.resize(400, 300);
    view.zoom = 1.3;
    view.offsetX = 150;
    view.offsetY = -100;
    const screen = new RecordingContext({ width: 400, height: 300 });
    Object.assign(screen, { drawImage: () => {} });
    let read = 0;
    let kept = 0;
    for (let round = 0; round < ROUNDS; round++) {
      let project;
      try {
        project = readProjectFile(file());
      } catch (error) {
        // A file the reader refuses says so in its own words; nothing reaches the sheets.
        expect(String(error)).toContain('Invalid project file');
        continue;
      }
      read++;
      const results = rnd() < 0.5 ? squareResults([0, 5, 10, 20]) : null;
      const source = { project, results, geometryRenderer };
      for (const sheet of project.sheets) {
        renderer.render(screen.ctx, 400, 300, sheet, view, source, rnd() < 0.5 ? new Set(sheet.viewports.map((v) => v.id)) : null);
        drawSheetPage({ doc: recordingPdf(), source, unicodeFont: true, makeCanvas: () => null }, sheet);
        const x = rnd() * 300;
        const y = rnd() * 200;
        hitTest(sheet, x, y);
        marqueeSelection(sheet, { x, y }, { x: rnd() * 300, y: rnd() * 200 });
        nearestSnap(snapCandidates(sheet, project.regions), x, y, 5);
        for (const vp of sheet.viewports) expect(vp.modelScale).toBeGreaterThan(0);
        kept += sheet.viewports.length + sheet.annotations.length;
      }
      const layout = gridLayout(project.sheets, 800, 600);
      expect(layout.cells).toHaveLength(project.sheets.length);
      screen.reset();
    }
    // Most files hold sheets the reader accepts in part, so the sheet code is what gets tried.
    expect(read).toBeGreaterThan(ROUNDS / 2);
    expect(kept).toBeGreaterThan(ROUNDS);
  });
});
