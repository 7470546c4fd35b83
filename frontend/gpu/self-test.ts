// The double-single arithmetic checked on a new device against 64-bit
// arithmetic. A compiler that folds the error terms away (they then come out
// 0) or contracts them differently fails here, before any solve relies on it.
import { toDoubleSingle } from './double-single';

export const SELF_TEST_CASES: readonly (readonly [number, number])[] = [
  [Math.PI, Math.E],
  [1 / 3, 3.0000001],
  [273.15 + 1 / 7, 1e-3 * Math.SQRT2],
  [-0.123456789012345678, 98765.4321098765],
];

/** The kernel's input: (a.hi, a.lo, b.hi, b.lo) per case. */
export function selfTestInput(): Float32Array<ArrayBuffer> {
  return toDoubleSingle(SELF_TEST_CASES.flat());
}

function isExactPair(value: number, hi: number, lo: number): boolean {
  const expectedHi = Math.fround(value);
  return hi === expectedHi && lo === Math.fround(value - expectedHi);
}

/** Floats per case: two_sum and two_prod of the high parts, then ds_add, ds_mul, ds_div and a + a·b. */
export const SELF_TEST_FLOATS_PER_CASE = 12;

/** Whether the results match 64-bit arithmetic: the error-free steps exactly, the rest to 1e-12. */
export function selfTestPasses(results: Float32Array): boolean {
  const input = selfTestInput();
  return SELF_TEST_CASES.every((_, k) => {
    const [ah, al, bh, bl] = input.subarray(4 * k, 4 * k + 4);
    const r = results.subarray(SELF_TEST_FLOATS_PER_CASE * k, SELF_TEST_FLOATS_PER_CASE * (k + 1));
    if (!isExactPair(ah + bh, r[0], r[1]) || !isExactPair(ah * bh, r[2], r[3])) return false;
    const a = ah + al;
    const b = bh + bl;
    return [a + b, a * b, a / b, a + a * b].every((expected, op) => {
      const got = r[4 + 2 * op] + r[5 + 2 * op];
      return Math.abs(got - expected) <= 1e-12 * Math.abs(expected);
    });
  });
}
