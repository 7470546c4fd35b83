import { produce } from 'immer';
import { describe, expect, test } from 'vitest';
import { GeometryRenderer } from '../editor/renderers/geometry-renderer';
import { Viewport } from '../editor/viewport';
import { createDefaultProject, createDefaultSheet } from '../model/defaults';
import { condition, edge, rect, region } from '../model/testing/fixtures';
import type { Project, Results, Sheet, SheetAnnotation, SheetViewport } from '../model/types';
import { temperatureColor } from '../results/drawing/color-scale';
import { parseCanvasColor, RecordingContext } from '../results/testing/recording-context';
import { squareResults, themeOf } from '../results/testing/fixtures';
import type { PixelImage } from '../results/drawing/triangle-fill';
import { viewport } from './testing/fixtures';
import { SheetRenderer } from './sheet-renderer';
import { pdfRasterSize, rasterizeViewport, screenRasterSize, type RasterSource } from './viewport-raster';

const ACCENT = '#123456';

/** One pixel per sheet millimetre with the sheet's origin at the canvas's top-left corner. */
function sheetView(zoom = 1): Viewport {
  const v = new Viewport();
  v.resize(800, 600);
  v.zoom = zoom;
  v.offsetX = 400 / zoom;
  v.offsetY = -300 / zoom;
  return v;
}

function source(project: Project = createDefaultProject(), results: Results | null = null): RasterSource {
  return { project, results, geometryRenderer: new GeometryRenderer() };
}

function renderSheet(sheet: Sheet, src: RasterSource, selection: ReadonlySet<string> | string | null = null, zoom = 1) {
  const screen = new RecordingContext();
  const rasters: RecordingContext[] = [];
  Object.assign(screen, { drawImage: (...args: unknown[]) => screen.calls.push({ ...screen.calls[0], op: 'drawImage', args }) });
  const renderer = new SheetRenderer(themeOf({ '--accent': ACCENT }), (width, height) => {
    const ctx = new RecordingContext({ width, height });
    rasters.push(ctx);
    return { canvas: ctx as unknown as CanvasImageSource, ctx: ctx.ctx };
  });
  renderer.render(screen.ctx, 800, 600, sheet, sheetView(zoom), src, selection);
  return { screen, rasters };
}

const sheetOf = (extra: Partial<Sheet>): Sheet => ({ ...createDefaultSheet(), ...extra });

describe('viewport rasters', () => {
  test.each<[number, number, { width: number; height: number }]>([
    [3000, 1500, { width: 4096, height: 2048 }],
    [400, 300, { width: 800, height: 600 }],
    [1, 0.2, { width: 2, height: 1 }],
  ])('on screen %s × %s px gives %j', (s, c, size) => {
    expect(screenRasterSize(s, c)).toEqual(size);
  });

  test.each<[number, number, { width: number; height: number } | null]>([
    [594, 420, { width: 3508, height: 2480 }],
    // 590 551 px wide at 150 dpi: lowered so no side exceeds 8192 px.
    [1e5, 50, { width: 8192, height: 4 }],
    [0.08, 50, null],
  ])('in the PDF %s × %s mm gives %j', (w, h, size) => {
    expect(pdfRasterSize(w, h)).toEqual(size);
  });

  /** The pixels the temperature map wrote, or null when it wrote none. */
  const mapPixels = (rec: RecordingContext): PixelImage | null => (rec.only('putImageData')[0]?.args[0] as PixelImage | undefined) ?? null;

  test('a manual 0 … 20 scale gives a triangle of mean 25 °C the hottest colour; equal bounds leave the map white', () => {
    const project = createDefaultProject();
    project.resultsDisplay = { ...project.resultsDisplay, colorScale: 'manual', minTemp: 0, maxTemp: 20 };
    const results = squareResults([25, 25, 25, 25]);
    const vp = viewport('v', 0, 0, 100, 100, { showGeometry: false, showMaterialFills: false, showBCs: false, showIsotherms: false, modelCenter: { x: 50, y: 50 } });
    const rec = new RecordingContext({ width: 100, height: 100 });
    rasterizeViewport(rec.ctx, { width: 100, height: 100 }, vp, source(project, results), 1);
    const image = mapPixels(rec)!;
    expect(new Set(Array.from({ length: 100 * 100 }, (_, k) => image.data.subarray(4 * k, 4 * k + 4).join()))).toEqual(new Set(['255,0,0,255']));

    project.resultsDisplay.maxTemp = 0;
    const flat = new RecordingContext({ width: 100, height: 100 });
    rasterizeViewport(flat.ctx, { width: 100, height: 100 }, vp, source(project, results), 1);
    expect(mapPixels(flat)).toBeNull();
    expect(flat.only('fillRect').map((c) => c.fillStyle)).toEqual(['#ffffff']);
  });

  test.each<[string, Partial<SheetViewport>, boolean, string[]]>([
    ['fills, then the map, then outlines and boundary edges', {}, true, ['fill', 'map', 'outline', 'edge']],
    ['without results the fills stay', {}, false, ['fill', 'outline', 'edge']],
    ['fills off', { showMaterialFills: false }, true, ['map', 'outline', 'edge']],
    ['the map off', { showTemperatureMap: false }, true, ['fill', 'outline', 'edge']],
    ['only the fills', { showGeometry: false, showBCs: false, showTemperatureMap: false }, true, ['fill']],
  ])('viewport layers: %s', (_, flags, withResults, layers) => {
    const project = createDefaultProject();
    const layerId = project.layers[0].id;
    project.materials = [{ id: 'm', name: 'M', conductivity: 1, emissivity: 0.9, category: 'solid', color: '#336699' }];
    project.regions = [region('r', rect(0, 0, 100, 100), { materialId: 'm', layerId })];
    project.boundaryConditions = [condition('b', [edge('r', 0)], { color: '#ff0000' })];
    const vp = viewport('v', 0, 0, 100, 100, { showIsotherms: false, modelCenter: { x: 50, y: 50 }, ...flags });
    const rec = new RecordingContext({ width: 100, height: 100 });
    rasterizeViewport(rec.ctx, { width: 100, height: 100 }, vp, source(project, withResults ? squareResults([0, 5, 10, 5]) : null), 1);
    const kinds = rec.calls.flatMap((c): string[] => {
      if (c.op === 'putImageData') return ['map'];
      if (c.op === 'fill' && c.fillStyle.startsWith('rgba(51, 102, 153,')) return ['fill'];
      if (c.op === 'stroke' && c.strokeStyle === '#cccccc') return ['outline'];
      if (c.op === 'stroke' && c.strokeStyle === '#ff0000') return ['edge'];
      return [];
    });
    expect(kinds).toEqual(layers);
  });

  test('isothermCount 10 on 0 … 20 °C draws nine levels, with the line width asked for', () => {
    const project = createDefaultProject();
    project.resultsDisplay.isothermCount = 10;
    // x runs 0 … 100 and the temperature with it, so each level is one vertical line through both triangles.
    const results = squareResults([0, 20, 20, 0]);
    const vp = viewport('v', 0, 0, 100, 100, { showTemperatureMap: false, showGeometry: false, showMaterialFills: false, showBCs: false, modelCenter: { x: 50, y: 50 } });
    const rec = new RecordingContext({ width: 100, height: 100 });
    rasterizeViewport(rec.ctx, { width: 100, height: 100 }, vp, source(project, results), 0.8);
    const xs = new Set(rec.only('moveTo').map((c) => Math.round(c.args[0] as number)));
    expect([...xs].sort((a, b) => a - b)).toEqual([10, 20, 30, 40, 50, 60, 70, 80, 90]);
    expect(rec.only('stroke').map((c) => c.lineWidth)).toEqual([0.8]);
  });
});

describe('the sheet on screen', () => {
  test('a selected viewport with its border off gets the 2-px accent frame and eight handles; unselected, none', () => {
    const sheet = sheetOf({ viewports: [viewport('v', 10, 20, 100, 50, { showBorder: false })] });
    const selected = renderSheet(sheet, source(), 'v').screen;
    const frames = selected.only('strokeRect').filter((c) => c.strokeStyle === ACCENT);
    expect(frames[0]).toMatchObject({ args: [10, 20, 100, 50], lineWidth: 2 });
    expect(frames.slice(1)).toHaveLength(8);
    expect(frames.slice(1).map((c) => c.args.slice(2))).toEqual(Array(8).fill([5, 5]));
    const plain = renderSheet(sheet, source(), null).screen;
    expect(plain.only('strokeRect').map((c) => c.args)).toEqual([[0, 0, 297, 210]]);
  });

  test('a viewport under 2 px on screen draws nothing, not even a raster', () => {
    const { screen, rasters } = renderSheet(sheetOf({ viewports: [viewport('v', 10, 20, 1.5, 50)] }), source(), 'v');
    expect(rasters).toHaveLength(0);
    expect(screen.only('drawImage', 'strokeRect')).toHaveLength(1);
  });

  test('12-pt text at 1 px/mm is drawn 8 px high and its selection frame is 12 px high', () => {
    const ann: SheetAnnotation = { id: 't', type: 'text', x: 50, y: 60, data: { text: 'Label', fontSize: 12, bold: true, color: '' } };
    const { screen } = renderSheet(sheetOf({ annotations: [ann] }), source(), new Set(['t']));
    const [fill] = screen.only('fillText');
    expect(fill).toMatchObject({ args: ['Label', 50, 60], font: 'bold 8px sans-serif', fillStyle: '#000000' });
    const frame = screen.only('strokeRect').find((c) => c.strokeStyle === ACCENT)!;
    expect(frame.args).toEqual([48, 58, 5 * 6 + 4, 12]);
  });

  test('a dimension from (10, 10) to (40, 50) reads "50.0 mm" centred 3 px above its middle', () => {
    const ann: SheetAnnotation = { id: 'd', type: 'dimension', x: 10, y: 10, data: { x2: 40, y2: 50, offset: 5 } };
    const { screen } = renderSheet(sheetOf({ annotations: [ann] }), source(), null);
    expect(screen.only('fillText')[0]).toMatchObject({ args: ['50.0 mm', 25, 27], textAlign: 'center' });
  });

  test.each<[string, SheetAnnotation['data'], boolean, [number, number] | null]>([
    // A materials legend with no used material: an empty white box of 20 + 40 + 12 by 4 px.
    ['materials legend, nothing used', { legendType: 'materials' }, false, [72, 4]],
    ['boundary legend without conditions', { legendType: 'boundary' }, false, null],
    ['temperature legend without results', { legendType: 'temperature' }, false, null],
    ['temperature legend', { legendType: 'temperature' }, true, [76, 136]],
    ['results table without results', { tableType: 'results' }, false, null],
  ])('%s', (_, data, withResults, box) => {
    const type = 'legendType' in data ? 'legend' : 'table';
    const ann = { id: 'a', type, x: 30, y: 40, data } as SheetAnnotation;
    const { screen } = renderSheet(sheetOf({ annotations: [ann] }), source(createDefaultProject(), withResults ? squareResults([0, 1, 2, 3]) : null));
    const boxes = screen.only('fillRect').filter((c) => c.args[0] === 30 && c.args[1] === 40);
    expect(boxes.map((c) => c.args.slice(2))).toEqual(box ? [box] : []);
  });

  test('the temperature legend follows a manual scale', () => {
    const project = createDefaultProject();
    project.resultsDisplay = { ...project.resultsDisplay, colorScale: 'manual', minTemp: 0, maxTemp: 40, decimalPlaces: 1 };
    const ann: SheetAnnotation = { id: 'l', type: 'legend', x: 0, y: 0, data: { legendType: 'temperature' } };
    const { screen } = renderSheet(sheetOf({ annotations: [ann] }), source(project, squareResults([5, 6, 7, 8])));
    expect(screen.texts()).toEqual(['40.0°C', '30.0°C', '20.0°C', '10.0°C', '0.0°C']);
  });

  test('the title block sits 5 mm inside the bottom-right corner of the paper, captions above values', () => {
    const titleBlock = { company: 'Co', project: 'P', author: 'Ała', date: '2026-12-15', scale: '1:5', drawingNumber: 'D-1' };
    const { screen } = renderSheet(sheetOf({ paperSize: 'A3', orientation: 'portrait', titleBlock }), source(), null, 1);
    const box = screen.only('fillRect').find((c) => c.fillStyle === '#fafafa')!;
    expect(box.args).toEqual([297 - 185, 420 - 55, 180, 50]);
    expect(screen.texts()).toEqual(['COMPANY', 'Co', 'PROJECT', 'P', 'DRAWING NO.', 'D-1', 'AUTHOR', 'Ała', 'DATE', '2026-12-15', 'SCALE', '1:5']);
    const author = screen.only('fillText').find((c) => c.args[0] === 'Ała')!;
    expect(author.args.slice(1)).toEqual([112 + 3, 365 + 50 - 3]);
  });
});

describe('viewport rasters kept between frames', () => {
  interface Scene {
    project: Project;
    results: Results | null;
    view: Viewport;
    light: boolean;
  }
  const sheetIn = (project: Project): Sheet => project.sheets[0];

  function scene(): Scene {
    const project = createDefaultProject();
    project.regions = [region('r', rect(0, 0, 100, 100), { layerId: project.layers[0].id })];
    project.sheets = [
      sheetOf({
        viewports: [viewport('v', 10, 20, 100, 50, { modelCenter: { x: 50, y: 50 } })],
        annotations: [{ id: 't', type: 'text', x: 150, y: 20, data: { text: 'Label', fontSize: 12, bold: false, color: '' } }],
      }),
    ];
    return { project, results: squareResults([0, 5, 10, 5]), view: sheetView(), light: false };
  }

  /** Draws frames of one renderer; each answers how many rasters it drew and what it put where. */
  function frames(s: Scene) {
    let made = 0;
    const theme = { cssVar: () => '', isLight: () => s.light };
    const renderer = new SheetRenderer(theme, (width, height) => {
      made++;
      const ctx = new RecordingContext({ width, height });
      return { canvas: ctx as unknown as CanvasImageSource, ctx: ctx.ctx };
    });
    return () => {
      const before = made;
      const screen = new RecordingContext();
      const images: unknown[][] = [];
      Object.assign(screen, { drawImage: (...args: unknown[]) => images.push(args) });
      renderer.render(screen.ctx, 800, 600, sheetIn(s.project), s.view, { project: s.project, results: s.results, geometryRenderer: GEOMETRY }, null);
      return { drawn: made - before, images };
    };
  }
  const GEOMETRY = new GeometryRenderer();
  const edit = (s: Scene, recipe: (p: Project) => void) => (s.project = produce(s.project, recipe));

  test.each<[string, number, (s: Scene) => void]>([
    ['nothing changed', 0, () => {}],
    ['the sheet view pans', 0, (s) => (s.view.offsetX += 10)],
    ['an annotation moves', 0, (s) => edit(s, (p) => void (p.sheets[0].annotations[0].x += 5))],
    ['the viewport moves on the paper', 0, (s) => edit(s, (p) => void (p.sheets[0].viewports[0].x += 5))],
    ['the sheet view zooms', 1, (s) => (s.view.zoom = 1.5)],
    ['the viewport is resized', 1, (s) => edit(s, (p) => void (p.sheets[0].viewports[0].width += 5))],
    ['its content is panned', 1, (s) => edit(s, (p) => void (p.sheets[0].viewports[0].modelCenter.x += 1))],
    ['its scale changes', 1, (s) => edit(s, (p) => void (p.sheets[0].viewports[0].modelScale = 2))],
    ['a layer switch changes', 1, (s) => edit(s, (p) => void (p.sheets[0].viewports[0].showIsotherms = false))],
    ['new results', 1, (s) => (s.results = { ...s.results! })],
    ['a region is edited', 1, (s) => edit(s, (p) => void (p.regions[0].vertices[0].x = -5))],
    ['the colour scale changes', 1, (s) => edit(s, (p) => void (p.resultsDisplay.isothermCount = 3))],
    ['the theme changes', 1, (s) => (s.light = true)],
  ])('%s: %i rasters drawn again', (_, drawn, change) => {
    const s = scene();
    const frame = frames(s);
    const first = frame();
    expect(first.drawn).toBe(1);
    change(s);
    const next = frame();
    expect(next.drawn).toBe(drawn);
    // Whether kept or drawn again, the frame shows what a renderer without kept rasters shows.
    const fresh = frames(s)();
    if (drawn === 0) expect(next.images[0][0]).toBe(first.images[0][0]);
    expect((next.images[0][0] as RecordingContext).calls).toEqual((fresh.images[0][0] as RecordingContext).calls);
    expect(next.images[0].slice(1)).toEqual(fresh.images[0].slice(1));
  });
});
