// THERM XML, DXF and DWG: the imports and exports of the File menu. Their
// readers and writers are loaded on first use.
import { DXF_PICK, NO_FILE_SELECTED, pickTextFile, THMX_PICK } from '../../model/file-access';
import { raiseIdCountersPast } from '../../model/ids';
import type { Project, Region } from '../../model/types';
import type { ThmxImport } from '../../thmx';
import { translate } from '../../ui/i18n';
import { overlapPairsText, setStatus } from '../../ui/status';
import { exportFile, showingExportFailure } from '../../model/export-file';
import { adoptProject } from './file-menu';
import { registerMenuAction, type MenuContext } from './registry';

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

/** A cancelled picker ends an import silently; any other failure is shown as the reader's own message. */
function refuseImport(label: string, error: unknown): void {
  const message = messageOf(error);
  if (message.includes(NO_FILE_SELECTED)) return;
  console.error(label, error);
  alert(message);
}

/** The THERM XML reader's kinds of left-out content, as the user reads them. */
export const thmxKindLabel = (kind: string): string => {
  const key = `import.kind.${kind}`;
  const label = translate(key);
  return label === key ? kind : label;
};

/**
 * " — skipped: 2 × SPLINE, 1 × INSERT" for what a reader left out (kinds in the order it met
 * them), or "" when it used everything.
 */
export function skippedText(skipped: Readonly<Record<string, number>>, label: (kind: string) => string = (kind) => kind): string {
  const parts = Object.entries(skipped)
    .filter(([, count]) => count > 0)
    .map(([kind, count]) => `${count} × ${label(kind)}`);
  return parts.length === 0 ? '' : ` — ${translate('import.skipped')}: ${parts.join(', ')}`;
}

/** A THERM XML model in place of the project; text that is no model, or a model without a region, is refused. */
export async function importThmx({ editor, statusEl }: MenuContext): Promise<void> {
  let reading: ThmxImport;
  try {
    const picked = await pickTextFile(THMX_PICK);
    const { readThmxForImport } = await import('../../thmx');
    reading = readThmxForImport(picked.text);
  } catch (error) {
    // Nothing was replaced, so the project and its autosave stay as they were.
    refuseImport('Import THMX failed:', error);
    return;
  }
  adoptProject(editor, reading.project);
  const pairs = editor.overlaps.length;
  if (pairs > 0) setStatus(statusEl, overlapPairsText(pairs), 'overlap');
  // After the replacement's own message (region count or overlap warning), in its colour.
  statusEl.textContent += skippedText(reading.skipped, thmxKindLabel);
}

/** Appends the drawing's regions on the active layer; its lines are only counted. */
type AppendRegions = (draft: Project, regions: readonly Region[]) => void;

interface Drawing {
  regions: readonly Region[];
  lines: readonly unknown[];
  skipped: Readonly<Record<string, number>>;
}

function appendDrawing({ editor, statusEl }: MenuContext, drawing: Drawing, format: string, append: AppendRegions): void {
  editor.updateProject((draft) => append(draft as Project, drawing.regions));
  editor.selectRegion(null);
  setStatus(
    statusEl,
    `Imported ${drawing.regions.length} regions, ${drawing.lines.length} lines from ${format}${skippedText(drawing.skipped)}`,
  );
}

export async function importDxf(context: MenuContext): Promise<void> {
  try {
    const picked = await pickTextFile(DXF_PICK);
    const { parseDxf, appendImportedRegions } = await import('../../dxf');
    raiseIdCountersPast(context.editor.project);
    appendDrawing(context, parseDxf(picked.text, context.editor.project.activeLayerId), 'DXF', appendImportedRegions);
  } catch (error) {
    refuseImport('Import DXF failed:', error);
  }
}

export async function importDwg(context: MenuContext): Promise<void> {
  try {
    const { importDwgFile, appendImportedRegions } = await import('../../dxf');
    raiseIdCountersPast(context.editor.project);
    appendDrawing(context, await importDwgFile(context.editor.project.activeLayerId), 'DWG', appendImportedRegions);
  } catch (error) {
    refuseImport('Import DWG failed:', error);
  }
}

export function registerFormatMenu(): void {
  registerMenuAction('btn-import-thmx', importThmx);
  registerMenuAction('btn-import-dxf', importDxf);
  registerMenuAction('btn-import-dwg', importDwg);
  registerMenuAction('btn-export-thmx', ({ editor, statusEl }) =>
    showingExportFailure(async () => {
      const { exportThmx } = await import('../../thmx');
      await exportFile(exportThmx(editor.project), 'model.thmx', 'THERM XML', ['thmx', 'xml'], 'application/xml', statusEl);
    }, statusEl),
  );
  registerMenuAction('btn-export-dxf', ({ editor, statusEl }) =>
    showingExportFailure(async () => {
      const { exportDxf } = await import('../../dxf');
      await exportFile(exportDxf(editor.project, editor.results), 'vandrel_export.dxf', 'AutoCAD DXF', ['dxf'], 'application/dxf', statusEl);
    }, statusEl),
  );
}
