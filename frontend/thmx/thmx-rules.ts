// The naming rules of the THERM XML reader: numbers, colours, categories, ids, and the type and
// tag of a boundary condition. Plain functions of text and numbers.

import type { BoundaryTag, BoundaryType, MaterialCategory } from '../model/types';

const LEADING_NUMBER = /^\s*[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/;
const LEADING_INTEGER = /^\s*[+-]?\d+/;

/**
 * The number a text starts with (trailing text ignored), or null. A value that overflows to
 * ±Infinity counts as unreadable, so no number read from a file is NaN or infinite.
 */
export function leadingNumber(text: string | null): number | null {
  const match = text === null ? null : LEADING_NUMBER.exec(text);
  if (!match) return null;
  const value = Number(match[0]);
  return Number.isFinite(value) ? value : null;
}

export function leadingInteger(text: string | null): number | null {
  const match = text === null ? null : LEADING_INTEGER.exec(text);
  if (!match) return null;
  const value = Number(match[0]);
  return Number.isSafeInteger(value) ? value : null;
}

/** Length factor of a `units` text: inches give 25.4, "mm" 1, anything else `otherwise`. */
export function unitFactor(units: string, otherwise: number): number {
  const unit = units.trim().toLowerCase();
  if (unit === 'inches' || unit === 'inch') return 25.4;
  return unit === 'mm' ? 1 : otherwise;
}

/** THERM's mesh level 1..9 onto the refinement level 1..5 (halves up); levels above 9 give 5. */
export function refinementFromMeshLevel(meshLevel: number): number {
  return Math.min(5, Math.max(1, Math.floor((meshLevel * 5) / 9 + 0.5)));
}

/** The refinement level 1..5 onto THERM's mesh level 1..9 (halves up); 1..5 give 2, 4, 5, 7, 9. */
export function meshLevelFromRefinement(refinementLevel: number): number {
  const level = Number.isFinite(refinementLevel) ? refinementLevel : 3;
  return Math.min(9, Math.max(1, Math.floor((level * 9) / 5 + 0.5)));
}

/** First keyword contained in the lower-cased name wins. */
export const materialColorKeywords: readonly (readonly [string, string])[] = [
  ['aluminum', '#A0B0C0'],
  ['aluminium', '#A0B0C0'],
  ['steel', '#4A6A8A'],
  ['concrete', '#7A7A7A'],
  ['wood', '#8B6914'],
  ['pvc', '#E8E8D0'],
  ['vinyl', '#E8E8D0'],
  ['fiberglass', '#FFD700'],
  ['glass', '#88CCEE'],
  ['insulation', '#FFD700'],
  ['epdm', '#2A2A2A'],
  ['rubber', '#2A2A2A'],
  ['gasket', '#2A2A2A'],
  ['air', '#D0E8FF'],
  ['gas', '#D0E8FF'],
  ['silicone', '#C8A0C8'],
  ['spacer', '#556655'],
  ['frame cavity', '#D0E8FF'],
  ['argon', '#C0D0FF'],
];

const NO_KEYWORD_COLOR = '#999999';

export function colorFromName(name: string): string {
  const lower = name.toLowerCase();
  return materialColorKeywords.find(([keyword]) => lower.includes(keyword))?.[1] ?? NO_KEYWORD_COLOR;
}

/** "0x" or "#" and six hexadecimal digits, as "#" and upper case; anything else null. */
export function colorFromRgb(rgb: string | null): string | null {
  const match = rgb === null ? null : /^(?:0x|#)([0-9a-fA-F]{6})$/.exec(rgb);
  return match ? `#${match[1].toUpperCase()}` : null;
}

export function categoryFromName(name: string): MaterialCategory {
  const lower = name.toLowerCase();
  if (lower.includes('fiberglass')) return 'insulation';
  if (lower.includes('glass') || lower.includes('glazing')) return 'glazing';
  if (['air', 'gas', 'argon', 'cavity'].some((word) => lower.includes(word))) return 'gas';
  if (lower.includes('insulation')) return 'insulation';
  return 'solid';
}

/** "Steel - Stainless (Oxidized)" → steel_stainless_oxidized; may be empty. */
export function slugOf(name: string): string {
  return name.toLowerCase().replace(/[^a-z0-9]+/g, '_').replace(/^_/, '').replace(/_$/, '');
}

/**
 * A material id not yet in `taken`, which it joins. Assembly keys conductivity by id, so two
 * names with one slug ("Air Gap", "air-gap") must not share it: the later ones get _2, _3, ...
 */
export function uniqueSlug(name: string, taken: Set<string>): string {
  const base = slugOf(name) || 'material';
  let id = base;
  for (let n = 2; taken.has(id); n++) id = `${base}_${n}`;
  taken.add(id);
  return id;
}

export interface ConditionFigures {
  /** The `Type` attribute read as an integer; undefined without the attribute, null when unreadable. */
  type: number | null | undefined;
  name: string;
  filmCoefficient: number;
  temperature: number;
  heatFlux: number;
}

export function conditionType({ type, name, filmCoefficient: h, temperature: t, heatFlux }: ConditionFigures): BoundaryType {
  const namedAdiabatic = name.toLowerCase().includes('adiabatic');
  // THERM files give "Adiabatic" the fixed-temperature type 0; read literally it would be a 0 °C sink.
  if (type === 0) return namedAdiabatic ? 'adiabatic' : 'fixed_temp';
  if (type === 1) return 'convective';
  if (type !== undefined) return 'adiabatic';
  if (namedAdiabatic) return 'adiabatic';
  if (h > 0 && t !== 0) return 'convective';
  if (heatFlux === 0) return h > 0 ? 'convective' : 'adiabatic';
  return 'fixed_temp';
}

export function conditionTag(name: string, type: BoundaryType, temperature: number): BoundaryTag {
  const lower = name.toLowerCase();
  const names = (words: string[], prefix: string) => words.some((w) => lower.includes(w)) || lower.startsWith(prefix);
  if (names(['interior', 'inside', 'indoor', 'inner', 'int '], 'int')) return 'interior';
  if (names(['exterior', 'outside', 'outdoor', 'outer', 'ext '], 'ext')) return 'exterior';
  if (type === 'adiabatic') return 'adiabatic';
  if (type === 'convective') {
    if (temperature > 10) return 'interior';
    if (temperature <= 0) return 'exterior';
  }
  return '';
}
