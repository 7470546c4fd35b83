// The right panel's fold, its drag-resized width and the "[" / "]" keys,
// all kept in the stored panel state.
import { isFormFieldTarget } from '../ui/text-target';
import { clampRightWidth, loadPanelState, RIGHT_WIDTH_DEFAULT, updatePanelState } from './panel-state';

export function setupRightPanel(): void {
  const panel = document.getElementById('right-panel');
  const toggle = document.getElementById('right-panel-toggle');
  if (!panel || !toggle) return;
  const state = loadPanelState();
  panel.style.width = `${state.rightWidth}px`;
  panel.classList.toggle('collapsed', state.rightCollapsed);
  toggle.textContent = state.rightCollapsed ? '»' : '«';

  const flip = (): void => {
    const collapsed = !panel.classList.contains('collapsed');
    panel.classList.toggle('collapsed', collapsed);
    toggle.textContent = collapsed ? '»' : '«';
    updatePanelState({ rightCollapsed: collapsed });
  };
  toggle.addEventListener('click', flip);

  const handle = document.createElement('div');
  handle.className = 'drag-handle';
  panel.prepend(handle);
  const canvasContainer = document.querySelector<HTMLElement>('.canvas-container');
  let dragging = false;
  const onMove = (event: PointerEvent): void => {
    if (dragging) panel.style.width = `${clampRightWidth(window.innerWidth - event.clientX)}px`;
  };
  const onUp = (): void => {
    if (!dragging) return;
    dragging = false;
    handle.classList.remove('active');
    panel.classList.remove('dragging');
    document.body.style.cursor = '';
    if (canvasContainer) canvasContainer.style.pointerEvents = '';
    const width = Math.round(parseFloat(panel.style.width));
    updatePanelState({ rightWidth: Number.isFinite(width) ? clampRightWidth(width) : RIGHT_WIDTH_DEFAULT });
  };
  handle.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    dragging = true;
    handle.classList.add('active');
    panel.classList.add('dragging');
    document.body.style.cursor = 'col-resize';
    if (canvasContainer) canvasContainer.style.pointerEvents = 'none';
  });
  // Pointer events, so a finger on a touch screen drags it too.
  document.addEventListener('pointermove', onMove);
  document.addEventListener('pointerup', onUp);
  document.addEventListener('pointercancel', onUp);

  document.addEventListener('keydown', (event) => {
    if (isFormFieldTarget(event.target)) return;
    if (event.key === '[') document.getElementById('left-panel-toggle')?.click();
    else if (event.key === ']') flip();
  });
}
