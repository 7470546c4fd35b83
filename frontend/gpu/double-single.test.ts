import { describe, expect, test } from 'vitest';
import { fromDoubleSingle, toDoubleSingle } from './double-single';

describe('double-single conversion', () => {
  test('a value with more than 24 significant bits survives to about 2^-48 of its magnitude', () => {
    const values = [Math.PI, -1 / 3, 273.15 + 1e-9, 1e-7 * Math.E, 123456.789012345];
    const back = fromDoubleSingle(toDoubleSingle(values), values.length);
    values.forEach((value, i) => {
      expect(Math.abs(back[i] - value)).toBeLessThanOrEqual(Math.abs(value) * 2 ** -48);
      expect(back[i]).not.toBe(Math.fround(value));
    });
  });

  test('hi is the nearest float and an exact float has lo 0', () => {
    expect(Array.from(toDoubleSingle([0.5, -3, 1024.25]))).toEqual([0.5, 0, -3, 0, 1024.25, 0]);
    expect(toDoubleSingle([0.1])[0]).toBe(Math.fround(0.1));
  });

  test('only the first n pairs come back', () => {
    expect(Array.from(fromDoubleSingle(toDoubleSingle([1, 2, 3]), 2))).toEqual([1, 2]);
  });
});
