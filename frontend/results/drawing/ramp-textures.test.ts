import { describe, expect, test } from 'vitest';
import { temperatureColor } from './color-scale';
import { gradientTexels, QUALITY_COLORS, qualityTexels, qualityU, rampU, RAMP_TEXELS } from './ramp-textures';

describe('ramp texture', () => {
  test('texel k is temperatureColor(k/255), opaque', () => {
    const bytes = gradientTexels();
    expect(bytes).toHaveLength(256 * 4);
    for (let k = 0; k < 256; k++) {
      const [r, g, b, a] = bytes.subarray(4 * k, 4 * k + 4);
      expect(`rgb(${r},${g},${b})`).toBe(temperatureColor(k / 255));
      expect(a).toBe(255);
    }
  });

  /** The texel a linear sample at u lands on, as a fractional index. */
  const texelAt = (u: number) => u * RAMP_TEXELS - 0.5;

  test.each([
    ['the minimum', 10, 10, 20, 0],
    ['the maximum', 20, 10, 20, 255],
    ['the middle', 15, 10, 20, 127.5],
    ['above a manual range: clamped red', 99, 10, 20, 255],
    ['below it: clamped blue', -99, 10, 20, 0],
    ['an inverted range flips', 10, 20, 10, 255],
    ['NaN takes the bottom', NaN, 10, 20, 0],
  ])('%s samples texel %s', (_, t, min, max, texel) => {
    expect(texelAt(rampU(t, min, max))).toBeCloseTo(texel, 9);
  });
});

describe('quality texture', () => {
  test('red, yellow, green texels', () => {
    expect(Array.from(qualityTexels())).toEqual(QUALITY_COLORS.flatMap(([r, g, b]) => [r, g, b, 255]));
    expect(QUALITY_COLORS).toEqual([[220, 50, 50], [220, 200, 50], [50, 180, 80]]);
  });

  test.each([
    [5, 0],
    [14.999, 0],
    [15, 1],
    [24.9, 1],
    [25, 2],
    [60, 2],
  ])('a smallest angle of %s° takes texel %s at its centre', (angle, texel) => {
    expect(qualityU(angle)).toBeCloseTo((texel + 0.5) / 3, 12);
  });
});
