// The GPU result view as the editor drives it: on the page `MeshResultView`, loaded as it starts;
// in Node, where nothing is drawn, a detached one stands in.

import type { MeshLayer } from '../results/drawing/mesh-layer';

/** The GPU result view as the editor starts and sizes it. */
export interface MeshView extends MeshLayer {
  init(parent: HTMLElement, width: number, height: number): Promise<void>;
  /** Ignored until `init` has finished. */
  resize(width: number, height: number): void;
  /** The canvas the map is drawn on (the PNG export reads it); null until ready. */
  readonly canvas?: HTMLCanvasElement | null;
}

/** A GPU view that never starts, so the 2-D canvas draws alone. */
export function detachedMeshView(): MeshView {
  return {
    initialized: false,
    init: () => Promise.resolve(),
    resize: () => {},
    renderResults: () => {},
    renderMeshPreview: () => {},
    clear: () => {},
  };
}
