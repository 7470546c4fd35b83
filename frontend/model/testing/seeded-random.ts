// Seeded generators for the fuzz tests of every layer, so a failing case repeats
// from its seed, in Node and in the browser alike.

/** mulberry32: numbers in [0, 1). */
export function seededRandom(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** Park–Miller minimal standard generator: whole numbers in [0, limit). */
export function seededIntegers(seed: number): (limit: number) => number {
  let state = seed % 2147483647 || 1;
  return (limit: number) => {
    state = (state * 16807) % 2147483647;
    return state % limit;
  };
}
