import { describe, expect, test } from 'vitest';
import { rampColor, temperatureColor, toByte } from './color-scale';

describe('temperatureColor', () => {
  test.each([
    [-1, 'rgb(0,0,255)'],
    [0, 'rgb(0,0,255)'],
    [0.125, 'rgb(0,128,255)'],
    [0.25, 'rgb(0,255,255)'],
    [0.375, 'rgb(0,255,128)'],
    [0.5, 'rgb(0,255,0)'],
    [0.75, 'rgb(255,255,0)'],
    [0.875, 'rgb(255,128,0)'],
    [1, 'rgb(255,0,0)'],
    [7, 'rgb(255,0,0)'],
    [Infinity, 'rgb(255,0,0)'],
    [-Infinity, 'rgb(0,0,255)'],
    [NaN, 'rgb(0,0,255)'],
  ])('%s → %s', (t, color) => {
    expect(temperatureColor(t)).toBe(color);
  });

  test('the ramp in bytes is the CSS colour, at every texel of a 256-wide ramp', () => {
    for (let k = 0; k < 256; k++) {
      const [r, g, b] = rampColor(k / 255).map(toByte);
      expect(`rgb(${r},${g},${b})`).toBe(temperatureColor(k / 255));
    }
  });
});
