// The polygon tool: snapped points placed one by one (Backspace takes the last one back), closed
// on the first point or by Enter.
// Points are taken as placed; the mesher merges repeats and reports crossings.

import type { Point2D } from '../../model/types';
import { documentTheme, type ThemeReader } from '../../ui/canvas/theme-colors';
import { renderPreview } from '../renderers/overlays';
import type { MouseButton, Tool, ToolContext } from '../tool-manager';
import { drawSizeLabel } from './length-label';
import { pointOf, type ToolHost } from './tool-host';

/** A press closer than this (px) to the first point closes the polygon. */
const CLOSE_RADIUS_PX = 5;
const MIN_POINTS = 3;

export class PolygonTool implements Tool {
  readonly name = 'polygon';
  vertices: Point2D[] = [];
  currentPos: Point2D | null = null;

  constructor(
    private readonly host: ToolHost,
    private readonly theme: ThemeReader = documentTheme,
  ) {}

  onMouseDown(context: ToolContext, button: MouseButton): void {
    if (button !== 0) return;
    const p = pointOf(context);
    if (this.vertices.length >= MIN_POINTS && this.nearFirst(p)) {
      this.finish();
      return;
    }
    this.vertices.push(p);
  }

  onMouseMove(context: ToolContext): void {
    this.currentPos = pointOf(context);
  }

  onMouseUp(): void {}

  onKeyDown(key: string): void {
    if (key === 'Enter' && this.vertices.length >= MIN_POINTS) this.finish();
  }

  /** Backspace, which the editor's key table hands here while points are placed. */
  takeBackPoint(): boolean {
    return this.vertices.pop() !== undefined;
  }

  getLastVertex(): Point2D | null {
    return this.vertices.at(-1) ?? null;
  }

  reset(): void {
    this.vertices = [];
  }

  render(ctx: CanvasRenderingContext2D): void {
    const last = this.vertices.at(-1);
    if (!last) return;
    const { viewport, project } = this.host;
    const current = this.currentPos;
    renderPreview(ctx, viewport, current ? [...this.vertices, current] : this.vertices, false, this.theme);
    if (!current) return;
    const length = Math.hypot(current.x - last.x, current.y - last.y);
    if (!(length > 0.1)) return;
    const mid = viewport.worldToScreen((last.x + current.x) / 2, (last.y + current.y) / 2);
    drawSizeLabel(ctx, `${length.toFixed(1)} ${project.units}`, mid.x, mid.y);
  }

  private nearFirst(p: Point2D): boolean {
    const { viewport } = this.host;
    const a = viewport.worldToScreen(p.x, p.y);
    const b = viewport.worldToScreen(this.vertices[0].x, this.vertices[0].y);
    return Math.hypot(a.x - b.x, a.y - b.y) < CLOSE_RADIUS_PX;
  }

  private finish(): void {
    const points = this.vertices;
    this.vertices = [];
    if (points.length >= MIN_POINTS) this.host.addRegion(points);
  }
}
