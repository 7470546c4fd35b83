// Isotherm lines over the model view, grey from the coldest level to white.

import type { Results } from '../../model/types';
import { CANVAS_TEXT, CANVAS_TEXT_BOX } from '../../ui/canvas/canvas-text';
import { extractIsotherms, isothermLevels, type IsothermSegment } from '../calc/isotherms';
import type { ViewTransform } from '../../ui/canvas/view-transform';

interface CachedLevels {
  levels: number[];
  segments: IsothermSegment[];
}

export class IsothermRenderer {
  /** A result is never changed in place, so its segments are kept per result object and levels. */
  private readonly cache = new WeakMap<Results, CachedLevels>();

  render(
    ctx: CanvasRenderingContext2D,
    viewport: ViewTransform,
    results: Results,
    count: number,
    showValues = false,
    decimals = 1,
  ): void {
    const lo = results.min_temp;
    const hi = results.max_temp;
    if (hi === lo || !Number.isFinite(hi - lo)) return;
    const levels = isothermLevels(lo, hi, count);
    if (levels.length === 0) return;
    const segments = this.segmentsFor(results, levels);

    ctx.lineWidth = 1.2;
    ctx.font = '9px monospace';
    ctx.textBaseline = 'middle';
    let next = 0;
    for (const level of levels) {
      const first = next;
      while (next < segments.length && segments[next].temperature === level) next++;
      if (next === first) continue;
      const grey = Math.round(180 + (75 * (level - lo)) / (hi - lo));
      ctx.strokeStyle = `rgba(${grey}, ${grey}, ${grey}, 0.8)`;
      ctx.beginPath();
      for (let i = first; i < next; i++) {
        const s = segments[i];
        const a = viewport.worldToScreen(s.x1, s.y1);
        const b = viewport.worldToScreen(s.x2, s.y2);
        ctx.moveTo(a.x, a.y);
        ctx.lineTo(b.x, b.y);
      }
      ctx.stroke();
      if (showValues) this.renderLabel(ctx, viewport, segments[first + Math.floor((next - first) / 2)], decimals);
    }
  }

  private segmentsFor(results: Results, levels: number[]): IsothermSegment[] {
    const cached = this.cache.get(results);
    if (cached && cached.levels.length === levels.length && cached.levels.every((l, i) => l === levels[i])) return cached.segments;
    const segments = extractIsotherms(results.mesh.nodes, results.mesh.triangles, results.temperatures, levels);
    this.cache.set(results, { levels, segments });
    return segments;
  }

  private renderLabel(ctx: CanvasRenderingContext2D, viewport: ViewTransform, segment: IsothermSegment, decimals: number): void {
    const mid = viewport.worldToScreen((segment.x1 + segment.x2) / 2, (segment.y1 + segment.y2) / 2);
    const text = `${segment.temperature.toFixed(decimals)}°`;
    const width = ctx.measureText(text).width;
    ctx.fillStyle = CANVAS_TEXT_BOX;
    ctx.fillRect(mid.x - width / 2 - 2, mid.y - 6, width + 4, 12);
    ctx.fillStyle = CANVAS_TEXT;
    ctx.textAlign = 'center';
    ctx.fillText(text, mid.x, mid.y);
  }
}
