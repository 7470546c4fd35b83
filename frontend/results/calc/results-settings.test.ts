import { describe, expect, it } from 'vitest';
import { parseDecimalPlaces, parseIsothermCount, parseScaleLimit } from './results-settings';

describe('results settings typed values', () => {
  it.each([
    ['0', 0], ['10', 10], ['50', 50], ['51', null], ['-1', null], ['2.5', null], ['', null], ['abc', null], [' 7 ', 7],
  ])('isotherms %j → %s', (text, value) => expect(parseIsothermCount(text)).toBe(value));

  it.each([['-10', -10], ['35.5', 35.5], ['', null], ['x', null], ['Infinity', null]])('scale limit %j → %s', (text, value) => {
    expect(parseScaleLimit(text)).toBe(value);
  });

  it.each([['1', 1], ['4', 4], ['0', null], ['5', null], ['2.5', null]])('decimal places %j → %s', (text, value) => {
    expect(parseDecimalPlaces(text)).toBe(value);
  });
});
