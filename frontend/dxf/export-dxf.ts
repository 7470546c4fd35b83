// The model as a DXF drawing: region outlines, region labels, boundary-condition edges coloured by
// type and, with a solution, isotherms with a temperature label per level, each kind on its layer.

import { DxfWriter, LWPolylineFlags, point3d, TextHorizontalAlignment, TextVerticalAlignment, Units } from '@tarikjabiri/dxf';
import { refuseVertexNotNumber } from '../model/export-refusal';
import { boundingBox, vertexCentroid } from '../model/geometry';
import type { Point2D, Project, Results } from '../model/types';
import { extractIsotherms, type IsothermSegment } from '../results/calc/isotherms';

export const DXF_LAYERS = [
  { name: 'GEOMETRY', color: 7 },
  { name: 'BOUNDARY_CONDITIONS', color: 4 },
  { name: 'ISOTHERMS', color: 5 },
  { name: 'LABELS', color: 3 },
] as const;

/** ACI colour of a boundary-condition edge by type; any other type takes the layer's cyan. */
const EDGE_COLORS: Readonly<Record<string, number>> = { fixed_temp: 1, convective: 4, adiabatic: 8, combined: 6 };
const LAYER_COLOR = 4;

/** A line break would split a TEXT's code/value pairs; every control character is written as a blank. */
export const dxfSafeText = (value: string): string => value.replace(/[\u0000-\u001F\u007F]/g, ' ');

function textHeight(project: Project): number {
  const box = boundingBox(project.regions.flatMap((region) => region.vertices));
  return box ? 0.02 * Math.max(box.maxX - box.minX, box.maxY - box.minY, 1) : 0.02;
}

/** N levels strictly between the extreme temperatures, none at either end. */
export function isothermLevels(minTemp: number, maxTemp: number, count: number): number[] {
  const n = Number.isFinite(count) ? Math.max(0, Math.floor(count)) : 0;
  return Array.from({ length: n }, (_, i) => minTemp + ((i + 1) / (n + 1)) * (maxTemp - minTemp));
}

const decimalsOf = (places: number): number => (Number.isInteger(places) && places >= 0 && places <= 20 ? places : 2);

/** Throws, writing nothing, when a region has a vertex that is not a number. */
export function exportDxf(project: Project, results: Results | null | undefined): string {
  refuseVertexNotNumber(project.regions);
  const dxf = new DxfWriter();
  dxf.setUnits(Units.Unitless);
  for (const layer of DXF_LAYERS) dxf.addLayer(layer.name, layer.color, 'Continuous');
  const h = textHeight(project);
  const at = (p: Point2D) => point3d(p.x, p.y, 0);
  const label = (position: Point2D, height: number, value: string) =>
    dxf.addText(at(position), height, dxfSafeText(value), {
      layerName: 'LABELS',
      horizontalAlignment: TextHorizontalAlignment.Center,
      verticalAlignment: TextVerticalAlignment.BaseLine,
      secondAlignmentPoint: at(position),
    });

  const outlined = project.regions.filter((region) => region.vertices.length >= 3);
  for (const region of outlined) {
    dxf.addLWPolyline(region.vertices.map((v) => ({ point: { x: v.x, y: v.y } })), { layerName: 'GEOMETRY', flags: LWPolylineFlags.Closed });
  }
  for (const region of outlined) {
    const material = project.materials.find((m) => m.id === region.materialId);
    label(vertexCentroid(region.vertices), h, material ? material.name : region.name);
  }

  for (const condition of project.boundaryConditions) {
    const colorNumber = Object.hasOwn(EDGE_COLORS, condition.type) ? EDGE_COLORS[condition.type] : LAYER_COLOR;
    for (const { regionId, edgeIndex } of condition.edges) {
      const region = project.regions.find((r) => r.id === regionId);
      const n = region?.vertices.length ?? 0;
      if (!region || !Number.isInteger(edgeIndex) || edgeIndex < 0 || edgeIndex >= n) continue;
      dxf.addLine(at(region.vertices[edgeIndex]), at(region.vertices[(edgeIndex + 1) % n]), { layerName: 'BOUNDARY_CONDITIONS', colorNumber });
    }
  }

  if (results && Number.isFinite(results.min_temp) && Number.isFinite(results.max_temp) && results.max_temp !== results.min_temp) {
    const { resultsDisplay } = project;
    const levels = isothermLevels(results.min_temp, results.max_temp, resultsDisplay.isothermCount);
    const segments = extractIsotherms(results.mesh.nodes, results.mesh.triangles, results.temperatures, levels);
    const decimals = decimalsOf(resultsDisplay.decimalPlaces);
    for (const level of levels) {
      const ofLevel = segments.filter((s: IsothermSegment) => s.temperature === level);
      for (const s of ofLevel) {
        dxf.addLWPolyline([{ point: { x: s.x1, y: s.y1 } }, { point: { x: s.x2, y: s.y2 } }], { layerName: 'ISOTHERMS' });
      }
      if (ofLevel.length === 0) continue;
      const middle = ofLevel[Math.floor(ofLevel.length / 2)];
      label({ x: (middle.x1 + middle.x2) / 2, y: (middle.y1 + middle.y2) / 2 }, 0.8 * h, `${level.toFixed(decimals)}°C`);
    }
  }
  return dxf.stringify();
}
