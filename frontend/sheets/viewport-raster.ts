// The one picture of a sheet viewport, for the screen and the PDF alike: material fills, the
// temperature map with its mesh lines, outlines and boundary edges, and isotherms, drawn into a
// raster of a given size. Only the raster's size and the isotherms' line width differ between the two.

import { Viewport } from '../editor/viewport';
import type { GeometryRenderer } from '../editor/renderers/geometry-renderer';
import type { Project, Results, SheetViewport, TabViewSettings } from '../model/types';
import { extractIsotherms } from '../results/calc/isotherms';
import { rasterTemperatureTriangles, strokeMeshLines } from '../results/drawing/triangle-fill';
import { colorSpan, sheetIsothermLevels } from './sheet-content';

export interface RasterSize {
  width: number;
  height: number;
}

/** On screen: at most twice the shown resolution, at most this many pixels a side. */
export const SCREEN_RASTER_MAX = 4096;
/** Chromium refuses canvases much beyond this; `addImage` would then throw. */
export const PDF_RASTER_MAX = 8192;
export const PDF_DPI = 150;

/** Raster of a viewport shown s × c pixels on screen. */
export function screenRasterSize(s: number, c: number): RasterSize {
  const d = Math.min(2, SCREEN_RASTER_MAX / Math.max(s, c, 1));
  const side = (v: number): number => Math.max(1, Math.min(Math.round(v * d), SCREEN_RASTER_MAX));
  return { width: side(s), height: side(c) };
}

/**
 * Raster of a viewport on the PDF page at 150 dpi, or null when it is under one pixel either way.
 * A side beyond the limit lowers that viewport's resolution, keeping its proportions.
 */
export function pdfRasterSize(widthMm: number, heightMm: number): RasterSize | null {
  const perMm = PDF_DPI / 25.4;
  const width = Math.round(widthMm * perMm);
  const height = Math.round(heightMm * perMm);
  if (!(width >= 1 && height >= 1)) return null;
  const factor = Math.min(1, PDF_RASTER_MAX / Math.max(width, height));
  if (factor === 1) return { width, height };
  return { width: Math.max(1, Math.round(width * factor)), height: Math.max(1, Math.round(height * factor)) };
}

export interface RasterSource {
  readonly project: Project;
  readonly results: Results | null;
  readonly geometryRenderer: Pick<GeometryRenderer, 'render'>;
}

const MESH_LINE = 'rgba(0,0,0,0.1)';

/**
 * Everything `rasterizeViewport` reads, as values compared by identity: a raster drawn from equal
 * inputs is the same picture. The project's parts are taken apart, so a sheet edit that leaves
 * the model alone (moving the viewport on the paper, an annotation) keeps the raster.
 */
export function rasterInputs(vp: SheetViewport, size: RasterSize, source: RasterSource): readonly unknown[] {
  const { project } = source;
  return [
    size.width,
    size.height,
    source.results,
    source.geometryRenderer,
    project.regions,
    project.materials,
    project.boundaryConditions,
    project.layers,
    project.resultsDisplay,
    vp.width,
    vp.modelCenter.x,
    vp.modelCenter.y,
    vp.modelScale,
    vp.showGeometry,
    vp.showMaterialFills,
    vp.showTemperatureMap,
    vp.showMesh,
    vp.showBCs,
    vp.showIsotherms,
  ];
}

/** What one geometry pass draws: the region fills alone, or outlines and boundary edges. */
function geometryVisibility(pass: 'fills' | 'lines', vp: SheetViewport): TabViewSettings {
  return {
    grid: false,
    axes: false,
    regionFills: pass === 'fills',
    regionOutlines: pass === 'lines' && vp.showGeometry === true,
    regionLabels: false,
    bcEdges: pass === 'lines' && vp.showBCs === true,
    bcLabels: false,
    materialLegend: false,
    meshWireframe: false,
    temperatureMap: false,
    isotherms: false,
    heatFluxArrows: false,
    frsiPoint: false,
  };
}

function renderGeometry(ctx: CanvasRenderingContext2D, view: Viewport, vp: SheetViewport, source: RasterSource, pass: 'fills' | 'lines'): void {
  const { project } = source;
  const edges = pass === 'lines' && vp.showBCs;
  source.geometryRenderer.render(
    ctx,
    view,
    project.regions,
    project.materials,
    new Set(),
    edges ? project.boundaryConditions : [],
    edges,
    false,
    project.layers,
    'results',
    geometryVisibility(pass, vp),
  );
}

/**
 * Draws the viewport's content into a raster context of the given size (pixels). The material
 * fills lie under the temperature map, which is opaque: wherever the map is drawn it shows its
 * own colours, and regions without results keep their fill. Outlines and boundary edges go on top.
 */
export function rasterizeViewport(
  ctx: CanvasRenderingContext2D,
  size: RasterSize,
  vp: SheetViewport,
  source: RasterSource,
  isothermLineWidth: number,
): void {
  const view = new Viewport();
  view.resize(size.width, size.height);
  view.offsetX = vp.modelCenter.x;
  view.offsetY = vp.modelCenter.y;
  view.zoom = vp.modelScale * (size.width / vp.width);
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, size.width, size.height);

  const { project, results } = source;
  if (vp.showMaterialFills === true) renderGeometry(ctx, view, vp, source, 'fills');
  if (results && (vp.showTemperatureMap || vp.showMesh)) {
    renderResultsIntoViewport(ctx, view, results, vp.showTemperatureMap ? project.resultsDisplay : null, vp.showMesh);
  }
  if (vp.showGeometry || vp.showBCs) renderGeometry(ctx, view, vp, source, 'lines');
  if (results && vp.showIsotherms) {
    renderIsothermsIntoViewport(ctx, view, results, project.resultsDisplay.isothermCount, isothermLineWidth);
  }
}

/** One flat colour per triangle from its mean temperature; the mesh lines over it when asked. */
export function renderResultsIntoViewport(
  ctx: CanvasRenderingContext2D,
  view: Viewport,
  results: Results,
  display: Project['resultsDisplay'] | null,
  showMesh: boolean,
): void {
  if (display) {
    const { t0, range } = colorSpan(display, results);
    if (range > 0) {
      const image = ctx.getImageData(0, 0, view.width, view.height);
      rasterTemperatureTriangles(image, view, results, t0, range);
      ctx.putImageData(image, 0, 0);
    }
  }
  if (showMesh) strokeMeshLines(ctx, view, results, MESH_LINE);
}

export function renderIsothermsIntoViewport(
  ctx: CanvasRenderingContext2D,
  view: Viewport,
  results: Results,
  count: number,
  lineWidth: number,
): void {
  const levels = sheetIsothermLevels(results.min_temp, results.max_temp, count);
  if (levels.length === 0) return;
  const segments = extractIsotherms(results.mesh.nodes, results.mesh.triangles, results.temperatures, levels);
  ctx.strokeStyle = '#000000';
  ctx.lineWidth = lineWidth;
  ctx.beginPath();
  for (const s of segments) {
    const a = view.worldToScreen(s.x1, s.y1);
    const b = view.worldToScreen(s.x2, s.y2);
    ctx.moveTo(a.x, a.y);
    ctx.lineTo(b.x, b.y);
  }
  ctx.stroke();
}
