// The "?" keyboard help. Each request opens a new dialog; several may be
// open at once and one Escape closes them all.
import { openModal, type DialogHandle } from './dialog';
import { makeDiv, makeElement } from '../ui/elements';
import { translate } from '../ui/i18n';

const HELP_ROWS: readonly (readonly [string, string])[] = [
  ['V', 'shortcuts.selectToolDesc'],
  ['P', 'shortcuts.polygonToolDesc'],
  ['R', 'shortcuts.rectangleToolDesc'],
  ['Delete / Backspace', 'shortcuts.deleteSelected'],
  ['Escape', 'shortcuts.cancelSelect'],
  ['Ctrl+Z', 'shortcuts.undoDesc'],
  ['Ctrl+Shift+Z', 'shortcuts.redoDesc'],
  ['Ctrl+C', 'shortcuts.copy'],
  ['Ctrl+V', 'shortcuts.paste'],
  ['Ctrl+D', 'shortcuts.duplicate'],
  ['Space + Drag', 'shortcuts.panDrag'],
  ['Middle click', 'shortcuts.middleClick'],
  ['Double middle click', 'shortcuts.doubleMiddle'],
  ['Scroll wheel', 'shortcuts.scrollZoom'],
  ['Tab', 'shortcuts.cycleRegions'],
  ['D', 'shortcuts.toggleDims'],
  ['?', 'shortcuts.thisHelp'],
];

export class ShortcutsHelpDialog {
  private readonly handle: DialogHandle;

  constructor() {
    const box = makeDiv('modal-dialog modal-dialog--help');
    const overlay = makeDiv('modal-overlay', box);
    const closeButton = makeElement('button', { id: 'help-close-btn', class: 'modal-btn modal-btn-primary', type: 'button' });
    this.render(box, closeButton);
    this.handle = openModal(overlay, box, [closeButton]);
  }

  render(box: HTMLElement, closeButton: HTMLElement): void {
    const table = makeElement('table', { class: 'help-table' });
    for (const [key, description] of HELP_ROWS) {
      table.append(
        makeElement('tr', {}, [
          makeElement('td', { class: 'help-key' }, [key]),
          makeElement('td', { class: 'help-desc' }, [translate(description)]),
        ]),
      );
    }
    closeButton.textContent = translate('shortcuts.close');
    box.replaceChildren(makeDiv('modal-header', makeElement('h2', {}, [translate('shortcuts.title')])), table, closeButton);
  }

  close(): void {
    this.handle.close();
  }
}
