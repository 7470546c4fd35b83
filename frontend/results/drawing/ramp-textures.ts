// Texel bytes of the GPU view's two textures: the temperature ramp and the
// three mesh-quality colours. Kept apart from PixiJS so they can be checked in Node.

import { rampColor, toByte } from './color-scale';

export const RAMP_TEXELS = 256;

/** RGBA bytes of the ramp: texel k has the colour of `temperatureColor(k / 255)`. */
export function gradientTexels(): Uint8ClampedArray {
  const bytes = new Uint8ClampedArray(RAMP_TEXELS * 4);
  for (let k = 0; k < RAMP_TEXELS; k++) {
    const [r, g, b] = rampColor(k / (RAMP_TEXELS - 1));
    bytes.set([toByte(r), toByte(g), toByte(b), 255], k * 4);
  }
  return bytes;
}

/** Red (smallest angle below 15°), yellow (below 25°), green. */
export const QUALITY_COLORS: readonly (readonly [number, number, number])[] = [
  [220, 50, 50],
  [220, 200, 50],
  [50, 180, 80],
];

export function qualityTexels(): Uint8ClampedArray {
  const bytes = new Uint8ClampedArray(QUALITY_COLORS.length * 4);
  QUALITY_COLORS.forEach(([r, g, b], i) => bytes.set([r, g, b, 255], i * 4));
  return bytes;
}

/** The texel centre (u) of a triangle's quality colour. */
export function qualityU(minAngleDeg: number): number {
  if (minAngleDeg < 15) return 0.5 / 3;
  if (minAngleDeg < 25) return 1.5 / 3;
  return 2.5 / 3;
}

/**
 * u of a temperature in the ramp: the fraction of [min, max] clamped to [0, 1] and
 * moved onto the texel centres, so linear sampling gives texel k exactly at k / 255.
 */
export function rampU(temperature: number, min: number, max: number): number {
  const f = (temperature - min) / (max - min);
  const clamped = Number.isNaN(f) ? 0 : Math.min(1, Math.max(0, f));
  return (0.5 + clamped * (RAMP_TEXELS - 1)) / RAMP_TEXELS;
}
