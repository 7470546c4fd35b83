// The select tool: click, Shift-click, box and Tab cycling select regions; drags move selected
// regions, single vertices and whole edges; presses on edges report edge clicks to the boundary
// panel; a right-click over stacked regions opens a chooser. Every drag is one history entry.

import type { EdgeRef, Point2D, Region } from '../../model/types';
import type { ScreenPoint } from '../../ui/canvas/view-transform';
import { moveEdgeRecipe, moveVertexRecipe } from '../ops/region-recipes';
import type { MouseButton, Tool, ToolContext } from '../tool-manager';
import { boxOf, edgeAt, edgesInBox, insideBox, regionsAt, touchesBox, vertexAt, type VertexHit } from './hit-tests';
import { RegionChooser } from './region-chooser';
import { renderSelectOverlay } from './select-overlay';
import { pointOf, type ToolHost } from './tool-host';

export type BoxDirection = 'left-to-right' | 'right-to-left';

/** A box smaller than this (mm) in both directions is a click, not a box. */
const MIN_BOX_MM = 0.5;
/** Moving further than this (px) from the click point forgets the cycle. */
const CYCLE_RADIUS_PX = 5;

type Drag =
  | { kind: 'none' }
  | { kind: 'region' }
  | { kind: 'vertex'; regionId: string; index: number }
  | { kind: 'edge'; regionId: string; edgeIndex: number };

export interface SelectBox {
  start: Point2D;
  end: Point2D;
  direction: BoxDirection;
  shift: boolean;
}

export class SelectTool implements Tool {
  readonly name = 'select';
  drag: Drag = { kind: 'none' };
  dragStart: Point2D = { x: 0, y: 0 };
  hoveredVertex: VertexHit | null = null;
  hoveredEdge: { regionId: string; index: number } | null = null;
  box: SelectBox | null = null;
  overlapCandidates: Region[] = [];
  cycleIndex = 0;
  lastCyclePos: Point2D | null = null;
  chooser: RegionChooser | null = null;

  constructor(private readonly host: ToolHost) {}

  onMouseDown(context: ToolContext, button: MouseButton): void {
    this.closeChooser();
    const p = pointOf(context);
    if (button === 2) {
      this.openChooser(context);
      return;
    }
    if (button !== 0) return;
    const { host } = this;
    const vertex = vertexAt(host.getSelectedRegions(), context.screenPos, host.viewport);
    if (vertex) {
      this.startDrag({ kind: 'vertex', regionId: vertex.regionId, index: vertex.index }, p);
      return;
    }
    const regions = host.project.regions;
    const edge = edgeAt(regions, context.screenPos, host.viewport);
    if (edge) {
      if (host.selection.getSelectedRegionIds().has(edge.regionId) && host.activeTab === 'geometry') {
        this.startDrag({ kind: 'edge', regionId: edge.regionId, edgeIndex: edge.edgeIndex }, p);
      } else {
        // A press near an edge never selects: on the Boundary tab it assigns the edge.
        host.fireEdgeClick(edge.regionId, edge.edgeIndex, context.shiftKey);
      }
      return;
    }
    const under = regionsAt(regions, p);
    if (under.length > 0) {
      this.overlapCandidates = under;
      this.cycleIndex = 0;
      this.lastCyclePos = p;
      if (context.shiftKey) host.toggleSelection(under[0].id);
      else host.selectRegion(under[0].id);
      this.startDrag({ kind: 'region' }, p);
      return;
    }
    this.clearCycle();
    if (!context.shiftKey) host.selectRegion(null);
    this.box = { start: p, end: p, direction: 'left-to-right', shift: context.shiftKey };
  }

  onMouseMove(context: ToolContext): void {
    const p = pointOf(context);
    const { host, drag } = this;
    if (drag.kind === 'vertex') {
      host.recordDragStep(moveVertexRecipe(drag.regionId, drag.index, p));
      return;
    }
    if (drag.kind === 'edge') {
      host.recordDragStep(moveEdgeRecipe(drag.regionId, drag.edgeIndex, p.x - this.dragStart.x, p.y - this.dragStart.y));
      this.dragStart = p;
      return;
    }
    if (drag.kind === 'region') {
      const dx = p.x - this.dragStart.x;
      const dy = p.y - this.dragStart.y;
      for (const region of host.getSelectedRegions()) host.moveRegion(region.id, dx, dy);
      this.dragStart = p;
      return;
    }
    if (this.box) {
      this.box.end = context.worldPos;
      this.box.direction = context.worldPos.x >= this.box.start.x ? 'left-to-right' : 'right-to-left';
      return;
    }
    this.hover(context, p);
  }

  onMouseUp(_context: ToolContext, _button: MouseButton): void {
    if (this.drag.kind !== 'none') {
      this.drag = { kind: 'none' };
      this.host.commitMove();
    }
    const box = this.box;
    if (!box) return;
    this.box = null;
    this.finishBox(box);
  }

  onKeyDown(key: string): void {
    if (key !== 'Tab' || this.overlapCandidates.length < 2) return;
    this.cycleIndex = (this.cycleIndex + 1) % this.overlapCandidates.length;
    this.host.selectRegion(this.overlapCandidates[this.cycleIndex].id);
  }

  render(ctx: CanvasRenderingContext2D): void {
    const { host } = this;
    renderSelectOverlay(ctx, host.viewport, {
      box: this.box,
      selected: host.getSelectedRegions(),
      hoveredEdge: this.hoveredEdge,
      hoveredVertex: this.hoveredVertex,
      draggedVertex: this.drag.kind === 'vertex' ? { regionId: this.drag.regionId, index: this.drag.index } : null,
    });
  }

  reset(): void {
    this.drag = { kind: 'none' };
    this.box = null;
    this.hoveredVertex = null;
    this.hoveredEdge = null;
    this.clearCycle();
    this.closeChooser();
  }

  private startDrag(drag: Drag, p: Point2D): void {
    this.drag = drag;
    this.dragStart = p;
  }

  private hover(context: ToolContext, p: Point2D): void {
    const { host } = this;
    if (this.lastCyclePos && distancePx(host, p, this.lastCyclePos) > CYCLE_RADIUS_PX) this.clearCycle();
    host.overlapCount = regionsAt(host.project.regions, context.worldPos).length;
    this.hoveredEdge = null;
    const selected = host.getSelectedRegions();
    this.hoveredVertex = vertexAt(selected, context.screenPos, host.viewport);
    if (this.hoveredVertex || host.activeTab !== 'geometry') return;
    const edge = edgeAt(selected, context.screenPos, host.viewport);
    if (edge) this.hoveredEdge = { regionId: edge.regionId, index: edge.edgeIndex };
  }

  private finishBox(box: SelectBox): void {
    const { host } = this;
    const bounds = boxOf(box.start, box.end);
    if (bounds.maxX - bounds.minX < MIN_BOX_MM && bounds.maxY - bounds.minY < MIN_BOX_MM) return;
    const regions = host.project.regions;
    if (host.activeTab === 'boundary') {
      // Box assignment only adds: one list, assigned as Shift-clicks in one update.
      const edges: EdgeRef[] = edgesInBox(regions, bounds);
      if (edges.length > 0) host.fireEdgeBox(edges);
      return;
    }
    if (!box.shift) host.selection.clearSelection();
    const takes = box.direction === 'left-to-right' ? insideBox : touchesBox;
    for (const region of regions) if (takes(region, bounds)) host.addToSelection(region.id);
  }

  private openChooser(context: ToolContext): void {
    const { host } = this;
    const under = regionsAt(host.project.regions, pointOf(context));
    if (under.length < 2) return;
    const origin = host.canvasOrigin();
    this.chooser = new RegionChooser(
      under,
      host.project.materials,
      origin.left + context.screenPos.x,
      origin.top + context.screenPos.y,
      (id) => host.selectRegion(id),
    );
  }

  private closeChooser(): void {
    this.chooser?.close();
    this.chooser = null;
  }

  private clearCycle(): void {
    this.overlapCandidates = [];
    this.cycleIndex = 0;
    this.lastCyclePos = null;
  }
}

function distancePx(host: ToolHost, a: Point2D, b: Point2D): number {
  const sa: ScreenPoint = host.viewport.worldToScreen(a.x, a.y);
  const sb: ScreenPoint = host.viewport.worldToScreen(b.x, b.y);
  return Math.hypot(sa.x - sb.x, sa.y - sb.y);
}
