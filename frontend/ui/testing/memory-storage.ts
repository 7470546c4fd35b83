// A local storage for Node tests: an in-memory store, one that refuses values
// over a size (a full store), or one whose every call throws (a disabled or
// sandboxed store).
export function memoryStorage(initial: Record<string, string> = {}): Storage {
  const items = new Map(Object.entries(initial));
  return {
    get length() {
      return items.size;
    },
    clear: () => items.clear(),
    getItem: (key) => items.get(key) ?? null,
    key: (index) => [...items.keys()][index] ?? null,
    removeItem: (key) => void items.delete(key),
    setItem: (key, value) => void items.set(key, String(value)),
  };
}

/** Refuses a value longer than `limit` characters as a full browser store does, keeping the old one. */
export function fullStorage(limit: number, initial: Record<string, string> = {}): Storage {
  const store = memoryStorage(initial);
  const setItem = store.setItem;
  store.setItem = (key, value) => {
    if (String(value).length > limit) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    setItem(key, value);
  };
  return store;
}

export function throwingStorage(): Storage {
  const fail = (): never => {
    throw new DOMException('The operation is insecure.', 'SecurityError');
  };
  return { length: 0, clear: fail, getItem: fail, key: fail, removeItem: fail, setItem: fail };
}
