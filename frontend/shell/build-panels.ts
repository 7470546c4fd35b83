// Every tab's panels, in their fixed order. A panel appends itself to its
// tab's container, so the order here is the order on screen.
import type { EditorApi } from '../editor/editor-api';
import { BoundaryPanel } from '../editor/panels/boundary-panel';
import { MaterialsPanel } from '../editor/panels/materials-panel';
import type { TabId } from '../model/types';
import { buildCalculationPanels } from '../results/panel-assembly';
import { makeDiv, makeSpan } from './elements';
import { GeometrySettingsPanel } from './geometry-settings-panel';
import { PropertiesPanel } from './properties-panel';
import type { TabContainers } from './tabs';

/** The fixed block the Calculate panel fills with the figures of a result. */
function resultsSummaryBlock(): HTMLDivElement {
  const row = (label: string, id: string): HTMLDivElement => {
    const value = makeSpan('prop-value', '—');
    value.id = id;
    return makeDiv('prop-row', makeSpan('prop-label', label), value);
  };
  return makeDiv(
    'panel results-summary',
    makeDiv('panel-title', 'Results Summary'),
    row('U-factor', 'val-u-factor'),
    row('Min temp', 'val-min-temp'),
    row('Max temp', 'val-max-temp'),
    row('Total heat flow', 'val-heat-flow'),
  );
}

export function buildPanels(
  containers: TabContainers,
  editor: EditorApi,
  statusEl: HTMLElement,
  switchTab: (tabId: TabId) => void,
): { updateCalcEstimate: () => void } {
  new PropertiesPanel(containers.geometry, editor);
  new GeometrySettingsPanel(containers.geometry, editor);
  new MaterialsPanel(containers.materials, editor);
  new BoundaryPanel(containers.boundary, editor);
  // Mesh, Calculate, the Geometry tab's group panel (after the two above) and Results.
  const calculation = buildCalculationPanels(containers, editor, statusEl, switchTab);
  containers.results.append(resultsSummaryBlock());
  return { updateCalcEstimate: calculation.updateCalcEstimate };
}
