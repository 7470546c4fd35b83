// The editor's GPU view, loaded when it starts: PixiJS then arrives in its own chunk after the
// first paint, and the editor stays importable where PixiJS cannot load (Node has no navigator).

import type { MeshLayer } from '../results/drawing/mesh-layer';
import type { MeshResultView } from '../results/drawing/mesh-result-view';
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
    const { MeshResultView } = await import('../results/drawing/mesh-result-view');
    const view = new MeshResultView();
    await view.init(parent, width, height);
    this.view = view;
  }

  resize(width: number, height: number): void {
    this.view?.resize(width, height);
  }

  renderResults(...args: Parameters<MeshLayer['renderResults']>): void {
    this.view?.renderResults(...args);
  }

  renderMeshPreview(...args: Parameters<MeshLayer['renderMeshPreview']>): void {
    this.view?.renderMeshPreview(...args);
  }

  clear(): void {
    this.view?.clear();
  }
}
