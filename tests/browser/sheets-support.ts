// Shared steps of the Sheets tab's browser tests: sheet points on screen in the fitted single
// view of an A4 landscape sheet, clicks and drags there, the tool strip, the PDF export's
// download, poppler's tools run on the saved file, and the viewport image it holds.
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import type { Sheet, SheetViewport } from '../../frontend/model/types';
import { clickMenu } from './shell-support';

/** Page point of a sheet point (mm) in the fitted single view of an A4 landscape sheet. */
export async function sheetPoint(page: Page, x: number, y: number): Promise<{ x: number; y: number }> {
  const box = (await page.locator('#sheet-canvas').boundingBox())!;
  const zoom = Math.min(box.width / (1.15 * 297), box.height / (1.15 * 210));
  return { x: box.x + box.width / 2 + (x - 148.5) * zoom, y: box.y + box.height / 2 + (y - 105) * zoom };
}

export async function clickSheet(page: Page, x: number, y: number): Promise<void> {
  const p = await sheetPoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

export async function dragSheet(page: Page, from: [number, number], to: [number, number], steps: number): Promise<void> {
  const a = await sheetPoint(page, ...from);
  const b = await sheetPoint(page, ...to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps });
  await page.mouse.up();
}

/** The sheet point (mm) where a viewport shows a model point (mm). */
export function modelOnSheet(vp: SheetViewport, mx: number, my: number): [number, number] {
  return [vp.x + vp.width / 2 + (mx - vp.modelCenter.x) * vp.modelScale, vp.y + vp.height / 2 - (my - vp.modelCenter.y) * vp.modelScale];
}

export const sheetTool = (page: Page, name: string): Promise<void> => page.click(`.tool-strip-btn[data-tool="${name}"]`);

export const firstSheet = (page: Page): Promise<Sheet> => page.evaluate(() => window.__vandrel!.editor.project.sheets[0]);

/** File ▸ Export PDF, the download saved into `dir` under its proposed name. */
export async function exportPdf(page: Page, dir: string): Promise<{ path: string; name: string }> {
  const download = page.waitForEvent('download');
  await clickMenu(page, 1, '#btn-export-pdf');
  const file = await download;
  const path = join(dir, file.suggestedFilename());
  await file.saveAs(path);
  return { path, name: file.suggestedFilename() };
}

/** One of poppler's tools on a file; a failing run throws with what it printed. */
export function poppler(tool: string, args: string[]): { stdout: string; stderr: string } {
  const run = spawnSync(tool, args, { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${tool} ${args.join(' ')}: status ${run.status}\n${run.stderr}`);
  return { stdout: run.stdout, stderr: run.stderr };
}

export const pdftotext = (path: string): string => poppler('pdftotext', ['-layout', path, '-']).stdout;

/** Pixels of a picture, top row first. */
export interface Pixels {
  width: number;
  height: number;
  rgb(i: number, j: number): number[];
}

/** The first page's viewport image as the PDF holds it, pixel for pixel (pdfimages writes binary PPM into `dir`). */
export function pdfImage(path: string, dir: string): Pixels {
  const prefix = join(dir, `image-${Date.now()}`);
  poppler('pdfimages', ['-f', '1', '-l', '1', path, prefix]);
  const file = readdirSync(dir).find((f) => join(dir, f).startsWith(prefix) && f.endsWith('.ppm'))!;
  const bytes = readFileSync(join(dir, file));
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.subarray(0, 40).toString('latin1'))!;
  const [width, height] = [Number(header[1]), Number(header[2])];
  const body = bytes.subarray(header[0].length);
  return { width, height, rgb: (i, j) => [...body.subarray((j * width + i) * 3, (j * width + i) * 3 + 3)] };
}
