// The rectangle tool: an axis-aligned rectangle by dragging, or by typing its width and height
// into the input that every press opens. A typed rectangle extends right of and above the press.

import type { Point2D } from '../../model/types';
import { documentTheme, type ThemeReader } from '../../ui/canvas/theme-colors';
import { renderPreview } from '../renderers/overlays';
import type { MouseButton, Tool, ToolContext } from '../tool-manager';
import { DimensionInput } from './dimension-input';
import { drawSizeLabel } from './length-label';
import { pointOf, type ToolHost } from './tool-host';

/** A drag at most this (mm) in x or y waits for typed dimensions instead. */
const MIN_DRAG_MM = 0.1;

export type DimensionInputFactory = (x: number, y: number, callbacks: ConstructorParameters<typeof DimensionInput>[2]) => { close(): void };

/** Counter-clockwise with y up, from the lower-left corner. */
function corners(a: Point2D, b: Point2D): Point2D[] {
  const minX = Math.min(a.x, b.x);
  const minY = Math.min(a.y, b.y);
  const maxX = Math.max(a.x, b.x);
  const maxY = Math.max(a.y, b.y);
  return [
    { x: minX, y: minY },
    { x: maxX, y: minY },
    { x: maxX, y: maxY },
    { x: minX, y: maxY },
  ];
}

export class RectangleTool implements Tool {
  readonly name = 'rectangle';
  startPos: Point2D | null = null;
  currentPos: Point2D | null = null;
  inputSize: { w: number; h: number } | null = null;
  input: { close(): void } | null = null;

  constructor(
    private readonly host: ToolHost,
    private readonly theme: ThemeReader = documentTheme,
    private readonly openInput: DimensionInputFactory = (x, y, callbacks) => new DimensionInput(x, y, callbacks),
  ) {}

  onMouseDown(context: ToolContext, button: MouseButton): void {
    if (button !== 0) return;
    const p = pointOf(context);
    this.startPos = p;
    this.currentPos = p;
    this.inputSize = null;
    this.closeInput();
    const origin = this.host.canvasOrigin();
    this.input = this.openInput(origin.left + context.screenPos.x, origin.top + context.screenPos.y, {
      onChange: (w, h) => {
        this.inputSize = { w, h };
      },
      onConfirm: (w, h) => this.createTyped(w, h),
      onCancel: () => this.reset(),
    });
  }

  onMouseMove(context: ToolContext): void {
    this.currentPos = pointOf(context);
  }

  onMouseUp(context: ToolContext, button: MouseButton): void {
    const start = this.startPos;
    if (button !== 0 || !start) return;
    if (!this.input) {
      this.startPos = null;
      return;
    }
    const end = pointOf(context);
    this.currentPos = end;
    if (Math.abs(end.x - start.x) > MIN_DRAG_MM && Math.abs(end.y - start.y) > MIN_DRAG_MM) {
      this.closeInput();
      this.startPos = null;
      this.host.addRegion(corners(start, end));
    }
  }

  onKeyDown(key: string): void {
    if (key === 'Escape') this.reset();
  }

  getLastVertex(): Point2D | null {
    return this.startPos;
  }

  reset(): void {
    this.closeInput();
    this.startPos = null;
    this.inputSize = null;
  }

  render(ctx: CanvasRenderingContext2D): void {
    const start = this.startPos;
    if (!start) return;
    const size = this.inputSize;
    const end = size ? { x: start.x + size.w, y: start.y + size.h } : (this.currentPos ?? start);
    const { viewport, project } = this.host;
    renderPreview(ctx, viewport, corners(start, end), true, this.theme);
    const centre = viewport.worldToScreen((start.x + end.x) / 2, (start.y + end.y) / 2);
    const w = Math.abs(end.x - start.x).toFixed(1);
    const h = Math.abs(end.y - start.y).toFixed(1);
    drawSizeLabel(ctx, `${w} x ${h} ${project.units}`, centre.x, centre.y);
  }

  private createTyped(w: number, h: number): void {
    const start = this.startPos;
    if (!start) return;
    this.host.addRegion([start, { x: start.x + w, y: start.y }, { x: start.x + w, y: start.y + h }, { x: start.x, y: start.y + h }]);
    this.closeInput();
    this.startPos = null;
    this.inputSize = null;
  }

  private closeInput(): void {
    this.input?.close();
    this.input = null;
  }
}
