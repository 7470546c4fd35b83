// A sheet canvas for Node tests: its listeners are kept so a test can press, move and release,
// and the view shows the sheet at one pixel per millimetre from the canvas's top-left corner.
import type { SheetEditor } from '../sheet-editor';

export interface PointerInput {
  clientX: number;
  clientY: number;
  button?: number;
  shiftKey?: boolean;
}

export interface FakeSheetCanvas {
  canvas: HTMLCanvasElement;
  fire(type: string, input: PointerInput): void;
}

export function fakeSheetCanvas(width = 800, height = 600): FakeSheetCanvas {
  const listeners = new Map<string, ((e: unknown) => void)[]>();
  const box = () => ({ left: 0, top: 0, width, height });
  const canvas = {
    width,
    height,
    style: {} as Record<string, string>,
    parentElement: { getBoundingClientRect: box },
    getBoundingClientRect: box,
    getContext: () => null,
    addEventListener: (type: string, listener: (e: unknown) => void) => listeners.set(type, [...(listeners.get(type) ?? []), listener]),
  };
  return {
    canvas: canvas as unknown as HTMLCanvasElement,
    fire(type, input) {
      const event = { button: 0, shiftKey: false, preventDefault: () => {}, ...input };
      for (const listener of listeners.get(type) ?? []) listener(event);
    },
  };
}

/** Sheet millimetres equal canvas pixels. */
export function showOneToOne(se: SheetEditor): void {
  se.viewport.resize(se.canvas.width, se.canvas.height);
  se.viewport.zoom = 1;
  se.viewport.offsetX = se.canvas.width / 2;
  se.viewport.offsetY = -se.canvas.height / 2;
  se.visible = true;
}
