// The parts the editor is given rather than builds: the frame loop and the GPU view draw on the
// page, while in Node (and wherever nothing is drawn) detached stand-ins keep the editor whole.

import type { Point2D } from '../model/types';
import type { MeshLayer } from '../results/mesh-layer';

/** What the editor itself calls on its frame renderer. */
export interface EditorRenderer {
  showTempMap: boolean;
  showIsotherms: boolean;
  showFlux: boolean;
  showMesh: boolean;
  showTempProbe: boolean;
  startRenderLoop(): void;
  updateProbeTemp(worldPos: Point2D): void;
  getProbeTemp(): number | null;
}

/** The GPU result view as the editor starts and sizes it. */
export interface MeshView extends MeshLayer {
  init(parent: HTMLElement, width: number, height: number): Promise<void>;
  /** Ignored until `init` has finished. */
  resize(width: number, height: number): void;
}

/** The region operations the editor's own keys reach. */
export interface RegionOperations {
  deleteRegion(id: string): void;
}

/** Holds the display switches and draws nothing. */
export class DetachedRenderer implements EditorRenderer {
  showTempMap = true;
  showIsotherms = true;
  showFlux = false;
  showMesh = true;
  showTempProbe = true;
  startRenderLoop(): void {}
  updateProbeTemp(): void {}
  getProbeTemp(): number | null {
    return null;
  }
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
