// The generic modal dialog: a backdrop, a box with a titled header and a
// close button, then the given content. Titles and content go in as nodes or
// text, never as mark-up, so names from files cannot inject anything.
import { makeDiv, makeElement, type Child } from '../ui/elements';

export interface DialogHandle {
  overlay: HTMLDivElement;
  panel: HTMLDivElement;
  close(): void;
}

export function showDialog(title: string, content: Child | readonly Child[], extraClass?: string): DialogHandle {
  const closeButton = makeElement('button', { class: 'dialog-close-btn', type: 'button', 'aria-label': 'Close' }, ['✕']);
  const header = makeDiv('dialog-header', makeElement('span', { class: 'dialog-title' }, [title]), closeButton);
  const panel = makeDiv(extraClass ? `dialog-panel ${extraClass}` : 'dialog-panel', header);
  panel.setAttribute('role', 'dialog');
  panel.setAttribute('aria-modal', 'true');
  panel.append(...(Array.isArray(content) ? content : [content as Child]));
  const overlay = makeDiv('dialog-overlay', panel);
  return openModal(overlay, panel, [closeButton]);
}

/**
 * Shows a modal built by the caller and wires the three ways out: the given
 * buttons, a click on the backdrop itself, and Escape (whose listener goes
 * with the dialog).
 */
export function openModal(overlay: HTMLDivElement, panel: HTMLDivElement, closers: readonly HTMLElement[]): DialogHandle {
  const onKey = (event: KeyboardEvent): void => {
    if (event.key === 'Escape') close();
  };
  function close(): void {
    document.removeEventListener('keydown', onKey);
    overlay.remove();
  }
  for (const button of closers) button.addEventListener('click', close);
  overlay.addEventListener('click', (event) => {
    if (event.target === overlay) close();
  });
  document.addEventListener('keydown', onKey);
  document.body.append(overlay);
  return { overlay, panel, close };
}
