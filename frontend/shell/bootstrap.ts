// The page's start-up, in its fixed order: each step relies on what the
// earlier ones built. An exception stops the start-up and reaches the page's
// error handler.
import { Editor } from '../editor/editor';
import { LayersPanel } from '../editor/panels/layers-panel';
import { createSolverWorkerClient, type SolverWorkerClient } from '../fe/worker-client';
import { autosaveProject } from '../model/autosave';
import { buildPanels } from './build-panels';
import { showDialog } from './dialog';
import { makeElement, makeInput, makePropRow, makeSelect, makeToggle } from '../ui/elements';
import { initLanguage, translate } from '../ui/i18n';
import { setupLanguageToggle } from './language-toggle';
import { setupMenus } from './menus/setup-menus';
import { requireElement } from './page-elements';
import { setupRightPanel } from './right-panel';
import { showRecoveryBanner } from './recovery-banner';
import { ShortcutsHelpDialog } from './shortcuts-help';
import { setStatus } from '../ui/status';
import { setupStatusBar } from './status-bar';
import { createTabContainers, setupTabs } from './tabs';
import { initTheme } from './theme';
import { setupToolStrip } from './tool-strip';
import { loadViewSettings, mergeStoredViewSettings } from './view-settings';
import { createSheetEditor, onSheetsTab, SheetsPanel } from '../sheets';

export function bootstrap(): void {
  // 1–2. Theme and language before anything is drawn.
  initTheme();
  initLanguage();

  // 3. The editor on the default project, and the shared status line.
  const editor = new Editor(requireElement<HTMLCanvasElement>('main-canvas'));
  const statusEl = requireElement('status-message');
  if (import.meta.env.MODE === 'test') window.__vandrel = { editor, shell: testHandles };

  // 4. Stored view settings, over the tabs the project has.
  const stored = loadViewSettings();
  if (stored) editor.updateProject((draft) => mergeStoredViewSettings(draft, stored));

  // 5. The offer of the autosaved project.
  showRecoveryBanner(
    (project) => {
      editor.replaceProject(project);
      editor.selectRegion(null);
      setStatus(statusEl, translate('status.restoredAutosave'));
    },
    () => editor.project,
  );

  // 6. One more autosave when the page goes.
  window.addEventListener('beforeunload', () => autosaveProject(editor.project));

  // 7–12. Sheet editor, tool strip, right panel, layers, tab containers, sheets panel.
  const sheetEditor = createSheetEditor(requireElement<HTMLCanvasElement>('sheet-canvas'), editor);
  const { setSheetMode } = setupToolStrip(requireElement('tool-strip'), editor, sheetEditor);
  setupRightPanel();
  const layersList = requireElement('layers-list');
  new LayersPanel(layersList, editor);
  const containers = createTabContainers(requireElement('context-panel'));
  new SheetsPanel(containers.sheets, sheetEditor);

  // 13. Tabs; clicks only arrive after start-up, when the estimate exists.
  let updateCalcEstimate = (): void => {};
  const { switchTab } = setupTabs(
    editor,
    containers,
    requireElement('right-panel-header'),
    layersList,
    (tabId) => {
      if (tabId === 'mesh' || tabId === 'calculate') updateCalcEstimate();
    },
    (tabId) => {
      setSheetMode(tabId === 'sheets');
      onSheetsTab(tabId === 'sheets', sheetEditor);
    },
  );

  // 14–15. Every tab's panels, then the Geometry tab. The panels share one solver worker,
  // started when the first of them needs it.
  let worker: SolverWorkerClient | null = null;
  const getWorker = (): SolverWorkerClient => (worker ??= createSolverWorkerClient());
  updateCalcEstimate = buildPanels(containers, editor, statusEl, switchTab, getWorker).updateCalcEstimate;
  switchTab('geometry');

  // 16. A new help dialog on every "?".
  editor.onHelpRequest(() => new ShortcutsHelpDialog());

  // 17–19. Menus (after the panels: they wire the panels' collapsible headings), language, status bar.
  setupMenus(editor, statusEl, switchTab, sheetEditor);
  setupLanguageToggle(editor, switchTab);
  setupStatusBar(
    editor,
    requireElement('status-coords'),
    requireElement('status-zoom'),
    statusEl,
    requireElement('status-overlap'),
  );
}

// What the browser tests reach besides the editor (test builds only).
const testHandles = {
  makeElement,
  makeInput,
  makeSelect,
  makePropRow,
  makeToggle,
  showDialog,
};

declare global {
  interface Window {
    /** Test builds only: handles for the browser tests. */
    __vandrel?: { editor: Editor; shell: typeof testHandles };
  }
}
