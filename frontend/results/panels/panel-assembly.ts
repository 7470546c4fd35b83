// The calculation's panels in their tab containers; the Mesh, Calculate and
// group panels share the page's one solver worker.

import type { EditorApi } from '../../editor/editor-api';
import type { SolverWorkerClient } from '../../fe/worker-client';
import { MeshPanel } from '../../mesh/mesh-panel';
import type { TabId } from '../../model/types';
import { CalculatePanel } from './calculate-panel';
import { GroupPanel } from './group-panel';
import { ResultsPanel } from './results-panel';

export interface CalculationPanels {
  mesh: MeshPanel;
  calculate: CalculatePanel;
  results: ResultsPanel;
  groups: GroupPanel;
  /** The element estimate, refreshed whenever the Mesh or Calculate tab opens. */
  updateCalcEstimate(): void;
}

export function buildCalculationPanels(
  containers: Record<'geometry' | 'mesh' | 'calculate' | 'results', HTMLElement>,
  editor: EditorApi,
  statusEl: HTMLElement,
  switchTab: (tabId: TabId) => void,
  getWorker: () => SolverWorkerClient,
): CalculationPanels {
  const mesh = new MeshPanel(containers.mesh, editor, getWorker);
  return {
    mesh,
    calculate: new CalculatePanel(containers.calculate, editor, statusEl, switchTab, getWorker),
    results: new ResultsPanel(containers.results, editor),
    groups: new GroupPanel(containers.geometry, editor, statusEl, getWorker),
    updateCalcEstimate: () => mesh.updateCalcEstimate(),
  };
}
