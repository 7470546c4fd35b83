// The one autosave entry in local storage: the current project's file
// without results, compact JSON. Writing never reports a failure; an entry
// that cannot be read counts as none.
import { readProjectFile } from './project-file-reader';
import { writeProjectFile } from './project-file-writer';
import type { Project } from './types';
import { readStoredJson, removeStored, writeStored } from '../shell/storage';

export const AUTOSAVE_KEY = 'vandrel_autosave';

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
  // A full or unavailable store drops the entry, and a project the writer cannot take is
  // skipped: the autosave is a convenience, not a save.
  try {
    writeStored(AUTOSAVE_KEY, JSON.stringify(writeProjectFile(project)));
  } catch {
    // Left as the last good entry.
  }
}

/** The stored project, or null when there is none or it cannot be read. */
export function loadAutosave(): Project | null {
  const stored = readStoredJson(AUTOSAVE_KEY);
  if (stored === undefined) return null;
  try {
    return readProjectFile(stored);
  } catch {
    return null;
  }
}

export function clearAutosave(): void {
  removeStored(AUTOSAVE_KEY);
}
