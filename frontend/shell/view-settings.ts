// Per-tab visibility switches remembered across starts. The stored record is
// read defensively: only tabs that are objects and flags that are booleans
// count, anything else is absent.
import { TAB_IDS } from '../model/defaults';
import { isObject } from '../model/json-value';
import type { Project, TabId, TabViewSettings, ViewSettings } from '../model/types';
import { readStoredJson, writeStored } from '../ui/storage';

export const VIEW_SETTINGS_KEY = 'vandrel_viewSettings';

export const VIEW_FLAGS: readonly (keyof TabViewSettings)[] = [
  'grid',
  'axes',
  'regionFills',
  'regionOutlines',
  'regionLabels',
  'bcEdges',
  'bcLabels',
  'materialLegend',
  'meshWireframe',
  'temperatureMap',
  'isotherms',
  'heatFluxArrows',
  'frsiPoint',
];

export type StoredViewSettings = Partial<Record<TabId, Partial<TabViewSettings>>>;

export function saveViewSettings(settings: ViewSettings): void {
  writeStored(VIEW_SETTINGS_KEY, JSON.stringify(settings));
}

export function loadViewSettings(): StoredViewSettings | null {
  const stored = readStoredJson(VIEW_SETTINGS_KEY);
  if (!isObject(stored)) return null;
  const settings: StoredViewSettings = {};
  for (const tab of TAB_IDS) {
    const entry = Object.hasOwn(stored, tab) ? stored[tab] : undefined;
    if (!isObject(entry)) continue;
    const flags: Partial<TabViewSettings> = {};
    for (const flag of VIEW_FLAGS) {
      const value = Object.hasOwn(entry, flag) ? entry[flag] : undefined;
      if (typeof value === 'boolean') flags[flag] = value;
    }
    settings[tab] = flags;
  }
  return settings;
}

/** Overlays the stored flags on the tabs the project already has; other tabs are ignored. */
export function mergeStoredViewSettings(draft: Project, stored: StoredViewSettings): void {
  for (const tab of TAB_IDS) {
    const own = draft.viewSettings[tab];
    const flags = stored[tab];
    if (own && flags) Object.assign(own, flags);
  }
}
