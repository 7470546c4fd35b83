// The Sheets tab's property panel: paper, the selected viewport or annotation, the title block
// and the list of sheets. It keeps no state beyond a row drag; every refresh rebuilds it from the
// sheet editor's active sheet. Names and values enter as text nodes, never as mark-up.

import { getSheetPaperSize } from '../model/defaults';
import type { SheetAnnotation, SheetViewport, TitleBlock } from '../model/types';
import { makeDiv, makeElement, makeInput, makePropRow, makeSelect, makeSpan } from '../ui/elements';
import { translate } from '../ui/i18n';
import { isTypingIn, makeNumberField, showNumber } from '../ui/number-field';
import { defaultTitleBlock, moveSheet, newNamedSheet, parseCustomScale, parseFontSize, presetFor, removeElements, SCALE_PRESETS } from './sheet-edits';
import type { SheetEditor } from './sheet-editor';
import './sheets-panel.css';

const CUSTOM = 'custom';

const VIEWPORT_FLAGS: readonly [id: string, label: () => string, field: keyof SheetViewport][] = [
  ['vp-geometry', () => translate('sheet.vpOutlines'), 'showGeometry'],
  ['vp-material-fills', () => translate('sheet.vpMaterialFills'), 'showMaterialFills'],
  ['vp-tempmap', () => 'Temperature Map', 'showTemperatureMap'],
  ['vp-isotherms', () => 'Isotherms', 'showIsotherms'],
  ['vp-mesh', () => 'Mesh', 'showMesh'],
  ['vp-flux', () => 'Flux', 'showFlux'],
  ['vp-bcs', () => 'Boundary Cond.', 'showBCs'],
  ['vp-border', () => 'Viewport Border', 'showBorder'],
];

const TITLE_FIELDS: readonly [id: string, key: string, field: keyof TitleBlock][] = [
  ['tb-company', 'sheet.company', 'company'],
  ['tb-project', 'sheet.project', 'project'],
  ['tb-author', 'sheet.author', 'author'],
  ['tb-date', 'sheet.date', 'date'],
  ['tb-scale', 'sheet.scale', 'scale'],
  ['tb-drawing', 'sheet.drawingNumber', 'drawingNumber'],
];

const mm = (v: number): string => (Number.isFinite(v) ? v.toFixed(1) : '—');

function panel(title: string, ...rows: Node[]): HTMLDivElement {
  return makeDiv('panel', makeDiv('panel-title', title), ...rows);
}

function button(id: string, text: string, danger: boolean, onClick: () => void): HTMLButtonElement {
  const b = makeElement('button', { id, class: danger ? 'sheet-btn sheet-btn-danger' : 'sheet-btn' }, [text]);
  b.addEventListener('click', onClick);
  return b;
}

function withId<T extends HTMLElement>(el: T, id: string): T {
  el.id = id;
  return el;
}

export class SheetsPanel {
  private dragIndex: number | null = null;

  constructor(
    private readonly container: HTMLElement,
    private readonly sheetEditor: SheetEditor,
    private readonly now: () => Date = () => new Date(),
  ) {
    sheetEditor.onSelectionChange(() => this.refresh());
    sheetEditor.onChange(() => this.refresh());
    this.refresh();
  }

  refresh(): void {
    const se = this.sheetEditor;
    const sheet = se.activeSheet;
    if (!sheet) {
      this.container.replaceChildren(makeDiv('prop-hint', translate('sheet.noSheet')));
      return;
    }
    const parts: Node[] = [this.settingsPanel()];
    const vp = se.getSelectedViewport();
    const ann = se.getSelectedAnnotation();
    if (vp) parts.push(this.viewportPanel(vp));
    else if (ann) parts.push(this.annotationPanel(ann));
    parts.push(this.titleBlockPanel(), this.sheetListPanel());
    // Only an element of this sheet: a selection left on another sheet has nothing to delete here.
    if (vp || ann) {
      parts.push(
        button('btn-delete-element', translate('sheet.deleteSelected'), true, () => {
          const id = se.selectedElementId;
          if (id === null) return;
          se.updateSheet((s) => removeElements(s, new Set([id])), false);
          se.selectedElementId = null;
          se.notifyChange();
        }),
      );
    }
    this.container.replaceChildren(...parts);
  }

  private settingsPanel(): HTMLDivElement {
    const se = this.sheetEditor;
    const sheet = se.activeSheet!;
    const paperSelect = withId(makeSelect(['A4', 'A3', 'A2'].map((v) => ({ value: v, label: v })), sheet.paperSize), 'sheet-paper-size');
    const orientation = withId(
      makeSelect(
        [
          { value: 'landscape', label: translate('sheet.landscape') },
          { value: 'portrait', label: translate('sheet.portrait') },
        ],
        sheet.orientation,
      ),
      'sheet-orientation',
    );
    const onPaper = (): void => {
      se.updateSheet((s) => {
        s.paperSize = paperSelect.value;
        s.orientation = orientation.value;
      }, false);
      se.zoomToFitPaper();
      se.notifyChange();
    };
    paperSelect.addEventListener('change', onPaper);
    orientation.addEventListener('change', onPaper);
    const paper = getSheetPaperSize(sheet);
    return panel(
      translate('sheet.settings'),
      makePropRow(translate('sheet.paperSize'), paperSelect),
      makePropRow(translate('sheet.orientation'), orientation),
      makePropRow(translate('sheet.dimensions'), makeSpan('prop-value', `${paper.width} × ${paper.height} mm`)),
    );
  }

  private updateViewport(id: string, change: (vp: SheetViewport) => void, refresh: boolean): void {
    this.sheetEditor.updateSheet((s) => {
      const vp = s.viewports.find((v) => v.id === id);
      if (vp) change(vp);
    }, refresh);
  }

  private viewportPanel(vp: SheetViewport): HTMLDivElement {
    const options = [...SCALE_PRESETS.map((p) => ({ value: p.label, label: p.label })), { value: CUSTOM, label: 'Custom…' }];
    const scaleSelect = withId(makeSelect(options), 'vp-scale-select');
    const custom = withId(makeNumberField({ min: 0.001, step: 0.01 }), 'vp-scale-custom');
    // While the custom field is typed in it stays as typed, under "Custom…": "0.2" on the way to
    // "0.25" reads as 1:5, and showing that preset would hide the field and take the rest of the
    // typing away. Once it is left (or Enter is pressed), a scale equal to a preset shows as that.
    const showScale = (): void => {
      const scale = this.sheetEditor.getSelectedViewport()?.modelScale ?? vp.modelScale;
      const preset = isTypingIn(custom) ? null : presetFor(scale);
      scaleSelect.value = preset ?? CUSTOM;
      custom.style.display = preset === null ? '' : 'none';
      showNumber(custom, scale);
    };
    showScale();
    scaleSelect.addEventListener('change', () => {
      if (scaleSelect.value === CUSTOM) {
        custom.style.display = '';
        custom.focus();
        return;
      }
      const value = Number(SCALE_PRESETS.find((p) => p.label === scaleSelect.value)?.value);
      this.updateViewport(vp.id, (v) => (v.modelScale = Number.isFinite(value) ? value : 1), true);
    });
    // Stored on every edit, so the sheet view follows as the scale is typed; nothing else of this
    // panel shows the scale, so it is not rebuilt under the field.
    custom.addEventListener('input', () => {
      const value = parseCustomScale(custom.value);
      if (value !== null) this.updateViewport(vp.id, (v) => (v.modelScale = value), false);
    });
    custom.addEventListener('blur', showScale);
    custom.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') custom.blur();
    });
    const flags = VIEWPORT_FLAGS.map(([id, label, field]) => {
      const ticked = field === 'showBorder' ? vp.showBorder !== false : vp[field] === true;
      const box = withId(makeInput('checkbox'), id);
      box.checked = ticked;
      box.addEventListener('change', () => this.updateViewport(vp.id, (v) => ((v[field] as boolean) = box.checked), false));
      return makePropRow(label(), box);
    });
    return panel(
      'Viewport',
      makePropRow('Position', makeSpan('prop-value', `${mm(vp.x)}, ${mm(vp.y)} mm`)),
      makePropRow('Size', makeSpan('prop-value', `${mm(vp.width)} × ${mm(vp.height)} mm`)),
      makePropRow('Scale', makeDiv('sheet-scale', scaleSelect, custom)),
      ...flags,
    );
  }

  private updateAnnotation(id: string, change: (a: SheetAnnotation) => void, refresh: boolean): void {
    this.sheetEditor.updateSheet((s) => {
      const a = s.annotations.find((x) => x.id === id);
      if (a) change(a);
    }, refresh);
  }

  private annotationPanel(ann: SheetAnnotation): HTMLDivElement {
    const title = `${ann.type.charAt(0).toUpperCase()}${ann.type.slice(1)} Annotation`;
    const rows: Node[] = [makePropRow('Position', makeSpan('prop-value', `${mm(ann.x)}, ${mm(ann.y)} mm`))];
    const id = ann.id;
    if (ann.type === 'text') {
      // A committed field shows what it stored without a rebuild of the panel, which would drop
      // the field that a Tab is moving the focus to.
      const text = withId(makeInput('text', { value: ann.data.text }), 'ann-text');
      text.addEventListener('change', () => this.updateAnnotation(id, (a) => ((a.data as { text: string }).text = text.value), false));
      const size = withId(makeNumberField({ min: 6, max: 72, value: ann.data.fontSize }), 'ann-fontsize');
      size.addEventListener('change', () => {
        const fontSize = parseFontSize(size.value);
        this.updateAnnotation(id, (a) => ((a.data as { fontSize: number }).fontSize = fontSize), false);
        showNumber(size, fontSize, true);
      });
      const bold = withId(makeInput('checkbox'), 'ann-bold');
      bold.checked = ann.data.bold;
      bold.addEventListener('change', () => this.updateAnnotation(id, (a) => ((a.data as { bold: boolean }).bold = bold.checked), false));
      const color = withId(makeInput('color', { value: ann.data.color }), 'ann-color');
      // One undo entry per chosen colour, not one per step of the picker's drag.
      color.addEventListener('change', () => this.updateAnnotation(id, (a) => ((a.data as { color: string }).color = color.value), false));
      rows.push(makePropRow('Text', text), makePropRow('Font size', size), makePropRow('Bold', bold), makePropRow('Color', color));
    } else if (ann.type === 'table') {
      const type = withId(makeSelect([{ value: 'results', label: 'Results' }, { value: 'materials', label: 'Materials' }], ann.data.tableType), 'ann-tabletype');
      type.addEventListener('change', () =>
        this.updateAnnotation(id, (a) => ((a.data as { tableType: string }).tableType = type.value), true),
      );
      rows.push(makePropRow('Type', type));
    } else if (ann.type === 'legend') {
      const options = [
        { value: 'materials', label: 'Materials' },
        { value: 'temperature', label: 'Temperature' },
        { value: 'boundary', label: 'Boundary' },
      ];
      const type = withId(makeSelect(options, ann.data.legendType), 'ann-legendtype');
      type.addEventListener('change', () =>
        this.updateAnnotation(id, (a) => ((a.data as { legendType: string }).legendType = type.value), true),
      );
      rows.push(makePropRow('Type', type));
    }
    return panel(title, ...rows);
  }

  private titleBlockPanel(): HTMLDivElement {
    const se = this.sheetEditor;
    const block = se.activeSheet!.titleBlock;
    if (!block) {
      return panel(
        translate('sheet.titleBlock'),
        button('btn-add-titleblock', translate('sheet.addTitleBlock'), false, () =>
          se.updateSheet((s) => (s.titleBlock = defaultTitleBlock(se.editor.project.version, this.now()))),
        ),
      );
    }
    const fields = TITLE_FIELDS.map(([id, key, field]) => {
      const input = withId(makeInput('text', { value: block[field] }), id);
      // Stored as typed, so the field already shows it: no rebuild, and Tab reaches the next field.
      input.addEventListener('change', () =>
        se.updateSheet((s) => {
          if (s.titleBlock) s.titleBlock[field] = input.value;
        }, false),
      );
      return makePropRow(translate(key), input);
    });
    return panel(
      translate('sheet.titleBlock'),
      ...fields,
      button('btn-remove-titleblock', translate('sheet.removeTitleBlock'), true, () => se.updateSheet((s) => (s.titleBlock = null))),
    );
  }

  private sheetListPanel(): HTMLDivElement {
    const se = this.sheetEditor;
    const sheets = se.editor.project.sheets;
    const active = se.activeSheet;
    const rows = sheets.map((sheet, index) => {
      const name = makeSpan('sheet-row-name', sheet.name);
      name.addEventListener('click', () => {
        se.setActiveSheet(sheet.id);
        se.selectedElementId = null;
        se.zoomToFitPaper();
        se.notifyChange();
      });
      const row = makeDiv(sheet.id === active?.id ? 'sheet-row sheet-row-active' : 'sheet-row', makeSpan('sheet-row-grip', '☰'), name);
      row.draggable = true;
      if (sheets.length > 1) {
        row.append(
          button('', '✕', true, () => {
            const wasActive = sheet.id === se.activeSheet?.id;
            se.editor.updateProject((draft) => {
              draft.sheets = draft.sheets.filter((s) => s.id !== sheet.id);
            });
            if (wasActive) {
              se.setActiveSheet(se.editor.project.sheets[0]?.id ?? null);
              se.zoomToFitPaper();
            }
            se.notifyChange();
          }),
        );
      }
      this.bindRowDrag(row, index);
      return row;
    });
    const add = button('btn-add-sheet', translate('sheet.addSheet'), false, () => {
      const sheet = newNamedSheet(se.editor.project.sheets.length);
      se.editor.updateProject((draft) => {
        draft.sheets.push(sheet);
      });
      se.setActiveSheet(sheet.id);
      se.viewMode = 'single';
      se.notifyChange();
    });
    const mode = button('btn-view-mode', translate(se.viewMode === 'single' ? 'sheet.gridView' : 'sheet.singleView'), false, () => {
      se.viewMode = se.viewMode === 'single' ? 'grid' : 'single';
      se.notifyChange();
    });
    return panel(translate('sheet.sheets'), makeDiv('sheet-list', ...rows), makeDiv('sheet-list-actions', add, mode));
  }

  private bindRowDrag(row: HTMLDivElement, index: number): void {
    row.addEventListener('dragstart', (e) => {
      this.dragIndex = index;
      row.style.opacity = '0.4';
      e.dataTransfer?.setData('text/plain', String(index));
    });
    row.addEventListener('dragover', (e) => {
      e.preventDefault();
      row.style.borderTop = '2px solid var(--accent)';
    });
    row.addEventListener('dragleave', () => (row.style.borderTop = ''));
    row.addEventListener('drop', (e) => {
      e.preventDefault();
      const from = this.dragIndex;
      this.dragIndex = null;
      if (from === null || from === index) return;
      const se = this.sheetEditor;
      se.editor.updateProject((draft) => moveSheet(draft, from, index));
      se.notifyChange();
    });
    row.addEventListener('dragend', () => {
      this.dragIndex = null;
      for (const r of this.container.querySelectorAll<HTMLElement>('.sheet-row')) {
        r.style.opacity = '';
        r.style.borderTop = '';
      }
    });
  }
}
