// The colour scale of the whole system: blue, cyan, green, yellow, red in four
// equal linear bands over [0, 1].

export type RampColor = [r: number, g: number, b: number];

/** Components as fractions 0 … 1; `temperatureColor` and the GPU ramp both come from here. */
export function rampColor(t: number): RampColor {
  const c = Number.isNaN(t) ? 0 : Math.min(1, Math.max(0, t));
  if (c < 0.25) return [0, c / 0.25, 1];
  if (c < 0.5) return [0, 1, 1 - (c - 0.25) / 0.25];
  if (c < 0.75) return [(c - 0.5) / 0.25, 1, 0];
  return [1, 1 - (c - 0.75) / 0.25, 0];
}

/** A component 0 … 1 as 0 … 255, halves upwards. */
export const toByte = (fraction: number): number => Math.floor(fraction * 255 + 0.5);

export function temperatureColor(t: number): string {
  const [r, g, b] = rampColor(t);
  return `rgb(${toByte(r)},${toByte(g)},${toByte(b)})`;
}
