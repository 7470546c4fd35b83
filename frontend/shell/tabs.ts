// The seven tabs: one hidden container per tab in the context panel, the tab
// bar's buttons, and the switch that shows one tab's panels and canvas.
import { TAB_IDS } from '../model/defaults';
import type { TabId } from '../model/types';
import { translate } from '../ui/i18n';

export type TabContainers = Record<TabId, HTMLElement>;

export const TAB_ICONS: Readonly<Record<TabId, string>> = {
  geometry: '📐',
  materials: '🧱',
  boundary: '🌡',
  mesh: '🔺',
  calculate: '▶',
  results: '📊',
  sheets: '📄',
};

/** What the tabs need of the editor. */
export interface TabHost {
  activeTab: TabId;
}

export function tabLabel(tabId: TabId): string {
  const key = `tab.${tabId}`;
  const text = translate(key);
  return text === key ? tabId : text;
}

export function createTabContainers(contextPanel: HTMLElement): TabContainers {
  const containers = {} as TabContainers;
  for (const id of TAB_IDS) {
    const container = document.createElement('div');
    container.className = 'tab-container';
    container.dataset.tab = id;
    container.style.display = 'none';
    contextPanel.append(container);
    containers[id] = container;
  }
  return containers;
}

let installed: ((tabId: TabId) => void) | null = null;

export function setupTabs(
  editor: TabHost,
  containers: TabContainers,
  header: HTMLElement,
  layersList: HTMLElement,
  onTab: (tabId: TabId) => void,
  onSwitch: (tabId: TabId) => void,
): { switchTab: (tabId: TabId) => void } {
  const buttons = [...document.querySelectorAll<HTMLElement>('.tab-bar .tab')];
  const divider = document.querySelector<HTMLElement>('.panel-divider');
  const mainCanvas = document.getElementById('main-canvas');
  const sheetCanvas = document.getElementById('sheet-canvas');

  function switchTo(tabId: TabId): void {
    editor.activeTab = tabId;
    for (const button of buttons) button.classList.toggle('active', button.dataset.tab === tabId);
    header.textContent = tabLabel(tabId);
    const geometry = tabId === 'geometry';
    layersList.style.display = geometry ? '' : 'none';
    if (divider) divider.style.display = geometry ? '' : 'none';
    for (const id of TAB_IDS) containers[id].style.display = 'none';
    containers[tabId].style.display = '';
    const sheets = tabId === 'sheets';
    if (mainCanvas) mainCanvas.style.display = sheets ? 'none' : '';
    if (sheetCanvas) sheetCanvas.style.display = sheets ? 'block' : 'none';
    onSwitch(tabId);
  }

  for (const button of buttons) {
    button.addEventListener('click', () => {
      const tabId = button.dataset.tab as TabId;
      if (!TAB_IDS.includes(tabId)) return;
      onTab(tabId);
      switchTo(tabId);
    });
  }
  installed = switchTo;
  return { switchTab: switchTo };
}

/** The switch that `setupTabs` installed; before it, nothing happens. */
export function switchTab(tabId: TabId): void {
  installed?.(tabId);
}
