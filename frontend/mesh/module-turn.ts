// The page and its worker each hold an instance of the mesher module, and they
// take turns with it. In JavaScriptCore 2.50, the desktop host's engine,
// instances in two threads of one web process that load or run at the same
// time now and then trap, fail the refinement or silently give another mesh
// under load, whatever the engine options; one instance at a time gives the
// mesh V8 gives, every time. The turn is a Web Lock, so it spans the page and
// its workers; where there are no Web Locks (Node) there is one thread anyway.

/** The Web Lock's name; the engine soak's page takes the same turns under it. */
export const MODULE_LOCK = 'vandrel-mesher-module';

/**
 * Runs `work` once no other thread of this origin uses the module, and keeps
 * the module to it until `work` has settled. Turns are not reentrant: `work`
 * must not wait for another turn.
 */
export function inModuleTurn<T>(work: () => T | Promise<T>): Promise<T> {
  const locks = (globalThis.navigator as Navigator | undefined)?.locks;
  if (!locks) return Promise.resolve().then(work);
  return locks.request(MODULE_LOCK, () => work()) as Promise<T>;
}
