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

/**
 * A copy of parsed JSON in which every number that is not finite (1e400 parses as Infinity) is
 * null, as the writer would save it; null when the value nests deeper than `maxDepth` lists and
 * objects. Walks without recursion, so no depth can exhaust the stack. Own keys such as
 * "__proto__" stay ordinary keys of the copy.
 */
export function finiteJsonCopy(value: unknown, maxDepth: number): { value: unknown } | null {
  const copyOf = (v: unknown): unknown => {
    if (typeof v === 'number') return Number.isFinite(v) ? v : null;
    if (Array.isArray(v)) return new Array<unknown>(v.length);
    return isObject(v) ? {} : v;
  };
  const root = { value: copyOf(value) };
  const stack: { from: unknown; into: unknown; depth: number }[] = [{ from: value, into: root.value, depth: 1 }];
  while (stack.length > 0) {
    const { from, into, depth } = stack.pop()!;
    if (typeof from !== 'object' || from === null) continue;
    if (depth > maxDepth) return null;
    for (const key of Object.keys(from)) {
      const child = (from as JsonObject)[key];
      const copy = copyOf(child);
      Object.defineProperty(into, key, { value: copy, enumerable: true, writable: true, configurable: true });
      stack.push({ from: child, into: copy, depth: depth + 1 });
    }
  }
  return root;
}
