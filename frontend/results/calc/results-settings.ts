// Typed values of the Results panel's settings block: each is taken or
// refused (none), so a refused entry leaves the stored setting as it was.

import { readTypedNumber } from '../../ui/typed-number';

const MAX_ISOTHERMS = 50;

/** A whole number of isotherms from 0 to 50. */
export function parseIsothermCount(text: string): number | null {
  const value = readTypedNumber(text);
  return Number.isInteger(value) && value >= 0 && value <= MAX_ISOTHERMS ? value : null;
}

/**
 * A manual colour-scale limit. Any finite number is taken, a limit above the
 * other included; text that is no number is refused, since a stored NaN would
 * leave the project file without a readable limit.
 */
export function parseScaleLimit(text: string): number | null {
  const value = readTypedNumber(text);
  return Number.isFinite(value) ? value : null;
}

/** One of the offered 1 to 4 decimal places. */
export function parseDecimalPlaces(text: string): number | null {
  const value = Number(text);
  return Number.isInteger(value) && value >= 1 && value <= 4 ? value : null;
}
