// Page-wide id counters. They live in this one module so that every importer (editor, readers,
// THERM XML and DXF modules loaded later) draws from the same six counters.
//
// Counters are BigInt: ids read from files may carry numbers beyond 2^53, and a float counter would
// then stop advancing (1e21 + 1 === 1e21) or print in exponent form, handing out the same id twice.

import type { Project, Region } from './types';

interface Counter {
  prefix: string;
  pattern: RegExp;
  /** The number the next id will carry. */
  next: bigint;
}

function makeCounter(prefix: string, first: bigint): Counter {
  return { prefix, pattern: new RegExp(`^${prefix}(\\d+)$`), next: first };
}

const counters = {
  region: makeCounter('r', 1n),
  bc: makeCounter('bc', 1n),
  layer: makeCounter('layer-', 5n),
  sheet: makeCounter('sheet_', 1n),
  viewport: makeCounter('vp_', 1n),
  annotation: makeCounter('ann_', 1n),
};

type IdKind = keyof typeof counters;

function draw(counter: Counter): string {
  const id = counter.prefix + counter.next.toString();
  counter.next += 1n;
  return id;
}

export const newRegionId = (): string => draw(counters.region);
export const newBCId = (): string => draw(counters.bc);
export const newLayerId = (): string => draw(counters.layer);
export const newSheetId = (): string => draw(counters.sheet);
export const newViewportId = (): string => draw(counters.viewport);
export const newAnnotationId = (): string => draw(counters.annotation);

/** The number an id of this kind carries, or null when it is not of the form prefix + digits. */
function idNumber(kind: IdKind, id: unknown): bigint | null {
  if (typeof id !== 'string') return null;
  const match = counters[kind].pattern.exec(id);
  return match ? BigInt(match[1]) : null;
}

function largestNumber(kind: IdKind, ids: Iterable<unknown>): bigint {
  let m = 0n;
  for (const id of ids) {
    const n = idNumber(kind, id);
    if (n !== null && n > m) m = n;
  }
  return m;
}

function* regionIds(regions: readonly Region[]): Generator<unknown> {
  for (const region of regions) {
    yield region.id;
    if (Array.isArray(region.children)) yield* regionIds(region.children);
  }
}

function* recordIds(records: readonly unknown[] | undefined): Generator<unknown> {
  if (!Array.isArray(records)) return;
  for (const record of records) {
    if (record !== null && typeof record === 'object') yield (record as { id?: unknown }).id;
  }
}

/** Every id of each kind in use in a project. Sheets are carried unchecked from files, hence the guards. */
function idsInUse(project: Project): Record<IdKind, Iterable<unknown>> {
  const sheets = Array.isArray(project.sheets) ? project.sheets : [];
  const sheetParts = (key: 'viewports' | 'annotations'): unknown[] =>
    sheets.flatMap((sheet) => [...recordIds((sheet as unknown as Record<string, unknown[] | undefined>)?.[key])]);
  return {
    region: regionIds(project.regions),
    bc: recordIds(project.boundaryConditions),
    layer: recordIds(project.layers),
    sheet: recordIds(sheets),
    viewport: sheetParts('viewports'),
    annotation: sheetParts('annotations'),
  };
}

// A resync sets the counter one past the largest number in use, and may move it down.
function resync(kind: IdKind, ids: Iterable<unknown>): void {
  counters[kind].next = largestNumber(kind, ids) + 1n;
}

export const resyncRegionIds = (regions: readonly Region[]): void => resync('region', regionIds(regions));
export const resyncBCIds = (conditions: readonly { id: unknown }[]): void => resync('bc', recordIds(conditions));
export const resyncLayerIds = (layers: readonly { id: unknown }[]): void => resync('layer', recordIds(layers));

/** Moves all six counters to just past the numbers of a project that has been read. */
export function resyncAllIds(project: Project): void {
  const ids = idsInUse(project);
  for (const kind of Object.keys(counters) as IdKind[]) resync(kind, ids[kind]);
}

/**
 * Raises (never lowers) every counter past the numbers in use in the current project. Called after
 * a read whose project is not adopted at once (group import, recovery offer), which left the
 * counters at that other project's numbers.
 */
export function raiseIdCountersPast(project: Project): void {
  const ids = idsInUse(project);
  for (const kind of Object.keys(counters) as IdKind[]) {
    const needed = largestNumber(kind, ids[kind]) + 1n;
    if (needed > counters[kind].next) counters[kind].next = needed;
  }
}
