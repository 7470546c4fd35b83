// The Mesh tab: the edge-length range on one two-thumb track, the refinement
// settings, the quality switch and the preview mesh. It also owns the page's
// one solver worker, which the calculation and the group solves share.

import type { EditorApi } from '../editor/editor-api';
import type { SolverWorkerClient } from '../fe/worker-client';
import { makeDiv, makeElement, makeInput, makeSpan } from '../ui/elements';
import { translate } from '../ui/i18n';
import { makeNumberField, numberText } from '../ui/number-field';
import { keyedSpan, keyedText } from '../ui/keyed-text';
import './mesh-panel.css';
import {
  edgeToSlider,
  estimateText,
  highlightSpan,
  initialThumbs,
  moveThumb,
  parseMaxArea,
  parseMinAngle,
  sliderToEdge,
  SLIDER_STEPS,
  thumbLengths,
  type ThumbPositions,
} from './panel-scale';
import { meshInfoRows, previewFromReply, previewMeshRequest } from './preview-request';
import { refinementLevelToEdge } from './refinement-level';

export { edgeToSlider, refinementLevelToEdge, sliderToEdge };

export class MeshPanel {
  private readonly minThumb: HTMLInputElement;
  private readonly maxThumb: HTMLInputElement;
  private readonly minAngleInput: HTMLInputElement;
  private readonly maxAreaInput: HTMLInputElement;
  private readonly qualityToggle: HTMLInputElement;
  private readonly generateBtn: HTMLButtonElement;
  private readonly statusEl: HTMLDivElement;
  private readonly infoEl: HTMLDivElement;
  private readonly minLabel: HTMLSpanElement;
  private readonly maxLabel: HTMLSpanElement;
  private readonly span: HTMLDivElement;
  private readonly estimateEl: HTMLSpanElement;
  private thumbs: ThumbPositions;
  private seenReplacements: number;

  constructor(
    container: HTMLElement,
    private readonly editor: EditorApi,
    /** The page's one solver worker, started on first use. */
    private readonly getWorker: () => SolverWorkerClient,
  ) {
    const settings = editor.project.meshSettings;
    this.thumbs = initialThumbs(settings);
    this.seenReplacements = editor.replacementCount;

    const thumb = (className: string, position: number) => {
      const input = makeInput('range', { min: 0, max: SLIDER_STEPS, step: 1, value: position });
      input.className = className;
      return input;
    };
    this.minThumb = thumb('min-thumb', this.thumbs.min);
    this.maxThumb = thumb('max-thumb', this.thumbs.max);
    this.minLabel = makeSpan('mesh-length-min');
    this.maxLabel = makeSpan('mesh-length-max');
    this.span = makeDiv('mesh-track-span');
    this.estimateEl = makeSpan('prop-value mesh-estimate');
    this.minAngleInput = makeNumberField({ min: 0, max: 34, step: 1, value: settings.minAngle });
    this.minAngleInput.classList.add('prop-input', 'mesh-input-angle');
    this.maxAreaInput = makeNumberField({ min: 0, step: 0.1, value: settings.maxArea });
    this.maxAreaInput.classList.add('prop-input', 'mesh-input-angle');
    this.qualityToggle = makeInput('checkbox');
    this.qualityToggle.checked = editor.showMeshQuality;
    this.generateBtn = keyedText(makeElement('button', { type: 'button', class: 'mesh-generate-btn' }), 'mesh.generateMesh');
    this.statusEl = makeDiv('mesh-status');
    this.infoEl = makeDiv('mesh-info');

    const row = (key: string, ...children: (Node | string)[]) =>
      makeDiv('prop-row', keyedSpan('prop-label', key), makeDiv('', ...children));
    const qualityLabel = makeElement('label', { class: 'prop-row mesh-quality-row' }, [this.qualityToggle, keyedSpan('', 'mesh.showQuality')]);
    const panel = makeDiv(
      'panel mesh-panel',
      keyedText(makeDiv('panel-title'), 'mesh.edgeLengthRange'),
      row('mesh.min', this.minLabel),
      row('mesh.max', this.maxLabel),
      makeDiv('mesh-track', makeDiv('mesh-track-bar'), this.span, this.minThumb, this.maxThumb),
      row('mesh.estElements', this.estimateEl),
      row('mesh.minAngle', this.minAngleInput),
      row('mesh.maxArea', this.maxAreaInput),
      keyedText(makeDiv('mesh-hint'), 'mesh.maxAreaHint'),
      qualityLabel,
      this.generateBtn,
      this.statusEl,
      this.infoEl,
    );
    container.append(panel);

    this.minThumb.addEventListener('input', () => this.moveTo('min', this.minThumb));
    this.maxThumb.addEventListener('input', () => this.moveTo('max', this.maxThumb));
    // A drag fires many inputs and one change: the edit is recorded once, so it is one undo step.
    this.minThumb.addEventListener('change', () => this.onSliderChange());
    this.maxThumb.addEventListener('change', () => this.onSliderChange());
    this.minAngleInput.addEventListener('change', () => {
      const minAngle = parseMinAngle(this.minAngleInput.value);
      editor.updateProject((draft) => {
        draft.meshSettings.minAngle = minAngle;
      });
    });
    this.maxAreaInput.addEventListener('change', () => {
      const maxArea = parseMaxArea(this.maxAreaInput.value);
      editor.updateProject((draft) => {
        draft.meshSettings.maxArea = maxArea;
      });
    });
    this.qualityToggle.addEventListener('change', () => {
      editor.showMeshQuality = this.qualityToggle.checked;
    });
    this.generateBtn.addEventListener('click', () => this.generateMesh());
    editor.onChange(() => this.followReplacement());

    this.updateDisplay();
  }

  /** While a thumb moves: it stops at the other one, the view follows and the preview goes. */
  private moveTo(which: 'min' | 'max', input: HTMLInputElement): void {
    this.thumbs = moveThumb(this.thumbs, which, Number(input.value));
    input.value = String(this.thumbs[which]);
    this.updateDisplay();
    this.editor.previewMesh = null;
    this.infoEl.replaceChildren();
    this.statusEl.textContent = '';
  }

  /** The thumbs' lengths into the project, one recorded edit. */
  onSliderChange(): void {
    const lengths = thumbLengths(this.thumbs);
    this.editor.updateProject((draft) => {
      draft.meshSettings.minEdgeLength = lengths.minEdgeLength;
      draft.meshSettings.maxEdgeLength = lengths.maxEdgeLength;
    });
    this.updateDisplay();
    this.editor.previewMesh = null;
    this.infoEl.replaceChildren();
    this.statusEl.textContent = '';
  }

  updateDisplay(): void {
    const { minEdgeLength, maxEdgeLength } = thumbLengths(this.thumbs);
    this.minLabel.textContent = `${minEdgeLength} mm`;
    this.maxLabel.textContent = `${maxEdgeLength} mm`;
    const { left, width } = highlightSpan(this.thumbs);
    this.span.style.left = `${left * 100}%`;
    this.span.style.width = `${width * 100}%`;
    this.estimateEl.textContent = estimateText(this.editor.project.regions, maxEdgeLength);
  }

  /** What the tab switch calls when the Mesh or Calculate tab opens. */
  updateCalcEstimate(): void {
    this.updateDisplay();
  }

  generateMesh(): void {
    this.statusEl.textContent = `⏳ ${translate('mesh.generating')}`;
    this.infoEl.replaceChildren();
    this.generateBtn.disabled = true;
    const replacements = this.editor.replacementCount;
    const request = previewMeshRequest(this.editor.project, this.thumbs);
    let worker: SolverWorkerClient;
    try {
      worker = this.getWorker();
    } catch (failure) {
      // A page that may not start workers answers here, and the button stays usable.
      this.statusEl.textContent = `⚠ ${failure instanceof Error ? failure.message : String(failure)}`;
      this.generateBtn.disabled = false;
      return;
    }
    worker.post(request, (reply) => {
      if (reply.type === 'mesh-progress') {
        this.statusEl.textContent = `⏳ ${reply.message}`;
        return;
      }
      this.generateBtn.disabled = false;
      // A preview of the project that a replacement threw away must not land on the new one.
      if (this.editor.replacementCount !== replacements) {
        this.statusEl.textContent = '';
        return;
      }
      if (reply.type === 'error') {
        this.statusEl.textContent = `⚠ ${reply.message}`;
        this.editor.previewMesh = null;
        return;
      }
      this.editor.previewMesh = previewFromReply(reply);
      this.statusEl.textContent = `✓ ${translate('mesh.generated')}`;
      this.infoEl.replaceChildren(
        ...meshInfoRows(reply).map((row) => {
          const line = makeDiv(row.spaced ? 'prop-row mesh-info-spaced' : 'prop-row', keyedSpan('prop-label', row.key), makeSpan('prop-value', row.value));
          line.dataset.key = row.key;
          return line;
        }),
      );
    });
  }

  /** After a whole-project replacement the controls show the new project's settings. */
  private followReplacement(): void {
    if (this.editor.replacementCount === this.seenReplacements) {
      this.updateDisplay();
      return;
    }
    this.seenReplacements = this.editor.replacementCount;
    const settings = this.editor.project.meshSettings;
    this.thumbs = initialThumbs(settings);
    this.minThumb.value = String(this.thumbs.min);
    this.maxThumb.value = String(this.thumbs.max);
    this.minAngleInput.value = numberText(settings.minAngle);
    this.maxAreaInput.value = numberText(settings.maxArea);
    this.infoEl.replaceChildren();
    this.statusEl.textContent = '';
    this.updateDisplay();
  }
}
