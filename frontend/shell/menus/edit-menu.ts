// The Edit menu: undo, redo, deleting the (first) selected region, and the
// overlap check with its list of pairs.
import { detectOverlaps } from '../../model/geometry';
import type { Project, RegionOverlap } from '../../model/types';
import { overlapPairsText, setStatus } from '../../ui/status';
import { registerMenuAction, type MenuContext } from './registry';

/** One line per pair: "  • A ↔ B (12.5 mm²)", a region without a name by its id. */
export function overlapList(project: Pick<Project, 'regions'>, overlaps: readonly RegionOverlap[]): string {
  const name = (id: string): string => project.regions.find((r) => r.id === id)?.name || id;
  return overlaps
    .map((o) => `  • ${name(o.regionA)} ↔ ${name(o.regionB)} (${o.overlapArea.toFixed(1)} mm²)`)
    .join('\n');
}

export function checkGeometry({ editor, statusEl, switchTab }: MenuContext, say: (text: string) => void = alert): void {
  const overlaps = detectOverlaps(editor.project.regions);
  editor.overlaps = overlaps;
  if (overlaps.length === 0) {
    setStatus(statusEl, '✓ No overlapping regions found');
    say('✓ Geometry check passed — no overlapping regions found.');
    return;
  }
  setStatus(statusEl, overlapPairsText(overlaps.length), 'overlap');
  say(`⚠ ${overlaps.length} overlapping region pair(s) detected:\n\n${overlapList(editor.project, overlaps)}`);
  switchTab('geometry');
}

export function registerEditMenu(): void {
  registerMenuAction('btn-undo', ({ editor }) => editor.undo());
  registerMenuAction('btn-redo', ({ editor }) => editor.redo());
  registerMenuAction('btn-delete', ({ editor }) => {
    const region = editor.getSelectedRegion();
    if (region) editor.deleteRegion(region.id);
  });
  registerMenuAction('btn-check-geometry', (context) => checkGeometry(context));
}
