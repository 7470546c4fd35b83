// New, Open, Save and Save As.
import type { EditorApi, ReplacementData } from '../../editor/editor-api';
import { clearAutosave } from '../../model/autosave';
import { createDefaultProject } from '../../model/defaults';
import { NO_FILE_SELECTED, openProject, saveProject } from '../../model/file-access';
import type { Project } from '../../model/types';
import { confirmAction, DISCARD_PROJECT } from '../../ui/confirm';
import { translate } from '../../ui/i18n';
import { clearFailure, overlapPairsText, setStatus, showFailure } from '../../ui/status';
import { registerMenuAction, type MenuContext } from './registry';

/**
 * Replaces the project by one the user opened (a file, an example, a THERM XML model) and fits
 * the view to its regions, which may lie anywhere; New keeps the view instead.
 */
export function adoptProject(editor: EditorApi, project: Project, data?: ReplacementData): void {
  editor.replaceProject(project, data);
  editor.viewport.zoomToFit(editor.project.regions);
}

export async function newProject({ editor, statusEl }: MenuContext): Promise<void> {
  if (editor.project.regions.length > 0 && !(await confirmAction(DISCARD_PROJECT))) return;
  editor.replaceProject(createDefaultProject());
  setStatus(statusEl, translate('status.newProject'));
}

export async function openProjectFile({ editor, statusEl }: MenuContext): Promise<void> {
  let loaded;
  try {
    loaded = await openProject();
  } catch (error) {
    // A cancelled or unreadable file leaves the project as it was.
    if (!(error instanceof Error && error.message.includes(NO_FILE_SELECTED))) console.error('Open failed:', error);
    return;
  }
  adoptProject(editor, loaded.project, { results: loaded.results, groupResults: loaded.groupResults });
  const pairs = editor.overlaps.length;
  if (pairs > 0) setStatus(statusEl, overlapPairsText(pairs), 'overlap');
}

export async function saveProjectFile({ editor, statusEl }: MenuContext): Promise<void> {
  try {
    if (await saveProject(editor.project, editor.results, editor.groupResults)) {
      clearAutosave();
      clearFailure(statusEl);
    }
  } catch (error) {
    // The autosave stays: it may be the only copy of the work.
    console.error('Save failed:', error);
    showFailure(statusEl, error);
  }
}

export function registerFileMenu(): void {
  registerMenuAction('btn-new', newProject);
  registerMenuAction('btn-load', openProjectFile);
  registerMenuAction('btn-save', saveProjectFile);
  registerMenuAction('btn-save-as', saveProjectFile);
}
