// One export written where the user says: through the desktop save dialog
// and a text or binary write, or as a browser download under its default
// name. `exportFile` passes its failures on; `showingExportFailure` is where
// an export's caller lets the user see them.
import { baseName, downloadFile, writeHostTextFile } from './file-access';
import { invokeHost, isDesktopApp } from './host-bridge';
import { setStatus, showFailure, statusElement } from '../ui/status';

/** Asks the desktop host for a path to save one file type to; null when the dialog was cancelled. */
export async function chooseSavePath(title: string, defaultName: string, filterName: string, extensions: string[]): Promise<string | null> {
  const path = await invokeHost<string | null>('plugin:dialog|save', {
    options: { title, defaultPath: defaultName, filters: [{ name: filterName, extensions }] },
  });
  return typeof path === 'string' && path !== '' ? path : null;
}

/** Writes bytes to a path the user chose; the file is created or replaced. */
export async function writeHostBinaryFile(path: string, bytes: Uint8Array): Promise<void> {
  await invokeHost('plugin:fs|write_file', bytes, {
    headers: { path: encodeURIComponent(path), options: JSON.stringify({}) },
  });
}

export async function exportFile(
  content: string | Uint8Array,
  defaultName: string,
  filterName: string,
  extensions: string[],
  mediaType: string,
  statusEl: HTMLElement | null = statusElement(),
): Promise<void> {
  if (isDesktopApp()) {
    const path = await chooseSavePath(`Export ${filterName}`, defaultName, filterName, extensions);
    if (path === null) return;
    if (typeof content === 'string') await writeHostTextFile(path, content);
    else await writeHostBinaryFile(path, content);
    if (statusEl) setStatus(statusEl, `Exported to ${baseName(path)}`);
    return;
  }
  const blob = typeof content === 'string' ? new Blob([content], { type: mediaType }) : new Blob([content as BlobPart], { type: mediaType });
  downloadFile(defaultName, blob);
  if (statusEl) setStatus(statusEl, `Exported ${defaultName}`);
}

/**
 * Runs one export and shows its failure as "⚠ …" in the status line, as a failed Save is shown:
 * a write the host could not finish (the file it aimed at is kept as it was) or an export that
 * refuses the project must never look like nothing happened.
 */
export async function showingExportFailure(run: () => Promise<void>, statusEl: HTMLElement | null = statusElement()): Promise<void> {
  try {
    await run();
  } catch (error) {
    console.error('Export failed:', error);
    if (statusEl) showFailure(statusEl, error);
  }
}
