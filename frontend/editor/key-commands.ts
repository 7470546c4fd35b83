// The editor's keyboard table. One dispatcher owns the gates (editing tabs only, never a key aimed
// at a text field) and walks the rows in order; the first matching row acts.

import type { TabId } from '../model/types';
import { isTextTarget } from '../ui/text-target';

/** The editor actions the keys reach. */
export interface KeyCommands {
  holdSpace(): void;
  undo(): void;
  redo(): void;
  copySelection(): void;
  pasteClipboard(): void;
  setTool(name: string): void;
  deleteSelectedRegion(): void;
  /** The active tool takes back its last placed point; false when it has none. */
  takeBackPoint(): boolean;
  toggleDimensions(): void;
  requestHelp(): void;
  dispatchToTool(key: string): void;
}

/** What the table reads of a key press. */
export interface KeyPress {
  readonly key: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly shiftKey: boolean;
  readonly target: EventTarget | null;
  preventDefault(): void;
}

interface KeyRow {
  matches(press: KeyPress): boolean;
  preventDefault: boolean;
  /** Without an action the row only suppresses the browser and the walk goes on. */
  run?(commands: KeyCommands, press: KeyPress): void;
}

const EDITING_TABS: ReadonlySet<TabId> = new Set<TabId>(['geometry', 'calculate', 'mesh']);

const command = (press: KeyPress): boolean => press.ctrlKey || press.metaKey;
const letter = (press: KeyPress, l: string): boolean => press.key.toLowerCase() === l;
const withCommand = (l: string) => (press: KeyPress) => command(press) && letter(press, l);
const plain = (l: string) => (press: KeyPress) => !command(press) && letter(press, l);
const key = (...names: string[]) => (press: KeyPress) => names.includes(press.key);

const KEY_TABLE: readonly KeyRow[] = [
  { matches: key(' '), preventDefault: true, run: (c) => c.holdSpace() },
  { matches: (p) => withCommand('z')(p) && p.shiftKey, preventDefault: true, run: (c) => c.redo() },
  { matches: withCommand('z'), preventDefault: true, run: (c) => c.undo() },
  { matches: withCommand('c'), preventDefault: true, run: (c) => c.copySelection() },
  { matches: withCommand('v'), preventDefault: true, run: (c) => c.pasteClipboard() },
  {
    matches: withCommand('d'),
    preventDefault: true,
    run: (c) => {
      c.copySelection();
      c.pasteClipboard();
    },
  },
  { matches: key('Escape'), preventDefault: false, run: (c) => c.setTool('select') },
  // Before the tool: the editor deletes the selected region, as the Edit menu's Delete does. But a
  // Backspace while a polygon is being drawn takes back its last point: the region deleted instead
  // would be the one finished just before, while the point meant stays.
  {
    matches: key('Delete', 'Backspace'),
    preventDefault: false,
    run: (c, p) => {
      if (p.key === 'Backspace' && c.takeBackPoint()) return;
      c.deleteSelectedRegion();
    },
  },
  // Tab cycles stacked regions in the select tool; keep the focus on the canvas.
  { matches: key('Tab'), preventDefault: true },
  { matches: plain('v'), preventDefault: false, run: (c) => c.setTool('select') },
  { matches: plain('p'), preventDefault: false, run: (c) => c.setTool('polygon') },
  { matches: plain('r'), preventDefault: false, run: (c) => c.setTool('rectangle') },
  { matches: plain('d'), preventDefault: false, run: (c) => c.toggleDimensions() },
  { matches: key('?'), preventDefault: false, run: (c) => c.requestHelp() },
  { matches: () => true, preventDefault: false, run: (c, p) => c.dispatchToTool(p.key) },
];

export const isEditingTab = (tab: TabId): boolean => EDITING_TABS.has(tab);

/** Runs the first matching row; nothing at all off the editing tabs or in a text field. */
export function handleKeyDown(press: KeyPress, activeTab: TabId, commands: KeyCommands): void {
  if (!isEditingTab(activeTab) || isTextTarget(press.target)) return;
  // Chromium's autofill sends key events without a key.
  if (typeof press.key !== 'string') return;
  for (const row of KEY_TABLE) {
    if (!row.matches(press)) continue;
    if (row.preventDefault) press.preventDefault();
    if (row.run) {
      row.run(commands, press);
      return;
    }
  }
}
