// DWG drawings come in through the desktop host, which converts them to DXF text with LibreDWG;
// in a browser the import refuses.

import { DESKTOP_FRAMEWORK_NAME, invokeHost, isDesktopApp } from '../model/host-bridge';
import { parseDxf, type DxfImportResult } from './parse-dxf';

export const DWG_NEEDS_DESKTOP = `DWG import requires the desktop app (${DESKTOP_FRAMEWORK_NAME}). Use DXF import instead.`;
export const NO_FILE_SELECTED = 'No file selected';

export interface OpenDialogRequest {
  title: string;
  multiple: false;
  filters: { name: string; extensions: string[] }[];
}

/** What the import needs from the host; the page's bridge by default, fakes in tests. */
export interface DwgHost {
  isDesktop(): boolean;
  /** The chosen path, or null when the dialog was cancelled. */
  chooseFile(request: OpenDialogRequest): Promise<unknown>;
  invoke(command: string, args: object): Promise<unknown>;
}

const pageHost: DwgHost = {
  isDesktop: isDesktopApp,
  chooseFile: (options) => invokeHost('plugin:dialog|open', { options }),
  invoke: (command, args) => invokeHost(command, args),
};

/**
 * Asks for a DWG file, has the host convert it and reads the DXF text. A host failure rejects
 * with the host's own error, unchanged; a cancelled dialog with "No file selected".
 */
export async function importDwgFile(layerId = 'layer-1', host: DwgHost = pageHost): Promise<DxfImportResult> {
  if (!host.isDesktop()) throw new Error(DWG_NEEDS_DESKTOP);
  const path = await host.chooseFile({ title: 'Import DWG File', multiple: false, filters: [{ name: 'AutoCAD DWG', extensions: ['dwg'] }] });
  if (typeof path !== 'string' || path === '') throw new Error(NO_FILE_SELECTED);
  const dxfText = await host.invoke('convert_dwg_to_dxf', { dwgPath: path });
  if (typeof dxfText !== 'string') throw new Error('The DWG conversion answered without DXF text');
  return parseDxf(dxfText, layerId);
}
