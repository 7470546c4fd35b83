// The tool strip on the left: the model-editing buttons, or the sheet-layout
// buttons while the Sheets tab is shown, and the toggle that shows labels.
import type { EditorApi } from '../editor/editor-api';
import { makeElement, makeSpan } from '../ui/elements';
import { LANGUAGE_EVENT, translate } from '../ui/i18n';
import { loadPanelState, updatePanelState } from './panel-state';
import { runRegionAction, type RegionAction } from './region-actions';
import './chrome.css';

export interface ToolButton {
  id: string;
  icon: string;
  /** Label and tip keys; the tip key is the label key + ".tip". */
  labelKey: string;
  shortcut?: string;
  action?: RegionAction;
}

const SEPARATOR = { id: '__sep', icon: '', labelKey: '' } as const;

export const GEOMETRY_BUTTONS: readonly ToolButton[] = [
  { id: 'select', icon: '↖', labelKey: 'tool.select', shortcut: 'V' },
  { id: 'polygon', icon: '⬠', labelKey: 'tool.polygon', shortcut: 'P' },
  { id: 'rectangle', icon: '▭', labelKey: 'tool.rectangle', shortcut: 'R' },
  SEPARATOR,
  { id: 'union', icon: '⊕', labelKey: 'tool.union', action: 'union' },
  { id: 'subtract', icon: '⊖', labelKey: 'tool.subtract', action: 'subtract' },
  { id: 'split', icon: '✂', labelKey: 'tool.split', action: 'split' },
  { id: 'unmerge', icon: '↻', labelKey: 'tool.unmerge', action: 'unmerge' },
];

export const SHEET_BUTTONS: readonly ToolButton[] = [
  { id: 'select', icon: '↖', labelKey: 'tool.select', shortcut: 'V' },
  { id: 'viewport', icon: '🔲', labelKey: 'tool.viewport', shortcut: 'W' },
  { id: 'text', icon: 'T', labelKey: 'tool.text', shortcut: 'T' },
  SEPARATOR,
  { id: 'dimension', icon: '↔', labelKey: 'tool.dimension' },
  { id: 'arrow', icon: '→', labelKey: 'tool.arrow' },
  { id: 'table', icon: '▦', labelKey: 'tool.table' },
  { id: 'legend', icon: '▤', labelKey: 'tool.legend' },
];

/** What the strip needs of the sheet editor: its tool, set and followed. */
export interface SheetTools {
  setSheetTool(id: string): void;
  readonly activeTool: string;
  onToolChange(callback: () => void): void;
}

/** The tip, then the letter in parentheses for a tool with one; the label when the tip is empty. */
export function toolTooltip(button: ToolButton): string {
  const tipKey = `${button.labelKey}.tip`;
  const tip = translate(tipKey);
  const text = tip === tipKey || tip === '' ? translate(button.labelKey) : tip;
  return button.shortcut ? `${text} (${button.shortcut})` : text;
}

function makeButton(button: ToolButton, onClick: () => void): HTMLElement {
  if (button.id.startsWith('__sep')) return makeElement('div', { class: 'tool-strip-sep' });
  const tooltip = toolTooltip(button);
  const element = makeElement('button', { class: 'tool-strip-btn', type: 'button', 'data-tool': button.id, title: tooltip, 'data-tooltip': tooltip }, [
    makeSpan('tool-icon', button.icon),
    makeSpan('tool-label', translate(button.labelKey)),
  ]);
  element.addEventListener('click', onClick);
  return element;
}

type StripEditor = Pick<EditorApi, 'toolManager'> & Parameters<typeof runRegionAction>[0];

export function setupToolStrip(
  strip: HTMLElement,
  editor: StripEditor,
  sheetTools: SheetTools | null,
): { toolButtons: HTMLElement[]; setSheetMode: (on: boolean) => void } {
  let sheetMode = false;
  let built: HTMLElement[] = [];
  const toggle = makeElement('button', { id: 'left-panel-toggle', class: 'panel-toggle', type: 'button' }, ['»']);
  const toolButtons: HTMLElement[] = [];

  const markActive = (active: string): void => {
    for (const element of built) element.classList.toggle('active', element.dataset.tool === active);
  };

  function build(buttons: readonly ToolButton[], onClick: (button: ToolButton) => void): HTMLElement[] {
    for (const element of built) element.remove();
    built = buttons.map((button) => makeButton(button, () => onClick(button)));
    for (const element of built) strip.insertBefore(element, toggle);
    return built;
  }

  function buildGeometry(): void {
    const elements = build(GEOMETRY_BUTTONS, (button) => {
      if (button.action) runRegionAction(editor, button.action);
      else editor.toolManager.setTool(button.id);
    });
    toolButtons.splice(0, toolButtons.length, ...elements);
    markActive(editor.toolManager.active);
  }

  let followingSheet = false;
  function buildSheet(): void {
    build(SHEET_BUTTONS, (button) => {
      sheetTools?.setSheetTool(button.id);
      markActive(button.id);
    });
    markActive('select');
    sheetTools?.setSheetTool('select');
    if (sheetTools && !followingSheet) {
      followingSheet = true;
      sheetTools.onToolChange(() => {
        if (sheetMode) markActive(sheetTools.activeTool);
      });
    }
  }

  strip.append(toggle);
  buildGeometry();

  const showExpanded = (expanded: boolean): void => {
    strip.classList.toggle('expanded', expanded);
    toggle.textContent = expanded ? '«' : '»';
  };
  showExpanded(loadPanelState().leftExpanded);
  const titleToggle = (): void => {
    toggle.title = translate('toolbar.toggleStrip');
  };
  titleToggle();
  document.addEventListener(LANGUAGE_EVENT, titleToggle);
  toggle.addEventListener('click', () => {
    const expanded = !strip.classList.contains('expanded');
    showExpanded(expanded);
    updatePanelState({ leftExpanded: expanded });
  });

  editor.toolManager.onChange(() => {
    if (!sheetMode) markActive(editor.toolManager.active);
  });

  return {
    toolButtons,
    setSheetMode: (on: boolean) => {
      sheetMode = on;
      if (on) buildSheet();
      else buildGeometry();
    },
  };
}
