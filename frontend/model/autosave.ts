// The one autosave entry in local storage: the current project's file
// without results, compact JSON. Writing never reports a failure; when it
// fails, the entry stays only if it holds an earlier state of the open
// project. An entry that cannot be read counts as none.
import { readProjectFile } from './project-file-reader';
import { writeProjectFile } from './project-file-writer';
import type { Project } from './types';
import { readStoredJson, removeStored, writeStored } from '../ui/storage';

export const AUTOSAVE_KEY = 'vandrel_autosave';

let keepStoredEntry: ((project: Project) => boolean) | null = null;
/** Whether the stored entry was written from the open project since it replaced the one before. */
let entryIsOfOpenProject = false;

/**
 * While the given test holds for the project about to be saved, autosaves
 * leave the stored entry alone (the start-up offer of that entry is still
 * open and nothing has been changed yet). Null lifts the hold.
 */
export function holdAutosave(test: ((project: Project) => boolean) | null): void {
  keepStoredEntry = test;
}

/** From a whole-project replacement on, the stored entry belongs to another project. */
export function noteProjectReplaced(): void {
  entryIsOfOpenProject = false;
}

function autosaveText(project: Project): string | null {
  try {
    return JSON.stringify(writeProjectFile(project));
  } catch {
    return null;
  }
}

export function autosaveProject(project: Project): void {
  if (keepStoredEntry?.(project)) return;
  const text = autosaveText(project);
  if (text !== null && writeStored(AUTOSAVE_KEY, text)) {
    entryIsOfOpenProject = true;
    return;
  }
  // A full or unavailable store, or a project the writer cannot take: the autosave is a
  // convenience, not a save, so nothing is said. An earlier state of this project may stay;
  // another project's entry must go, or recovery would offer it as the work in progress.
  if (!entryIsOfOpenProject) removeStored(AUTOSAVE_KEY);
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
