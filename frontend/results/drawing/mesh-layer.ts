// The GPU-drawn layer under the model canvas as the frame renderer drives it.
// `MeshResultView` is the real one; tests hand in fakes. The frame renderer calls
// it every frame: a call whose inputs (by identity), transform and canvas size
// are those of the last call draws nothing.

import type { Point2D } from '../../model/types';
import type { ViewTransform } from '../../ui/canvas/view-transform';
import type { MeshCorners } from '../calc/isotherms';

export interface MeshLayer {
  /** False until its start finished, and for good when the start failed. */
  readonly initialized: boolean;
  renderResults(
    nodes: readonly Point2D[],
    triangles: readonly MeshCorners[],
    temperatures: ArrayLike<number>,
    viewport: ViewTransform,
    min: number,
    max: number,
    showMesh: boolean,
  ): void;
  renderMeshPreview(
    nodes: readonly Point2D[],
    triangles: readonly MeshCorners[],
    viewport: ViewTransform,
    triMinAngles: ArrayLike<number> | undefined,
    showQuality: boolean,
  ): void;
  clear(): void;
}
