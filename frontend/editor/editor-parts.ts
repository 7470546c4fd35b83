// The GPU result view is given to the editor rather than built by it: on the page it is
// `MeshResultView`; in Node, and wherever no GPU view is attached, a detached one stands in.

import type { MeshLayer } from '../results/mesh-layer';

/** The GPU result view as the editor starts and sizes it. */
export interface MeshView extends MeshLayer {
  init(parent: HTMLElement, width: number, height: number): Promise<void>;
  /** Ignored until `init` has finished. */
  resize(width: number, height: number): void;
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
