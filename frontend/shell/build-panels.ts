// Every tab's panels, in their fixed order. A panel appends itself to its
// tab's container, so the order here is the order on screen.
import type { EditorApi } from '../editor/editor-api';
import type { SolverWorkerClient } from '../fe/worker-client';
import { BoundaryPanel } from '../editor/panels/boundary-panel';
import { MaterialsPanel } from '../editor/panels/materials-panel';
import type { TabId } from '../model/types';
import { buildCalculationPanels } from '../results/panels/panel-assembly';
import { ResultsSummaryBlock } from '../results/panels/results-summary-block';
import { GeometrySettingsPanel } from './geometry-settings-panel';
import { PropertiesPanel } from './properties-panel';
import type { TabContainers } from './tabs';

export function buildPanels(
  containers: TabContainers,
  editor: EditorApi,
  statusEl: HTMLElement,
  switchTab: (tabId: TabId) => void,
  getWorker: () => SolverWorkerClient,
): { updateCalcEstimate: () => void } {
  new PropertiesPanel(containers.geometry, editor);
  new GeometrySettingsPanel(containers.geometry, editor);
  new MaterialsPanel(containers.materials, editor);
  new BoundaryPanel(containers.boundary, editor);
  // Mesh, Calculate, the Geometry tab's group panel (after the two above) and Results.
  const calculation = buildCalculationPanels(containers, editor, statusEl, switchTab, getWorker);
  new ResultsSummaryBlock(containers.results, editor);
  return { updateCalcEstimate: calculation.updateCalcEstimate };
}
