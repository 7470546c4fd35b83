// Heat-flux arrows from triangle centroids, length and opacity by |q| / max |q|.

import type { Results } from '../../model/types';
import type { ViewTransform } from '../../ui/canvas/view-transform';

const STEP_BY_DENSITY: Record<string, number> = { low: 3, medium: 2, high: 1 };
/** Arrow length in pixels at full flux and scale 1, whatever the zoom. */
const BASE_LENGTH = 15;
const HEAD_ANGLE = 0.4;

const magnitude = (q: { qx: number; qy: number }): number => Math.hypot(q.qx, q.qy);

export class FluxArrowRenderer {
  render(ctx: CanvasRenderingContext2D, viewport: ViewTransform, results: Results, scale: number, density = 'medium'): void {
    const fluxes = results.heat_fluxes;
    let qmax = 0;
    for (const q of fluxes) {
      const m = q ? magnitude(q) : NaN;
      if (m > qmax && Number.isFinite(m)) qmax = m;
    }
    if (qmax === 0) return;
    const step = Object.hasOwn(STEP_BY_DENSITY, density) ? STEP_BY_DENSITY[density] : 2;
    const { nodes, triangles } = results.mesh;
    ctx.lineWidth = 1.2;
    for (let i = 0; i < triangles.length; i += step) {
      const q = fluxes[i];
      if (!q) continue;
      const m = magnitude(q);
      if (!(m >= 0.01 * qmax) || !Number.isFinite(m)) continue;
      const tri = triangles[i];
      const a = nodes[tri.n0];
      const b = nodes[tri.n1];
      const c = nodes[tri.n2];
      if (!a || !b || !c) continue;
      const start = viewport.worldToScreen((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
      const ratio = m / qmax;
      const length = ratio * scale * BASE_LENGTH;
      const dx = q.qx / m;
      const dy = -q.qy / m;
      const tipX = start.x + dx * length;
      const tipY = start.y + dy * length;
      const color = `rgba(255, 255, 255, ${0.5 + 0.5 * ratio})`;
      ctx.strokeStyle = color;
      ctx.fillStyle = color;
      ctx.beginPath();
      ctx.moveTo(start.x, start.y);
      ctx.lineTo(tipX, tipY);
      ctx.stroke();

      const side = Math.max(3, 0.3 * length);
      const back = Math.atan2(-dy, -dx);
      ctx.beginPath();
      ctx.moveTo(tipX, tipY);
      ctx.lineTo(tipX + side * Math.cos(back + HEAD_ANGLE), tipY + side * Math.sin(back + HEAD_ANGLE));
      ctx.lineTo(tipX + side * Math.cos(back - HEAD_ANGLE), tipY + side * Math.sin(back - HEAD_ANGLE));
      ctx.closePath();
      ctx.fill();
    }
  }
}
