// The Results tab's fixed "Results Summary" block: four figures of the
// editor's current results, "—" while there are none. It follows the change
// notification, so a replaced project (Open, New, an example, an import, a
// validation case) shows its own results, or none, at once.

import type { EditorApi } from '../../editor/editor-api';
import { makeDiv, makeSpan } from '../../ui/elements';
import { summaryBlockTexts } from '../calc/results-summary';

const NO_FIGURE = '—';

const ROWS: readonly (readonly [label: string, id: string])[] = [
  ['U-factor', 'val-u-factor'],
  ['Min temp', 'val-min-temp'],
  ['Max temp', 'val-max-temp'],
  ['Total heat flow', 'val-heat-flow'],
];

export class ResultsSummaryBlock {
  readonly element: HTMLDivElement;
  private readonly values = new Map<string, HTMLSpanElement>();

  constructor(
    parent: HTMLElement,
    private readonly editor: Pick<EditorApi, 'results' | 'project' | 'onChange'>,
  ) {
    const rows = ROWS.map(([label, id]) => {
      const value = makeSpan('prop-value', NO_FIGURE);
      value.id = id;
      this.values.set(id, value);
      return makeDiv('prop-row', makeSpan('prop-label', label), value);
    });
    this.element = makeDiv('panel results-summary', makeDiv('panel-title', 'Results Summary'), ...rows);
    parent.append(this.element);
    this.render();
    editor.onChange(() => this.render());
  }

  render(): void {
    const results = this.editor.results;
    const texts = results ? summaryBlockTexts(results, this.editor.project.resultsDisplay.decimalPlaces) : {};
    for (const [id, value] of this.values) value.textContent = texts[id] ?? NO_FIGURE;
  }
}
