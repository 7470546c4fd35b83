// View Settings… and the Info menu's shortcut list.
import { showShortcutList } from '../shortcut-list';
import { showViewSettingsDialog } from '../view-settings-dialog';
import { registerMenuAction } from './registry';

export function registerDialogEntries(): void {
  registerMenuAction('btn-view-settings', ({ editor }) => {
    showViewSettingsDialog(editor);
  });
  registerMenuAction('btn-shortcuts', () => {
    showShortcutList();
  });
}
