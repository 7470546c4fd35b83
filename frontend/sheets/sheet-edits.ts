// Sheet edits as recipes on a project draft, and the readings of the panel's typed entries.
// Every element is found by id: a stale index would edit the wrong one after an undo.

import type { Draft } from 'immer';
import { createDefaultSheet } from '../model/defaults';
import { newAnnotationId, newViewportId } from '../model/ids';
import type { Project, Sheet, SheetAnnotation, SheetViewport, TitleBlock } from '../model/types';
import { readTypedInteger, readTypedNumber } from '../ui/typed-number';

/** Pasted copies sit this far right of and below their originals. */
export const PASTE_OFFSET = 10;

export function findSheet<P extends Project | Draft<Project>>(project: P, id: string | null): P['sheets'][number] | undefined {
  return id === null ? undefined : (project.sheets as P['sheets']).find((s) => s.id === id);
}

export interface SheetClipboard {
  viewports: SheetViewport[];
  annotations: SheetAnnotation[];
}

/** Deep copies of the selected elements, in selection order. */
export function copyElements(sheet: Sheet, ids: readonly string[]): SheetClipboard {
  const clipboard: SheetClipboard = { viewports: [], annotations: [] };
  for (const id of ids) {
    const vp = sheet.viewports.find((v) => v.id === id);
    if (vp) clipboard.viewports.push(structuredClone(vp));
    const ann = sheet.annotations.find((a) => a.id === id);
    if (ann) clipboard.annotations.push(structuredClone(ann));
  }
  return clipboard;
}

/**
 * Appends fresh copies moved by the paste offset and answers their ids in order. A dimension's
 * or arrow's second point is not moved: it is drawn where it was.
 */
export function pasteElements(sheet: Draft<Sheet>, clipboard: SheetClipboard): string[] {
  const ids: string[] = [];
  for (const vp of clipboard.viewports) {
    const copy = { ...structuredClone(vp), id: newViewportId(), x: vp.x + PASTE_OFFSET, y: vp.y + PASTE_OFFSET };
    sheet.viewports.push(copy);
    ids.push(copy.id);
  }
  for (const ann of clipboard.annotations) {
    const copy = { ...structuredClone(ann), id: newAnnotationId(), x: ann.x + PASTE_OFFSET, y: ann.y + PASTE_OFFSET };
    sheet.annotations.push(copy);
    ids.push(copy.id);
  }
  return ids;
}

export function removeElements(sheet: Draft<Sheet>, ids: ReadonlySet<string>): void {
  sheet.viewports = sheet.viewports.filter((v) => !ids.has(v.id));
  sheet.annotations = sheet.annotations.filter((a) => !ids.has(a.id));
}

/** Takes the sheet at `from` out and puts it in at `to`: after the target moving down, before it moving up. */
export function moveSheet(project: Draft<Project>, from: number, to: number): void {
  if (from === to || from < 0 || to < 0 || from >= project.sheets.length || to >= project.sheets.length) return;
  const [moved] = project.sheets.splice(from, 1);
  project.sheets.splice(to, 0, moved);
}

/** Numbered after the count so far, so a name can repeat once a sheet was deleted. */
export function newNamedSheet(existing: number): Sheet {
  return { ...createDefaultSheet(), name: `Sheet ${existing + 1}` };
}

export function defaultTitleBlock(projectVersion: string, now: Date): TitleBlock {
  return {
    company: '',
    project: projectVersion,
    author: '',
    date: now.toISOString().slice(0, 10),
    scale: '1:1',
    drawingNumber: '',
  };
}

export const SCALE_PRESETS: readonly { label: string; value: number }[] = [
  { label: '1:1', value: 1 },
  { label: '1:2', value: 0.5 },
  { label: '1:5', value: 0.2 },
  { label: '1:10', value: 0.1 },
  { label: '1:20', value: 0.05 },
  { label: '1:50', value: 0.02 },
  { label: '1:100', value: 0.01 },
  { label: '2:1', value: 2 },
  { label: '5:1', value: 5 },
  { label: '10:1', value: 10 },
];

/** The preset a scale shows as, or null for "Custom…". */
export function presetFor(scale: number): string | null {
  return SCALE_PRESETS.find((p) => Math.abs(p.value - scale) < 1e-9)?.label ?? null;
}

/** A typed custom scale, or null when it must be ignored (the previous scale stays). */
export function parseCustomScale(text: string): number | null {
  const value = readTypedNumber(text);
  return value > 0 ? value : null;
}

/** A typed font size as an integer; 12 when it gives no number or 0. Typed values outside 6 … 72 stay. */
export function parseFontSize(text: string): number {
  const value = readTypedInteger(text);
  return Number.isFinite(value) && value !== 0 ? value : 12;
}
