// The Info menu's shortcut reference (fixed English), drawn with key caps.
import { showDialog, type DialogHandle } from './dialog';
import { makeDiv, makeElement, makeSpan, type Child } from '../ui/elements';

/** A key cell: "K:" marks a key cap, anything else is plain text; caps in a row join with " + ". */
type KeyCell = readonly string[];

const SECTIONS: readonly { title: string; rows: readonly (readonly [KeyCell, string])[] }[] = [
  {
    title: 'Tools',
    rows: [
      [['K:V'], 'Select tool'],
      [['K:P'], 'Polygon tool'],
      [['K:R'], 'Rectangle tool'],
      [['K:Esc'], 'Back to Select'],
    ],
  },
  {
    title: 'Edit',
    rows: [
      [['K:Delete'], 'Delete selected'],
      [['K:Ctrl', 'K:Z'], 'Undo'],
      [['K:Ctrl', 'K:Shift', 'K:Z'], 'Redo'],
      [['K:Ctrl', 'K:C'], 'Copy (sheets)'],
      [['K:Ctrl', 'K:V'], 'Paste (sheets)'],
      [['K:Ctrl', 'K:D'], 'Duplicate (sheets)'],
    ],
  },
  {
    title: 'Navigation',
    rows: [
      [['K:Scroll'], 'Zoom in / out'],
      [['K:Space', ' + Drag'], 'Pan canvas'],
      [['Middle-click drag'], 'Pan canvas'],
      [['Double middle-click'], 'Zoom to fit'],
      [['K:Tab'], 'Cycle overlapping regions'],
    ],
  },
  {
    title: 'Panels',
    rows: [
      [['K:['], 'Toggle left panel'],
      [['K:]'], 'Toggle right panel'],
    ],
  },
  {
    title: 'Sheets',
    rows: [
      [['K:W'], 'Viewport tool'],
      [['K:T'], 'Text tool'],
      [['K:Shift', ' + Click'], 'Multi-select'],
    ],
  },
];

function keyCell(parts: KeyCell): Child[] {
  const children: Child[] = [];
  parts.forEach((part, index) => {
    const isCap = part.startsWith('K:');
    if (isCap && index > 0 && parts[index - 1].startsWith('K:')) children.push(' + ');
    children.push(isCap ? makeElement('kbd', { class: 'kbd' }, [part.slice(2)]) : part);
  });
  return children;
}

export function showShortcutList(): DialogHandle {
  const content: Child[] = [];
  SECTIONS.forEach((section, index) => {
    content.push(makeDiv(index === 0 ? 'shortcut-section' : 'shortcut-section shortcut-section--spaced', section.title));
    for (const [keys, description] of section.rows) {
      content.push(
        makeDiv('shortcut-row', makeDiv('shortcut-row-key', ...keyCell(keys)), makeSpan('shortcut-row-desc', description)),
      );
    }
  });
  return showDialog('⌨ Keyboard Shortcuts', content, 'dialog-panel--wide');
}
