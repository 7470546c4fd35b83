// The snap marker: a cross at the snapped point and a sign of the snap's kind.

import type { ViewTransform } from '../../ui/canvas/view-transform';
import type { SnapMarker } from './frame-host';

const COLOR = '#FFAA00';

export class SnapRenderer {
  render(ctx: CanvasRenderingContext2D, viewport: ViewTransform, snap: SnapMarker | null): void {
    if (!snap) return;
    const { x, y } = viewport.worldToScreen(snap.point.x, snap.point.y);
    ctx.strokeStyle = COLOR;
    ctx.fillStyle = COLOR;
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.moveTo(x - 10, y);
    ctx.lineTo(x + 10, y);
    ctx.moveTo(x, y - 10);
    ctx.lineTo(x, y + 10);
    ctx.stroke();
    switch (snap.type) {
      case 'midpoint':
        ctx.fillRect(x - 4, y - 4, 8, 8);
        break;
      case 'perpendicular':
        ctx.lineWidth = 1.5;
        ctx.beginPath();
        ctx.moveTo(x + 7, y);
        ctx.lineTo(x + 7, y - 7);
        ctx.lineTo(x, y - 7);
        ctx.stroke();
        break;
      default:
        ctx.beginPath();
        ctx.arc(x, y, 5, 0, Math.PI * 2);
        ctx.stroke();
    }
  }
}
