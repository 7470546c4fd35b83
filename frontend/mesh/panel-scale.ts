// The mesh panel's numbers: the logarithmic edge-length scale of its two
// thumbs, the settings it reads from typed text, and the element estimate.

import { polygonArea } from '../model/geometry';
import type { MeshSettings, Region } from '../model/types';
import { readTypedNumber } from '../ui/typed-number';
import { refinementLevelToEdge } from './refinement-level';

export const SLIDER_STEPS = 200;
const SHORTEST_EDGE = 0.5;
const LONGEST_EDGE = 50;
const DEFAULT_MIN_ANGLE = 20;
const LARGEST_MIN_ANGLE = 34;

/** Position 0..200 → mm: whole mm from 10 mm, halves from 1 mm, tenths below. */
export function sliderToEdge(position: number): number {
  const raw = SHORTEST_EDGE * (LONGEST_EDGE / SHORTEST_EDGE) ** (position / SLIDER_STEPS);
  if (raw >= 10) return Math.round(raw);
  if (raw >= 1) return Math.round(raw * 2) / 2;
  return Math.round(raw * 10) / 10;
}

export function edgeToSlider(mm: number): number {
  const clamped = Math.min(LONGEST_EDGE, Math.max(SHORTEST_EDGE, mm));
  return Math.round((SLIDER_STEPS * Math.log(clamped / SHORTEST_EDGE)) / Math.log(LONGEST_EDGE / SHORTEST_EDGE));
}

export interface ThumbPositions {
  min: number;
  max: number;
}

/** Where the thumbs start for a project: its run-time lengths, else 0.5 mm and the refinement level's length. */
export function initialThumbs(settings: MeshSettings): ThumbPositions {
  return {
    min: edgeToSlider(settings.minEdgeLength ?? SHORTEST_EDGE),
    max: edgeToSlider(settings.maxEdgeLength ?? refinementLevelToEdge(settings.refinementLevel)),
  };
}

/** The thumbs may meet but never cross: the one that moved stops at the other. */
export function moveThumb(current: ThumbPositions, which: 'min' | 'max', position: number): ThumbPositions {
  return which === 'min'
    ? { min: Math.min(position, current.max), max: current.max }
    : { min: current.min, max: Math.max(position, current.min) };
}

/** The lengths the thumbs stand for, as stored in the project's mesh settings. */
export function thumbLengths(thumbs: ThumbPositions): { minEdgeLength: number; maxEdgeLength: number } {
  return { minEdgeLength: sliderToEdge(thumbs.min), maxEdgeLength: sliderToEdge(thumbs.max) };
}

/** Left edge and width of the highlighted track part, as fractions of the track. */
export function highlightSpan(thumbs: ThumbPositions): { left: number; width: number } {
  return { left: thumbs.min / SLIDER_STEPS, width: (thumbs.max - thumbs.min) / SLIDER_STEPS };
}

/** Typed minimum angle: 0..34 degrees, anything else (text included) the default 20. */
export function parseMinAngle(text: string): number {
  const value = readTypedNumber(text);
  return value >= 0 && value <= LARGEST_MIN_ANGLE ? value : DEFAULT_MIN_ANGLE;
}

/** Typed maximum area: a finite value from 0, anything else 0 (no limit). */
export function parseMaxArea(text: string): number {
  const value = readTypedNumber(text);
  return Number.isFinite(value) && value >= 0 ? value : 0;
}

/** Triangles of side `maxEdge` over all regions, at least two per region; 0 when the side gives no area. */
export function estimateElements(regions: readonly Pick<Region, 'vertices'>[], maxEdge: number): number {
  const triangle = (Math.sqrt(3) / 4) * maxEdge * maxEdge;
  if (!(triangle > 0)) return 0;
  const total = regions.reduce((sum, region) => sum + polygonArea(region.vertices), 0);
  return Math.max(Math.ceil(total / triangle), 2 * regions.length);
}

/** "~19", or "—" while the regions have no area. */
export function estimateText(regions: readonly Pick<Region, 'vertices'>[], maxEdge: number): string {
  const total = regions.reduce((sum, region) => sum + polygonArea(region.vertices), 0);
  return total > 0 ? `~${estimateElements(regions, maxEdge)}` : '—';
}
