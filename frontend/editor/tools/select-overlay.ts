// The select tool's overlay: the box in progress, and on the selected regions the hovered edge,
// the vertex handles with their indices, the edge midpoints and the merge mark.

import { hasOutline, isFinitePoint, vertexCentroid } from '../../model/geometry';
import type { Region } from '../../model/types';
import { drawHaloText } from '../../ui/canvas/canvas-text';
import { documentTheme, themeColor, type ThemeReader } from '../../ui/canvas/theme-colors';
import type { ViewTransform } from '../../ui/canvas/view-transform';
import { boxOf } from './hit-tests';
import type { SelectBox } from './select-tool';

const HANDLE_RADIUS = 5;

interface VertexMark {
  regionId: string;
  index: number;
}

export interface SelectOverlayState {
  box: SelectBox | null;
  selected: readonly Region[];
  hoveredEdge: VertexMark | null;
  hoveredVertex: VertexMark | null;
  draggedVertex: VertexMark | null;
}

const same = (mark: VertexMark | null, regionId: string, index: number): boolean =>
  mark !== null && mark.regionId === regionId && mark.index === index;

export function renderSelectOverlay(
  ctx: CanvasRenderingContext2D,
  viewport: ViewTransform,
  state: SelectOverlayState,
  theme: ThemeReader = documentTheme,
): void {
  if (state.box) renderBox(ctx, viewport, state.box, theme);
  if (state.selected.length === 0) return;
  const { hoveredEdge } = state;
  // The panel colour rings the white handles on the dark theme; on the light one it is white too,
  // so the handles would vanish against a pale fill.
  const ring = theme.isLight() ? themeColor(theme, '--text-dim', '#777799') : themeColor(theme, '--bg-panel', '#1a1a2e');
  // A region without an outline gets no handles: none of it is drawn, and the hit tests take none.
  for (const region of state.selected.filter((r) => hasOutline(r.vertices))) {
    const screen = region.vertices.map((v) => viewport.worldToScreen(v.x, v.y));
    const n = screen.length;
    // A vertex that is not a number gets no handle, and an edge it ends no midpoint.
    const known = region.vertices.map(isFinitePoint);
    const edgeKnown = (i: number): boolean => known[i] && known[(i + 1) % n];
    if (hoveredEdge?.regionId === region.id && hoveredEdge.index < n && edgeKnown(hoveredEdge.index)) {
      const a = screen[hoveredEdge.index];
      const b = screen[(hoveredEdge.index + 1) % n];
      ctx.strokeStyle = '#00ddff';
      ctx.lineWidth = 3;
      ctx.beginPath();
      ctx.moveTo(a.x, a.y);
      ctx.lineTo(b.x, b.y);
      ctx.stroke();
    }
    screen.forEach((s, index) => {
      if (!known[index]) return;
      ctx.beginPath();
      ctx.arc(s.x, s.y, HANDLE_RADIUS, 0, Math.PI * 2);
      ctx.fillStyle = same(state.draggedVertex, region.id, index)
        ? '#ff6644'
        : same(state.hoveredVertex, region.id, index)
          ? '#44aaff'
          : '#ffffff';
      ctx.fill();
      ctx.strokeStyle = ring;
      ctx.lineWidth = 1.5;
      ctx.stroke();
      ctx.font = '9px monospace';
      ctx.textAlign = 'center';
      ctx.textBaseline = 'bottom';
      drawHaloText(ctx, String(index), s.x, s.y - HANDLE_RADIUS - 2, '#aabbcc');
    });
    for (let i = 0; i < n; i++) {
      if (!edgeKnown(i)) continue;
      const a = screen[i];
      const b = screen[(i + 1) % n];
      ctx.beginPath();
      ctx.arc((a.x + b.x) / 2, (a.y + b.y) / 2, 3, 0, Math.PI * 2);
      ctx.fillStyle = 'rgba(68, 170, 255, 0.4)';
      ctx.fill();
      ctx.strokeStyle = 'rgba(68, 170, 255, 0.6)';
      ctx.lineWidth = 1;
      ctx.stroke();
    }
    const points = region.vertices.filter(isFinitePoint);
    if (region.isMerged && points.length > 0) {
      const c = vertexCentroid(points);
      const s = viewport.worldToScreen(c.x, c.y);
      ctx.font = '10px monospace';
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      drawHaloText(ctx, '⊕ merged', s.x, s.y, '#ffaa00');
    }
  }
}

function renderBox(ctx: CanvasRenderingContext2D, viewport: ViewTransform, box: SelectBox, theme: ThemeReader): void {
  const bounds = boxOf(box.start, box.end);
  const a = viewport.worldToScreen(bounds.minX, bounds.maxY);
  const b = viewport.worldToScreen(bounds.maxX, bounds.minY);
  const leftToRight = box.direction === 'left-to-right';
  ctx.fillStyle = leftToRight ? 'rgba(68, 136, 255, 0.15)' : 'rgba(68, 255, 136, 0.10)';
  ctx.fillRect(a.x, a.y, b.x - a.x, b.y - a.y);
  ctx.setLineDash(leftToRight ? [] : [6, 3]);
  ctx.strokeStyle = leftToRight ? themeColor(theme, '--accent', '#4488ff') : '#44ff88';
  ctx.lineWidth = 1;
  ctx.strokeRect(a.x, a.y, b.x - a.x, b.y - a.y);
  ctx.setLineDash([]);
}
