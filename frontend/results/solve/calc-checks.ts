// What a calculation checks before it starts, and the overlap question, with
// their fixed texts and the tab each failure leads to.

import type { Project, RegionOverlap, TabId } from '../../model/types';
import { activeRegions } from '../../mesh/active-regions';

export interface PreCheckFailure {
  text: string;
  tab: TabId;
}

/** The first failed check, or none when the model can be calculated. */
export function calculationPreCheck(project: Project): PreCheckFailure | null {
  if (activeRegions(project).length === 0) {
    return { text: '⚠ No calc-active regions. Enable at least one region for calculation.', tab: 'geometry' };
  }
  if (project.boundaryConditions.length === 0) return { text: '⚠ Add boundary conditions first', tab: 'boundary' };
  if (!project.boundaryConditions.some((bc) => bc.edges.length > 0)) {
    return { text: '⚠ Assign edges to boundary conditions first', tab: 'boundary' };
  }
  return null;
}

/** The confirmation asked before calculating over overlapping regions. */
export function overlapQuestion(overlaps: readonly RegionOverlap[], regions: Project['regions']): string {
  const nameOf = (id: string) => regions.find((r) => r.id === id)?.name || id;
  return [
    `⚠ ${overlaps.length} overlapping region pair(s) detected:`,
    '',
    ...overlaps.map((o) => `  • ${nameOf(o.regionA)} ↔ ${nameOf(o.regionB)} (${o.overlapArea.toFixed(1)} mm²)`),
    '',
    'Overlapping regions may cause incorrect FEM results.',
    '',
    'Click OK to continue anyway, or Cancel to fix manually.',
  ].join('\n');
}

export function overlapDeclinedText(count: number): string {
  return `⚠ ${count} overlapping region(s) — fix before calculating`;
}
