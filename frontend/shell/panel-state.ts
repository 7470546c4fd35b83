// The tool strip's and the right panel's stored layout. Both write the one
// record, always with all three fields, so a change of one never resets another.
import { readStoredJson, writeStored } from '../ui/storage';

export interface PanelState {
  /** Tool strip shows its labels (140 px) instead of icons only (40 px). */
  leftExpanded: boolean;
  /** Right panel folded to a 24 px strip. */
  rightCollapsed: boolean;
  /** Right panel width in px when open. */
  rightWidth: number;
}

export const PANEL_STATE_KEY = 'vandrel-panel-state';
export const RIGHT_WIDTH_DEFAULT = 280;
export const RIGHT_WIDTH_MIN = 200;
export const RIGHT_WIDTH_MAX = 500;

export const clampRightWidth = (width: number): number => Math.min(RIGHT_WIDTH_MAX, Math.max(RIGHT_WIDTH_MIN, width));

/** The defaults overlaid with each stored field that has the right type (and, for the width, range). */
export function loadPanelState(): PanelState {
  const stored = readStoredJson(PANEL_STATE_KEY);
  const record = typeof stored === 'object' && stored !== null && !Array.isArray(stored) ? (stored as Record<string, unknown>) : {};
  const flag = (value: unknown): boolean => value === true;
  const width = record.rightWidth;
  return {
    leftExpanded: flag(record.leftExpanded),
    rightCollapsed: flag(record.rightCollapsed),
    rightWidth:
      typeof width === 'number' && Number.isInteger(width) && width >= RIGHT_WIDTH_MIN && width <= RIGHT_WIDTH_MAX
        ? width
        : RIGHT_WIDTH_DEFAULT,
  };
}

/** Stores the record with one or more fields changed. */
export function updatePanelState(change: Partial<PanelState>): PanelState {
  const next = { ...loadPanelState(), ...change };
  writeStored(PANEL_STATE_KEY, JSON.stringify(next));
  return next;
}
