import { describe, expect, it } from 'vitest';
import { mergeKeyComponent, nodeKey } from './node-key';

describe('nodeKey', () => {
  it.each([
    [12.5, 0, '12.50000000,0.00000000'],
    [12.500000004, 0, '12.50000000,0.00000000'],
    // The mesher makes -1e-9 and 0 one node; toFixed would write "-0.00000000".
    [-1e-9, 1e-9, '0.00000000,0.00000000'],
    [-2.5e-8, 2.5e-8, '-0.00000003,0.00000003'],
    [-1234.56789, 0.1, '-1234.56789000,0.10000000'],
    [1e300, -Infinity, '92233720368.54775807,-92233720368.54775808'],
    [NaN, 9e10, 'NaN,90000000000.00000000'],
  ])('(%s, %s) -> %s', (x, y, key) => {
    expect(nodeKey(x, y)).toBe(key);
  });

  it('rounds halves away from zero like the mesher', () => {
    expect(-2.5e-8 * 1e8).toBe(-2.5);
    expect(mergeKeyComponent(-2.5e-8)).toBe(-3);
    expect(mergeKeyComponent(2.5e-8)).toBe(3);
    expect(Object.is(mergeKeyComponent(-1e-9), 0)).toBe(true);
  });
});
