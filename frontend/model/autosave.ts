// The one autosave entry in local storage: the current project's file
// without results, compact JSON. Writing never reports a failure; an entry
// that cannot be read counts as none.
import { readProjectFile } from './project-file-reader';
import { writeProjectFile } from './project-file-writer';
import type { Project } from './types';

export const AUTOSAVE_KEY = 'vandrel_autosave';

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

let keepStoredEntry: ((project: Project) => boolean) | null = null;

/**
 * While the given test holds for the project about to be saved, autosaves
 * leave the stored entry alone (the start-up offer of that entry is still
 * open and nothing has been changed yet). Null lifts the hold.
 */
export function holdAutosave(test: ((project: Project) => boolean) | null): void {
  keepStoredEntry = test;
}

export function autosaveProject(project: Project): void {
  if (keepStoredEntry?.(project)) return;
  try {
    storage()?.setItem(AUTOSAVE_KEY, JSON.stringify(writeProjectFile(project)));
  } catch {
    // A full or unavailable store: the autosave is a convenience, not a save.
  }
}

/** The stored project, or null when there is none or it cannot be read. */
export function loadAutosave(): Project | null {
  try {
    const text = storage()?.getItem(AUTOSAVE_KEY);
    if (text === null || text === undefined) return null;
    return readProjectFile(JSON.parse(text));
  } catch {
    return null;
  }
}

export function clearAutosave(): void {
  try {
    storage()?.removeItem(AUTOSAVE_KEY);
  } catch {
    // Nothing to clear in a store that cannot be reached.
  }
}
