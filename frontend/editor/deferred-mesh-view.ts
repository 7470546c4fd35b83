// The editor's GPU view, loaded when it starts: PixiJS then arrives in its own chunk after the
// first paint, and the editor stays importable where PixiJS cannot load (Node has no navigator).

import type { Point2D } from '../model/types';
import type { MeshCorners } from '../results/mesh-layer';
import type { MeshResultView } from '../results/mesh-result-view';
import type { ViewTransform } from '../results/view-transform';
import type { MeshView } from './editor-parts';

export class DeferredMeshView implements MeshView {
  private view: MeshResultView | null = null;

  get initialized(): boolean {
    return this.view?.initialized ?? false;
  }

  /** The canvas the map is drawn on, for the PNG export; null until the view is ready. */
  get canvas(): HTMLCanvasElement | null {
    return this.view?.canvas ?? null;
  }

  async init(parent: HTMLElement, width: number, height: number): Promise<void> {
    const { MeshResultView } = await import('../results/mesh-result-view');
    const view = new MeshResultView();
    await view.init(parent, width, height);
    this.view = view;
  }

  resize(width: number, height: number): void {
    this.view?.resize(width, height);
  }

  renderResults(
    nodes: readonly Point2D[],
    triangles: readonly MeshCorners[],
    temperatures: ArrayLike<number>,
    viewport: ViewTransform,
    min: number,
    max: number,
    showMesh: boolean,
  ): void {
    this.view?.renderResults(nodes, triangles, temperatures, viewport, min, max, showMesh);
  }

  renderMeshPreview(
    nodes: readonly Point2D[],
    triangles: readonly MeshCorners[],
    viewport: ViewTransform,
    triMinAngles: ArrayLike<number> | undefined,
    showQuality: boolean,
  ): void {
    this.view?.renderMeshPreview(nodes, triangles, viewport, triMinAngles, showQuality);
  }

  clear(): void {
    this.view?.clear();
  }
}
