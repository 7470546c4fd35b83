// Undo history of Immer patch pairs, with the pending drag that many mouse moves build up and the
// release records as one entry.
//
// Entries are valid only on the line of snapshots they were recorded on. Two rules keep them
// there: a pending drag is committed before anything else enters or leaves the stacks (its steps
// came first), and an entry moves between the stacks only once its patches applied.

import { applyPatches, type Patch } from 'immer';
import type { Project } from '../model/types';

export interface HistoryEntry {
  patches: Patch[];
  inversePatches: Patch[];
}

export const HISTORY_SIZE = 50;

export class UndoHistory {
  readonly undoStack: HistoryEntry[] = [];
  readonly redoStack: HistoryEntry[] = [];
  readonly maxSize = HISTORY_SIZE;
  private dragPatches: Patch[] = [];
  /** Newest step first, so applying them walks the drag back to its start. */
  private dragInversePatches: Patch[] = [];
  private dragging = false;

  get dragInProgress(): boolean {
    return this.dragging;
  }

  /** Records one edit. Empties the redo stack. */
  pushPatches(patches: Patch[], inversePatches: Patch[]): void {
    this.commitDrag();
    this.push({ patches, inversePatches });
  }

  /** Adds one drag step to the pending drag; nothing enters the stacks until `commitDrag`. */
  addDragStep(patches: Patch[], inversePatches: Patch[]): void {
    this.dragPatches.push(...patches);
    this.dragInversePatches.unshift(...inversePatches);
    this.dragging = true;
  }

  /**
   * Records the pending drag as one entry. Answers whether a drag was pending; a drag whose steps
   * changed nothing records no entry.
   */
  commitDrag(): boolean {
    if (!this.dragging) return false;
    const entry = { patches: this.dragPatches, inversePatches: this.dragInversePatches };
    this.dropDrag();
    if (entry.patches.length > 0) this.push(entry);
    return true;
  }

  /** Empties both stacks and forgets a pending drag: nothing recorded may reach another project. */
  clear(): void {
    this.undoStack.length = 0;
    this.redoStack.length = 0;
    this.dropDrag();
  }

  /** The snapshot before the newest entry, or null with nothing to undo. */
  undo(project: Project): Project | null {
    this.commitDrag();
    const entry = this.undoStack.at(-1);
    if (!entry) return null;
    const previous = applyPatches(project, entry.inversePatches);
    this.redoStack.push(this.undoStack.pop()!);
    return previous;
  }

  /** The snapshot after the newest undone entry, or null with nothing to redo. */
  redo(project: Project): Project | null {
    this.commitDrag();
    const entry = this.redoStack.at(-1);
    if (!entry) return null;
    const next = applyPatches(project, entry.patches);
    this.undoStack.push(this.redoStack.pop()!);
    return next;
  }

  private push(entry: HistoryEntry): void {
    this.undoStack.push(entry);
    if (this.undoStack.length > this.maxSize) this.undoStack.shift();
    this.redoStack.length = 0;
  }

  private dropDrag(): void {
    this.dragPatches = [];
    this.dragInversePatches = [];
    this.dragging = false;
  }
}
