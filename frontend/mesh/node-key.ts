// The text key under which a mesh indexes its nodes. It is built from the
// mesher's own merge key (round(v·1e8), halves away from zero, saturated to
// the signed 64-bit range), so two points are one key exactly when the
// mesher made them one node; -1e-9 and 0 share "0.00000000". A NaN
// coordinate is written "NaN": no node has one, so it must find none.

const SCALE = 1e8;
const INT64_LIMIT = 2 ** 63;
const INT64_MAX_DIGITS = '9223372036854775807';
const INT64_MIN_DIGITS = '9223372036854775808';

/** The mesher's merge key of one coordinate; ±2^63 stand for the saturated ends. */
export function mergeKeyComponent(value: number): number {
  const scaled = value * SCALE;
  if (Number.isNaN(scaled)) return 0;
  const rounded = scaled < 0 ? -Math.round(-scaled) : Math.round(scaled);
  if (rounded >= INT64_LIMIT) return INT64_LIMIT;
  if (rounded < -INT64_LIMIT) return -INT64_LIMIT;
  return rounded === 0 ? 0 : rounded;
}

function keyDigits(magnitude: number, negative: boolean): string {
  if (magnitude >= INT64_LIMIT) return negative ? INT64_MIN_DIGITS : INT64_MAX_DIGITS;
  return magnitude < 2 ** 53 ? String(magnitude) : BigInt(magnitude).toString();
}

/** The key component as fixed-point text with exactly 8 decimals, e.g. "12.50000000". */
function fixed8(key: number): string {
  const negative = key < 0;
  const digits = keyDigits(Math.abs(key), negative).padStart(9, '0');
  return `${negative ? '-' : ''}${digits.slice(0, -8)}.${digits.slice(-8)}`;
}

function keyText(value: number): string {
  return Number.isNaN(value) ? 'NaN' : fixed8(mergeKeyComponent(value));
}

export function nodeKey(x: number, y: number): string {
  return `${keyText(x)},${keyText(y)}`;
}
