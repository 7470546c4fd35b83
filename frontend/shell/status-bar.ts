// The status bar's fields: cursor position (with the probed temperature),
// zoom, and on every change the region count and the overlap field.
import type { EditorApi } from '../editor/editor-api';
import { translate } from '../ui/i18n';
import { setStatus } from '../ui/status';

type StatusEditor = Pick<EditorApi, 'project' | 'overlaps' | 'onChange' | 'onMouseMove' | 'getProbeTemp' | 'viewport'>;

export function setupStatusBar(
  editor: StatusEditor,
  coordsEl: HTMLElement,
  zoomEl: HTMLElement,
  statusEl: HTMLElement,
  overlapEl: HTMLElement,
): void {
  editor.onMouseMove((world) => {
    const units = editor.project.units;
    let text = `X: ${world.x.toFixed(1)}  Y: ${world.y.toFixed(1)} ${units}`;
    const probe = editor.getProbeTemp();
    if (probe !== null) text += `  T: ${probe.toFixed(editor.project.resultsDisplay.decimalPlaces)} °C`;
    coordsEl.textContent = text;
  });

  const showZoom = (): void => {
    zoomEl.textContent = `Zoom: ${Math.round(editor.viewport.zoom * 100)}%`;
  };
  editor.viewport.onZoomChange = showZoom;
  showZoom();

  const showCounts = (): void => {
    setStatus(statusEl, `${translate('status.regions')}: ${editor.project.regions.length}`);
    const count = editor.overlaps.length;
    overlapEl.textContent = count > 0 ? `⚠ ${count} overlapping region${count > 1 ? 's' : ''}` : '';
    overlapEl.style.display = count > 0 ? 'inline' : 'none';
  };
  editor.onChange(showCounts);
  showCounts();
}
