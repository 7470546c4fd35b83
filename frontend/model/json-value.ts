// Small accessors for parsed JSON of unknown shape. Only own keys are read, so that a file can never
// reach a value through an object's prototype ("constructor", "__proto__", ...).

export type JsonObject = Record<string, unknown>;

export function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The own property `key` of an object; undefined for anything else. */
export function field(value: unknown, key: string): unknown {
  return isObject(value) && Object.hasOwn(value, key) ? value[key] : undefined;
}

/** Present: anything but absent (null included). */
export const isPresent = (value: unknown): boolean => value !== undefined;

/** Missing: absent or null. */
export const isMissing = (value: unknown): value is null | undefined => value === undefined || value === null;

/** Set: anything but absent, null, false, 0 and the empty text. */
export const isSet = (value: unknown): boolean => !isMissing(value) && value !== false && value !== 0 && value !== '';

export const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
