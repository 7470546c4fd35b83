// Regions, boundary-condition edges and legends of the model view.

import type { BoundaryCondition, Layer, Material, Region, TabId, TabViewSettings } from '../../model/types';
import { documentTheme, type ThemeReader } from '../../results/theme';
import type { ViewTransform } from '../../results/view-transform';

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
    void [ctx, viewport, regions, materials, selectedIds, boundaryConditions, showEdges, showLabels, layers, activeTab, visibility, this.theme];
  }
}
