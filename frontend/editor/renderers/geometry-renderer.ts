// Regions, boundary-condition edges and legends of the model view; also drawn
// by the sheets and the PDF export with visibility flags of their own.

import { getBCColor } from '../../model/boundary';
import { isFinitePoint, vertexCentroid } from '../../model/geometry';
import type { BoundaryCondition, Group, Layer, Material, Point2D, Region, RegionOverlap, TabId, TabViewSettings } from '../../model/types';
import { documentTheme, type ThemeReader } from '../../ui/canvas/theme-colors';
import type { ScreenPoint, ViewTransform } from '../../ui/canvas/view-transform';
import { ColorResolver } from './canvas-color';
import { renderDimensions } from './dimensions';
import { boxedLabel, indexById, isDrawn, tracePolygon } from './drawable';
import { renderBCLegend, renderMaterialsLegend } from './legends';
import { renderGroups, renderOverlapBadge, renderOverlaps, renderPreview } from './overlays';

const DEFAULT_REGION_COLOR = '#555555';
const VERTEX_HANDLE = 4;

const edgeKey = (regionId: string, edgeIndex: number): string => `${regionId}\u0000${edgeIndex}`;

export class GeometryRenderer {
  constructor(private readonly theme: ThemeReader = documentTheme) {}

  render(
    ctx: CanvasRenderingContext2D,
    viewport: ViewTransform,
    regions: readonly Region[],
    materials: readonly Material[],
    selectedIds: ReadonlySet<string>,
    boundaryConditions: readonly BoundaryCondition[],
    showEdges = true,
    showLabels = false,
    layers: readonly Layer[] = [],
    activeTab: TabId = 'geometry',
    visibility?: TabViewSettings,
  ): void {
    const materialsById = indexById(materials);
    const layersById = indexById(layers);
    const colors = new ColorResolver(ctx);
    const fills = visibility?.regionFills ?? true;
    const outlines = visibility?.regionOutlines ?? true;
    const labels = visibility?.regionLabels ?? false;
    const materialLegend = visibility?.materialLegend ?? activeTab === 'materials';

    for (const region of regions) {
      if (!isDrawn(region, layersById)) continue;
      if (fills) {
        const color =
          colors.resolve(materialsById.get(region.materialId)?.color) ??
          colors.resolve(layersById.get(region.layerId)?.color) ??
          DEFAULT_REGION_COLOR;
        tracePolygon(ctx, viewport, region.vertices);
        ctx.fillStyle = `${color}88`;
        ctx.fill();
      }
      if (outlines) this.renderOutline(ctx, viewport, region, selectedIds.has(region.id));
      if (labels && region.name) {
        const c = vertexCentroid(region.vertices.filter(isFinitePoint));
        const s = viewport.worldToScreen(c.x, c.y);
        boxedLabel(ctx, region.name, s.x, s.y, '10px monospace', '#e0e0f0');
      }
    }

    if (activeTab === 'boundary') this.renderUnassignedEdges(ctx, viewport, regions, boundaryConditions, layers);
    if (showEdges) this.renderBCEdges(ctx, viewport, regions, boundaryConditions, showLabels, layers);
    if (activeTab === 'boundary') this.renderBCLegend(ctx, viewport, boundaryConditions);
    if (materialLegend) this.renderMaterialsLegend(ctx, viewport, regions, materials, layers);
  }

  renderUnassignedEdges(
    ctx: CanvasRenderingContext2D,
    viewport: ViewTransform,
    regions: readonly Region[],
    boundaryConditions: readonly BoundaryCondition[],
    layers: readonly Layer[] = [],
  ): void {
    const layersById = indexById(layers);
    const assigned = new Set<string>();
    for (const bc of boundaryConditions) for (const ref of bc.edges) assigned.add(edgeKey(ref.regionId, ref.edgeIndex));
    ctx.setLineDash([4, 4]);
    ctx.strokeStyle = '#666666';
    ctx.lineWidth = 1.5;
    ctx.beginPath();
    for (const region of regions) {
      if (!isDrawn(region, layersById)) continue;
      const n = region.vertices.length;
      for (let i = 0; i < n; i++) {
        const a = region.vertices[i];
        const b = region.vertices[(i + 1) % n];
        if (!assigned.has(edgeKey(region.id, i)) && isFinitePoint(a) && isFinitePoint(b)) moveLine(ctx, viewport, a, b);
      }
    }
    ctx.stroke();
    ctx.setLineDash([]);
  }

  renderBCEdges(
    ctx: CanvasRenderingContext2D,
    viewport: ViewTransform,
    regions: readonly Region[],
    boundaryConditions: readonly BoundaryCondition[],
    showLabels = false,
    layers: readonly Layer[] = [],
  ): void {
    const regionsById = indexById(regions);
    const layersById = indexById(layers);
    const colors = new ColorResolver(ctx);
    for (const bc of boundaryConditions) {
      const color = bcColor(colors, bc);
      ctx.strokeStyle = color;
      ctx.lineWidth = 3;
      for (const ref of bc.edges) {
        const region = regionsById.get(ref.regionId);
        if (!region || !isDrawn(region, layersById)) continue;
        const n = region.vertices.length;
        if (!Number.isInteger(ref.edgeIndex) || ref.edgeIndex < 0 || ref.edgeIndex >= n) continue;
        const a = region.vertices[ref.edgeIndex];
        const b = region.vertices[(ref.edgeIndex + 1) % n];
        // An end that is not a number leaves the edge undrawn: the other end alone does not place it.
        if (!isFinitePoint(a) || !isFinitePoint(b)) continue;
        ctx.beginPath();
        moveLine(ctx, viewport, a, b);
        ctx.stroke();
        if (showLabels && bc.name) {
          const mid = viewport.worldToScreen((a.x + b.x) / 2, (a.y + b.y) / 2);
          boxedLabel(ctx, bc.name, mid.x, mid.y, '9px monospace', color);
        }
      }
    }
  }

  renderBCLegend(ctx: CanvasRenderingContext2D, viewport: ViewTransform, boundaryConditions: readonly BoundaryCondition[]): void {
    const colors = new ColorResolver(ctx);
    const rows = boundaryConditions.filter((bc) => bc.edges.length > 0).map((bc) => ({ name: bc.name, color: bcColor(colors, bc) }));
    renderBCLegend(ctx, viewport.height, rows);
  }

  renderMaterialsLegend(
    ctx: CanvasRenderingContext2D,
    viewport: ViewTransform,
    regions: readonly Region[],
    materials: readonly Material[],
    layers: readonly Layer[] = [],
  ): void {
    const layersById = indexById(layers);
    const used = new Set(regions.filter((r) => isDrawn(r, layersById)).map((r) => r.materialId));
    const colors = new ColorResolver(ctx);
    const rows = materials
      .filter((m) => used.has(m.id))
      .map((m) => ({ text: `${m.name} (${m.conductivity} W/mK)`, color: colors.resolve(m.color) ?? DEFAULT_REGION_COLOR }));
    renderMaterialsLegend(ctx, viewport.height, rows);
  }

  renderDimensions(
    ctx: CanvasRenderingContext2D,
    viewport: ViewTransform,
    regions: readonly Region[],
    selectedIds: ReadonlySet<string>,
    layers: readonly Layer[] = [],
  ): void {
    const layersById = indexById(layers);
    renderDimensions(ctx, viewport, regions.filter((r) => selectedIds.has(r.id) && isDrawn(r, layersById)));
  }

  renderGroups(ctx: CanvasRenderingContext2D, viewport: ViewTransform, groups: readonly Group[], regions: readonly Region[]): void {
    renderGroups(ctx, viewport, groups, regions);
  }

  renderOverlaps(ctx: CanvasRenderingContext2D, viewport: ViewTransform, overlaps: readonly RegionOverlap[]): void {
    renderOverlaps(ctx, viewport, overlaps);
  }

  renderOverlapBadge(ctx: CanvasRenderingContext2D, cursor: ScreenPoint, count: number): void {
    renderOverlapBadge(ctx, cursor, count);
  }

  renderPreview(ctx: CanvasRenderingContext2D, viewport: ViewTransform, points: readonly Point2D[], closed: boolean): void {
    renderPreview(ctx, viewport, points, closed, this.theme);
  }

  private renderOutline(ctx: CanvasRenderingContext2D, viewport: ViewTransform, region: Region, selected: boolean): void {
    tracePolygon(ctx, viewport, region.vertices);
    ctx.strokeStyle = selected ? '#FFFFFF' : '#CCCCCC';
    ctx.lineWidth = selected ? 2 : 1;
    ctx.stroke();
    ctx.fillStyle = '#FFFFFF';
    for (const v of region.vertices.filter(isFinitePoint)) {
      const s = viewport.worldToScreen(v.x, v.y);
      ctx.fillRect(s.x - VERTEX_HANDLE / 2, s.y - VERTEX_HANDLE / 2, VERTEX_HANDLE, VERTEX_HANDLE);
    }
  }
}

/** The condition's own colour when the canvas takes it, else its tag's colour. */
function bcColor(colors: ColorResolver, bc: BoundaryCondition): string {
  return colors.resolve(getBCColor(bc)) ?? getBCColor({ tag: bc.tag });
}

function moveLine(ctx: CanvasRenderingContext2D, viewport: ViewTransform, a: Point2D, b: Point2D): void {
  const sa = viewport.worldToScreen(a.x, a.y);
  const sb = viewport.worldToScreen(b.x, b.y);
  ctx.moveTo(sa.x, sa.y);
  ctx.lineTo(sb.x, sb.y);
}
