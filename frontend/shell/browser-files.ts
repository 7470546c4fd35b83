// The browser's file access: a hidden file input for picking, a temporary
// object address on a hidden link for downloads.
import { installBrowserFiles, NO_FILE_SELECTED, type BrowserFiles, type PickedFile } from '../model/file-access';

function readAsText(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result ?? ''));
    reader.onerror = () => reject(reader.error ?? new Error(`Could not read ${file.name}`));
    reader.readAsText(file);
  });
}

export function pickFile(accept: string): Promise<PickedFile> {
  return new Promise((resolve, reject) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.style.display = 'none';
    const finish = (): void => input.remove();
    input.addEventListener('change', () => {
      finish();
      const file = input.files?.[0];
      if (!file) {
        reject(new Error(NO_FILE_SELECTED));
        return;
      }
      readAsText(file).then((text) => resolve({ file: file.name, text }), reject);
    });
    // Chromium reports a closed chooser; older browsers raise nothing and the
    // operation simply never completes.
    input.addEventListener('cancel', () => {
      finish();
      reject(new Error(NO_FILE_SELECTED));
    });
    document.body.append(input);
    input.click();
  });
}

function downloadUrl(name: string, url: string): void {
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
}

export function downloadBlob(name: string, content: Blob): void {
  const url = URL.createObjectURL(content);
  downloadUrl(name, url);
  // Released after the click has handed the address to the download.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

export const BROWSER_PNG_NAME = 'vandra_export.png';

export function downloadCanvasPng(canvas: HTMLCanvasElement): void {
  downloadUrl(BROWSER_PNG_NAME, canvas.toDataURL('image/png'));
}

export const browserFiles: BrowserFiles = { pickFile, download: downloadBlob };

export function installPageFileAccess(): void {
  installBrowserFiles(browserFiles);
}
