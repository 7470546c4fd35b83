// The solve of one imported group on its own: its regions (whatever their
// layer) and conditions, all materials, and ψ against the group's own
// components when it has a list (an empty one included), else the project's.

import type { SolverModel } from '../../fe/types';
import type { SolverWorkerClient } from '../../fe/worker-client';
import type { MeshSettings, Project, PsiComponent, Results, SolverSettings } from '../../model/types';
import { resultsRecord, solveRequest } from './calc-run';
import { fixed, isFigure } from '../calc/format';
import { computeGroupPsi } from '../calc/psi';
import { toSolverRegion } from '../../mesh/active-regions';
import { solverMaterials, toSolverBC } from './solver-model';
import { pageText, type Translate } from './translate';

export interface GroupRun {
  readonly groupId: string;
  /** The name at the start of the solve, used in every text of the run. */
  readonly groupName: string;
  readonly model: SolverModel;
  readonly meshSettings: MeshSettings;
  readonly solverSettings: SolverSettings;
  readonly psiComponents: readonly PsiComponent[];
}

/** A translated text with "{0}" replaced by a name taken literally ("$&" in a name stays as typed). */
export function withName(template: string, name: string): string {
  return template.replace('{0}', () => name);
}

export type GroupSolveStart = { ok: true; run: GroupRun } | { ok: false; status: string | null };

/** The run of a group, or the status that stops it (none when the group is gone: nothing happens). */
export function startGroupSolve(project: Project, groupId: string, translate: Translate = pageText): GroupSolveStart {
  const group = project.groups.find((g) => g.id === groupId);
  if (!group) return { ok: false, status: null };
  const regionIds = new Set(group.regionIds);
  const bcIds = new Set(group.bcIds);
  const regions = project.regions.filter((r) => regionIds.has(r.id));
  if (regions.length === 0) return { ok: false, status: `⚠ ${translate('group.noRegions')}` };
  const bcs = project.boundaryConditions.filter((bc) => bcIds.has(bc.id));
  if (bcs.length === 0) return { ok: false, status: `⚠ ${translate('group.noBCs')}` };
  if (!bcs.some((bc) => bc.edges.length > 0)) return { ok: false, status: `⚠ ${translate('group.noBCEdges')}` };
  return {
    ok: true,
    run: {
      groupId,
      groupName: group.name,
      model: { regions: regions.map(toSolverRegion), bcs: bcs.map(toSolverBC), materials: solverMaterials(project) },
      meshSettings: { ...project.meshSettings },
      solverSettings: { ...project.solverSettings },
      psiComponents: (group.psiComponents ?? project.psiComponents).map((c) => ({ ...c })),
    },
  };
}

export function groupSolvingText(run: GroupRun, translate: Translate = pageText): string {
  return `⏳ ${withName(translate('group.solving'), run.groupName)}`;
}

export type GroupOutcome = { ok: true; results: Results; status: string } | { ok: false; status: string };

/** Sends the group's solve and waits for its own answer; the worker's error message is shown as it came. */
export async function runGroupSolve(
  run: GroupRun,
  context: { client: Pick<SolverWorkerClient, 'request'>; status(text: string): void; translate?: Translate },
  decimals: number,
): Promise<GroupOutcome> {
  const translate = context.translate ?? pageText;
  // Always a worker solve: the worker takes every id but "cholesky" as CPU conjugate gradients.
  const reply = await context.client.request(solveRequest(run), (progress: { type: string; message?: string }) => {
    if (progress.type === 'solve-progress') context.status(`⏳ [${run.groupName}] ${progress.message}`);
  });
  if (reply.type === 'error') {
    return { ok: false, status: `⚠ [${run.groupName}] ${translate('group.solverError').trimEnd()} ${reply.message}` };
  }
  const results = resultsRecord(reply, computeGroupPsi(reply.total_heat_flow, run.model.bcs, run.psiComponents));
  return { ok: true, results, status: `✓ [${run.groupName}] U=${fixed(results.u_factor, decimals)} W/m²K` };
}

export interface GroupCardLine {
  text: string;
  color?: '--green' | '--red';
  dim?: boolean;
  /** The fRsi line, whose "Rsi" is written as a subscript. */
  frsi?: boolean;
}

/** The result block of a group's card. */
export function groupCardLines(results: Results, decimals: number): GroupCardLine[] {
  const lines: GroupCardLine[] = [{ text: `U = ${fixed(results.u_factor, decimals)} W/(m²·K)`, color: '--green' }];
  if (isFigure(results.psi_value)) {
    lines.push({ text: `ψ = ${fixed(results.psi_value, 3)} W/(m·K)`, color: '--green' });
  }
  if (isFigure(results.frsi)) {
    const safe = results.frsi >= 0.72;
    lines.push({ text: `fRsi = ${fixed(results.frsi, decimals)}${safe ? ' ✅' : ' ❌'}`, color: safe ? '--green' : '--red', frsi: true });
  }
  lines.push({ text: `T: ${fixed(results.min_temp, decimals)}–${fixed(results.max_temp, decimals)} °C`, dim: true });
  return lines;
}
