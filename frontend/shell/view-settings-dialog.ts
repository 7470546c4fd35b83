// The view-settings dialog: one checkbox per tab and drawing layer. Each tick
// is one undoable change of the project and is remembered for the next start.
import { createDefaultTabViewSettings, createDefaultViewSettings, TAB_IDS } from '../model/defaults';
import type { TabId, TabViewSettings } from '../model/types';
import { showDialog, type DialogHandle } from './dialog';
import { makeDiv, makeElement } from '../ui/elements';
import type { EditorApi } from '../editor/editor-api';
import { translate } from '../ui/i18n';
import { saveViewSettings, VIEW_FLAGS } from './view-settings';

type ViewEditor = Pick<EditorApi, 'project' | 'updateProject'>;

export function showViewSettingsDialog(editor: ViewEditor): DialogHandle {
  const boxes = new Map<string, HTMLInputElement>();
  const boxKey = (tab: TabId, flag: keyof TabViewSettings): string => `${tab}.${flag}`;

  const head = makeElement('tr', {}, [makeElement('th')]);
  for (const tab of TAB_IDS) head.append(makeElement('th', {}, [translate(`tab.${tab}`)]));
  const table = makeElement('table', { class: 'vs-table' }, [makeElement('thead', {}, [head])]);
  const body = makeElement('tbody');
  table.append(body);

  for (const flag of VIEW_FLAGS) {
    const row = makeElement('tr', {}, [makeElement('td', { class: 'vs-row-label' }, [translate(`viewSettings.${flag}`)])]);
    for (const tab of TAB_IDS) {
      const box = makeElement('input', { type: 'checkbox', 'data-tab': tab, 'data-flag': flag });
      box.checked = editor.project.viewSettings[tab]?.[flag] === true;
      box.addEventListener('change', () => {
        const checked = box.checked;
        editor.updateProject((draft) => {
          draft.viewSettings[tab] ??= createDefaultTabViewSettings(tab);
          draft.viewSettings[tab][flag] = checked;
        });
        saveViewSettings(editor.project.viewSettings);
      });
      boxes.set(boxKey(tab, flag), box);
      row.append(makeElement('td', { class: 'vs-cell' }, [box]));
    }
    body.append(row);
  }

  const reset = makeElement('button', { class: 'vs-reset-btn', type: 'button' }, [translate('viewSettings.resetDefaults')]);
  reset.addEventListener('click', () => {
    const defaults = createDefaultViewSettings();
    editor.updateProject((draft) => {
      draft.viewSettings = defaults;
    });
    saveViewSettings(defaults);
    for (const flag of VIEW_FLAGS) {
      for (const tab of TAB_IDS) boxes.get(boxKey(tab, flag))!.checked = defaults[tab][flag];
    }
  });

  return showDialog(
    translate('viewSettings.title'),
    [makeDiv('vs-table-wrap', table), makeDiv('vs-footer', reset)],
    'dialog-panel--view-settings',
  );
}
