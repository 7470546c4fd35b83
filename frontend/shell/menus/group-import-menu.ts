// Import as Group: a project file, THERM XML model or DXF drawing placed
// beside the current model, recorded as one group. The contents go in with
// one recorded change and the group record with a second.
import { appendGroupRecipe, appendImportedContentsRecipe } from '../../editor/ops/group-recipes';
import { createDefaultProject } from '../../model/defaults';
import { GROUP_PICK, NO_FILE_SELECTED, pickTextFile } from '../../model/file-access';
import { buildGroupImport } from '../../model/group-import';
import { raiseIdCountersPast } from '../../model/ids';
import { readProjectFile } from '../../model/project-file-reader';
import type { Project } from '../../model/types';
import { setStatus } from '../../ui/status';
import { skippedText, thmxKindLabel } from './format-menu';
import type { MenuContext } from './registry';

interface ReadImport {
  project: Project;
  fromDxf: boolean;
  /** What the THERM XML or DXF reader left out, by kind. */
  skipped: string;
}

async function readImported(current: Project, file: string, text: string): Promise<ReadImport> {
  const name = file.toLowerCase();
  if (name.endsWith('.dxf')) {
    const { parseDxf } = await import('../../dxf');
    // The drawing's regions draw ids from the counters: past the current project's first.
    raiseIdCountersPast(current);
    const { regions, skipped } = parseDxf(text, current.activeLayerId);
    const project = createDefaultProject();
    project.regions = regions;
    project.boundaryConditions = [];
    return { project, fromDxf: true, skipped: skippedText(skipped) };
  }
  if (name.endsWith('.thmx') || name.endsWith('.xml')) {
    const { readThmx } = await import('../../thmx');
    const { project, skipped } = readThmx(text);
    return { project, fromDxf: false, skipped: skippedText(skipped, thmxKindLabel) };
  }
  return { project: readProjectFile(JSON.parse(text) as unknown), fromDxf: false, skipped: '' };
}

export async function importAsGroup({ editor, statusEl }: MenuContext): Promise<void> {
  try {
    const picked = await pickTextFile(GROUP_PICK);
    const { project, fromDxf, skipped } = await readImported(editor.project, picked.file, picked.text);
    const gi = buildGroupImport(editor.project, project, picked.file);
    editor.updateProject(appendImportedContentsRecipe(gi));
    if (gi.group) editor.updateProject(appendGroupRecipe(gi.group));
    editor.selectRegion(null);
    editor.notifyChange();
    setStatus(
      statusEl,
      (fromDxf
        ? `Imported ${gi.regions.length} regions as group from DXF`
        : `Imported ${gi.regions.length} regions, ${gi.boundaryConditions.length} BCs as group`) + skipped,
    );
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    if (message.includes(NO_FILE_SELECTED) || message.includes('cancelled')) return;
    console.error('Import as group failed:', error);
    alert(`Import failed: ${message}`);
  }
}
