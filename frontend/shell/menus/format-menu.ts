// THERM XML, DXF and DWG: the imports and exports of the File menu. Their
// readers and writers are loaded on first use.
import { DXF_PICK, NO_FILE_SELECTED, pickTextFile, THMX_PICK } from '../../model/file-access';
import { raiseIdCountersPast } from '../../model/ids';
import type { Project, Region } from '../../model/types';
import { overlapPairsText, setStatus } from '../status';
import { exportFile } from './export-file';
import { registerMenuAction, type MenuContext } from './registry';

const cancelled = (error: unknown): boolean => error instanceof Error && error.message.includes(NO_FILE_SELECTED);

/** A THERM XML model in place of the project; a model without a region is refused. */
export async function importThmx({ editor, statusEl }: MenuContext): Promise<void> {
  let project;
  try {
    const picked = await pickTextFile(THMX_PICK);
    const { readThmxForImport } = await import('../../thmx');
    project = readThmxForImport(picked.text).project;
  } catch (error) {
    // The project stays as it was; the reason goes to the console only.
    if (!cancelled(error)) console.error('Import THMX failed:', error);
    return;
  }
  editor.replaceProject(project);
  const pairs = editor.overlaps.length;
  if (pairs > 0) setStatus(statusEl, overlapPairsText(pairs), 'overlap');
}

/** Appends the drawing's regions on the active layer; its lines are only counted. */
type AppendRegions = (draft: Project, regions: readonly Region[]) => void;

function appendDrawing(
  { editor, statusEl }: MenuContext,
  regions: readonly Region[],
  lineCount: number,
  format: string,
  append: AppendRegions,
): void {
  editor.updateProject((draft) => append(draft as Project, regions));
  editor.selectRegion(null);
  setStatus(statusEl, `Imported ${regions.length} regions, ${lineCount} lines from ${format}`);
}

export async function importDxf(context: MenuContext): Promise<void> {
  try {
    const picked = await pickTextFile(DXF_PICK);
    const { parseDxf, appendImportedRegions } = await import('../../dxf');
    raiseIdCountersPast(context.editor.project);
    const { regions, lines } = parseDxf(picked.text, context.editor.project.activeLayerId);
    appendDrawing(context, regions, lines.length, 'DXF', appendImportedRegions);
  } catch (error) {
    if (!cancelled(error)) console.error('Import DXF failed:', error);
  }
}

export async function importDwg(context: MenuContext): Promise<void> {
  try {
    const { importDwgFile, appendImportedRegions } = await import('../../dxf');
    raiseIdCountersPast(context.editor.project);
    const { regions, lines } = await importDwgFile(context.editor.project.activeLayerId);
    appendDrawing(context, regions, lines.length, 'DWG', appendImportedRegions);
  } catch (error) {
    if (!cancelled(error)) alert(error instanceof Error ? error.message : String(error));
  }
}

export function registerFormatMenu(): void {
  registerMenuAction('btn-import-thmx', importThmx);
  registerMenuAction('btn-import-dxf', importDxf);
  registerMenuAction('btn-import-dwg', importDwg);
  registerMenuAction('btn-export-thmx', async ({ editor, statusEl }) => {
    const { exportThmx } = await import('../../thmx');
    await exportFile(exportThmx(editor.project), 'model.thmx', 'THERM XML', ['thmx', 'xml'], 'application/xml', statusEl);
  });
  registerMenuAction('btn-export-dxf', async ({ editor, statusEl }) => {
    const { exportDxf } = await import('../../dxf');
    await exportFile(exportDxf(editor.project, editor.results), 'vandrel_export.dxf', 'AutoCAD DXF', ['dxf'], 'application/dxf', statusEl);
  });
}
