// Double-single values: pairs (hi, lo) of 32-bit floats whose sum carries a
// 64-bit value to about 48 significant bits, interleaved hi, lo.

export function toDoubleSingle(values: ArrayLike<number>): Float32Array<ArrayBuffer> {
  const pairs = new Float32Array(values.length * 2);
  for (let i = 0; i < values.length; i++) {
    const hi = Math.fround(values[i]);
    pairs[2 * i] = hi;
    pairs[2 * i + 1] = values[i] - hi;
  }
  return pairs;
}

export function fromDoubleSingle(data: ArrayLike<number>, n: number): Float64Array {
  const values = new Float64Array(n);
  for (let i = 0; i < n; i++) values[i] = data[2 * i] + data[2 * i + 1];
  return values;
}
