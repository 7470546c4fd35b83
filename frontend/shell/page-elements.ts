// Looks up the static elements of the page; a missing one is a broken page
// and stops the start-up with its name.
export function requireElement<T extends HTMLElement = HTMLElement>(id: string): T {
  const element = document.getElementById(id);
  if (!element) throw new Error(`Missing element #${id}`);
  return element as T;
}
