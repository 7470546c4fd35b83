// DXF drawing into model regions and construction lines: closed polylines and circles become
// regions, lines, open polylines and arcs become lines. Everything else is skipped and counted.

import DxfParser from 'dxf-parser';
import { newRegionId } from '../model/ids';
import type { Point2D, Region } from '../model/types';
import { guardDxfText } from './dxf-guard';

/** One straight construction line, in the drawing's own units taken as millimetres. */
export interface DxfLine {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
}

/** Entity type (as the file names it) → how many of that type were left out. */
export type DxfSkipped = Record<string, number>;

export interface DxfImportResult {
  regions: Region[];
  lines: DxfLine[];
  skipped: DxfSkipped;
}

export class DxfError extends Error {
  override name = 'DxfError';
}

/** The library material every imported region starts with. */
export const DXF_REGION_MATERIAL = 'concrete';
const CIRCLE_VERTICES = 32;
const MIN_ARC_CHORDS = 8;
const FULL_TURN = 2 * Math.PI;
/** A closed polyline whose last vertex lies this close to its first repeats it, mm. */
const REPEATED_VERTEX_TOLERANCE = 1e-9;

interface RawPoint {
  x?: unknown;
  y?: unknown;
}

interface RawEntity {
  type?: unknown;
  vertices?: RawPoint[];
  shape?: unknown;
  center?: RawPoint;
  radius?: unknown;
  startAngle?: unknown;
  endAngle?: unknown;
}

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

function pointOf(raw: RawPoint | undefined): Point2D | null {
  return raw && finite(raw.x) && finite(raw.y) ? { x: raw.x, y: raw.y } : null;
}

const allFinite = (points: readonly Point2D[]): boolean => points.every((p) => Number.isFinite(p.x) && Number.isFinite(p.y));

const lineBetween = (a: Point2D, b: Point2D): DxfLine => ({ x1: a.x, y1: a.y, x2: b.x, y2: b.y });

/**
 * The counter-clockwise sweep from a to b, in (0, 2π]: b ≤ a gains a full turn. Angles outside
 * one turn are reduced to it, so that the chord count stays bounded.
 */
export function arcSweep(a: number, b: number): number {
  const sweep = b - a;
  if (sweep > 0 && sweep <= FULL_TURN) return sweep;
  const reduced = ((sweep % FULL_TURN) + FULL_TURN) % FULL_TURN;
  return reduced === 0 ? FULL_TURN : reduced;
}

/** Text that dxf-parser cannot read throws; its message is kept behind a prefix that names the file kind. */
function parseEntities(text: string): RawEntity[] | null {
  let parsed: { entities?: unknown } | null;
  try {
    parsed = new DxfParser().parseSync(text) as { entities?: unknown } | null;
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    throw new DxfError(`Not a readable DXF file: ${message}`);
  }
  return parsed && Array.isArray(parsed.entities) ? (parsed.entities as RawEntity[]) : null;
}

export function parseDxf(text: string, layerId = 'layer-1'): DxfImportResult {
  const guarded = guardDxfText(text);
  const regions: Region[] = [];
  const lines: DxfLine[] = [];
  const skipped: DxfSkipped = { ...guarded.dropped };
  const skip = (type: string) => (skipped[type] = (skipped[type] ?? 0) + 1);

  // The parser would call such text "Empty file" even when it holds something else.
  if (guarded.text === '') throw new DxfError(`Not a readable DXF file: ${text.trim() === '' ? 'the file is empty' : 'no DXF section or end of file found'}`);
  const entities = parseEntities(guarded.text);
  if (!entities) return { regions, lines, skipped };

  let counter = 1;
  const addRegion = (vertices: Point2D[]) =>
    regions.push({ id: newRegionId(), name: `DXF Region ${counter}`, materialId: DXF_REGION_MATERIAL, vertices, layerId });

  for (const entity of entities) {
    const type = String(entity.type);
    if (type === 'LINE') {
      const [start, end] = [pointOf(entity.vertices?.[0]), pointOf(entity.vertices?.[1])];
      if (start && end) lines.push(lineBetween(start, end));
      else skip(type);
    } else if (type === 'LWPOLYLINE' || type === 'POLYLINE') {
      polyline(entity);
      counter += 1;
    } else if (type === 'CIRCLE') {
      circle(entity);
      counter += 1;
    } else if (type === 'ARC') {
      arc(entity);
    }
  }
  return { regions, lines, skipped };

  function polyline(entity: RawEntity): void {
    const type = String(entity.type);
    const raw = entity.vertices ?? [];
    const vertices = raw.map(pointOf);
    if (vertices.length < 2 || vertices.some((v) => v === null)) {
      skip(type);
      return;
    }
    const points = vertices as Point2D[];
    if (entity.shape === true) {
      // The model's rings are open: a closing vertex that repeats the first is dropped.
      const first = points[0];
      const last = points[points.length - 1];
      if (Math.abs(first.x - last.x) < REPEATED_VERTEX_TOLERANCE && Math.abs(first.y - last.y) < REPEATED_VERTEX_TOLERANCE) points.pop();
      if (points.length >= 3) {
        addRegion(points);
        return;
      }
    }
    for (let k = 0; k + 1 < points.length; k++) lines.push(lineBetween(points[k], points[k + 1]));
  }

  function circle(entity: RawEntity): void {
    const centre = pointOf(entity.center);
    const r = entity.radius;
    if (!centre || !finite(r) || r <= 0) {
      skip('CIRCLE');
      return;
    }
    const vertices = Array.from({ length: CIRCLE_VERTICES }, (_, k) => {
      const theta = (FULL_TURN * k) / CIRCLE_VERTICES;
      return { x: centre.x + r * Math.cos(theta), y: centre.y + r * Math.sin(theta) };
    });
    if (allFinite(vertices)) addRegion(vertices);
    else skip('CIRCLE');
  }

  function arc(entity: RawEntity): void {
    const centre = pointOf(entity.center);
    const { radius: r, startAngle: a, endAngle: b } = entity;
    if (!centre || !finite(r) || r <= 0 || !finite(a) || !finite(b)) {
      skip('ARC');
      return;
    }
    const sweep = arcSweep(a, b);
    const chords = Math.max(MIN_ARC_CHORDS, Math.floor((CIRCLE_VERTICES * sweep) / FULL_TURN + 0.5));
    const step = sweep / chords;
    const at = (k: number): Point2D => ({ x: centre.x + r * Math.cos(a + k * step), y: centre.y + r * Math.sin(a + k * step) });
    const points = Array.from({ length: chords + 1 }, (_, k) => at(k));
    if (!allFinite(points)) {
      skip('ARC');
      return;
    }
    for (let k = 0; k < chords; k++) lines.push(lineBetween(points[k], points[k + 1]));
  }
}
