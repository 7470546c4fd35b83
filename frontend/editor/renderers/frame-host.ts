// What the frame renderer reads from its host, the `Editor`, once per frame.
// Declared here so the renderers can be driven by a fake host in tests.

import type { PreviewMesh } from '../../mesh/types';
import type { Point2D, Project, RegionOverlap, Results, TabId } from '../../model/types';
import type { MeshLayer } from '../../results/drawing/mesh-layer';
import type { ScreenPoint, ViewTransform } from '../../ui/canvas/view-transform';
import type { GeometryRenderer } from './geometry-renderer';
import type { GridRenderer } from './grid-renderer';

export type SnapKind = 'vertex' | 'midpoint' | 'perpendicular' | 'edge' | 'grid';

/** The part of the snap engine's result that the snap marker draws. */
export interface SnapMarker {
  point: Point2D;
  type: SnapKind;
}

export interface FrameHost {
  readonly project: Project;
  readonly results: Results | null;
  readonly previewMesh: PreviewMesh | null;
  readonly showMeshQuality: boolean;
  readonly overlaps: readonly RegionOverlap[];
  readonly activeTab: TabId;
  readonly showDimensions: boolean;
  readonly currentSnap: SnapMarker | null;
  /** Cursor in model mm at the last mouse event. */
  readonly mouseWorldPos: Point2D;
  /** Cursor in canvas pixels at the last mouse move. */
  readonly mouseScreenPos: ScreenPoint;
  /** Regions under the cursor (set by the select tool); a badge shows above 1. */
  readonly overlapCount: number;
  readonly canvas: { readonly width: number; readonly height: number };
  readonly ctx: CanvasRenderingContext2D;
  readonly viewport: ViewTransform;
  readonly meshView: MeshLayer;
  readonly gridRenderer: GridRenderer;
  readonly geometryRenderer: GeometryRenderer;
  readonly selection: { getSelectedRegionIds(): ReadonlySet<string> };
  /** Draws the active tool's overlay. */
  readonly toolManager: { render(ctx: CanvasRenderingContext2D): void };
}
