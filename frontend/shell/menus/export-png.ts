// Export PNG: the model view as the user sees it. With results the map is
// drawn on the GPU view's canvas beneath the model canvas, which is
// transparent there, so the picture is composed of the background, the map
// and the model canvas, and has no transparent pixel.
import type { EditorApi } from '../../editor/editor-api';
import { baseName } from '../../model/file-access';
import { isDesktopApp } from '../../model/host-bridge';
import { downloadCanvasPng } from '../browser-files';
import { setStatus } from '../../ui/status';
import { chooseSavePath, showingExportFailure, writeHostBinaryFile } from '../../model/export-file';
import type { MenuContext } from './registry';

export const DESKTOP_PNG_NAME = 'vandrel_export.png';

function backgroundOf(canvas: HTMLCanvasElement): string {
  for (let element: HTMLElement | null = canvas; element; element = element.parentElement) {
    const colour = getComputedStyle(element).backgroundColor;
    if (colour && colour !== 'transparent' && !/rgba\(.*,\s*0\)$/.test(colour)) return colour;
  }
  return '#ffffff';
}

export function composeModelImage(editor: Pick<EditorApi, 'canvas' | 'meshView'>): HTMLCanvasElement {
  const model = editor.canvas;
  const image = document.createElement('canvas');
  image.width = model.width;
  image.height = model.height;
  const ctx = image.getContext('2d');
  if (!ctx) throw new Error('No 2-D drawing context for the export');
  ctx.fillStyle = backgroundOf(model);
  ctx.fillRect(0, 0, image.width, image.height);
  const map = editor.meshView.canvas;
  if (map && map.width > 0 && map.height > 0 && map.style.display !== 'none') ctx.drawImage(map, 0, 0, image.width, image.height);
  ctx.drawImage(model, 0, 0);
  return image;
}

function pngBytes(canvas: HTMLCanvasElement): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => {
      if (!blob) return reject(new Error('The picture could not be encoded as PNG'));
      blob.arrayBuffer().then((buffer) => resolve(new Uint8Array(buffer)), reject);
    }, 'image/png');
  });
}

export function exportPng({ editor, statusEl }: MenuContext): Promise<void> {
  return showingExportFailure(async () => {
    const image = composeModelImage(editor);
    if (!isDesktopApp()) {
      downloadCanvasPng(image);
      return;
    }
    const path = await chooseSavePath('Export PNG', DESKTOP_PNG_NAME, 'PNG Image', ['png']);
    if (path === null) return;
    await writeHostBinaryFile(path, await pngBytes(image));
    setStatus(statusEl, `Exported to ${baseName(path)}`);
  }, statusEl);
}
