// The GPU-drawn layer beneath the model canvas: the temperature map of the
// Results tab, shaded per pixel from the linear field, and the Mesh tab's
// wireframe preview, optionally coloured by element quality.

// The desktop host's content policy forbids 'unsafe-eval'; this swaps PixiJS's
// generated shader and uniform code for precompiled paths. It must load first.
import 'pixi.js/unsafe-eval';
import { Application, CanvasSource, Container, Mesh, MeshGeometry, Texture, type SCALE_MODE } from 'pixi.js';
import type { Point2D } from '../../model/types';
import type { MeshCorners } from '../calc/isotherms';
import type { MeshLayer } from './mesh-layer';
import {
  completeTriangles,
  edgesByCount,
  meshOrigin,
  nodePositions,
  placementOf,
  qualityVertices,
  rampUvs,
  sameInputs,
  samePlacement,
  triangleIndices,
  type Placement,
} from './mesh-vertices';
import { gradientTexels, qualityTexels } from './ramp-textures';
import type { ViewTransform } from '../../ui/canvas/view-transform';

/**
 * Vertices are built once per mesh in model millimetres and placed on screen by the transform of
 * `content`, so a frame whose inputs, transform and canvas size are unchanged draws nothing at all,
 * and a pan or zoom only moves `content`.
 */
export class MeshResultView implements MeshLayer {
  app: Application | null = null;
  initialized = false;
  currentMesh: Mesh | null = null;
  /** The mesh lines: one-pixel lines over the node vertices, as wide on screen at any zoom. */
  wireframe: Container | null = null;
  gradientTexture: Texture | null = null;
  qualityTexture: Texture | null = null;
  /** Holds the map and the wireframe; its transform is the view's. */
  content: Container | null = null;

  /** The inputs of what the stage now holds; null before anything was drawn. */
  private shownInputs: readonly unknown[] | null = null;
  /** Model point at the content's local (0, 0). */
  private origin: Point2D = { x: 0, y: 0 };
  private placement: Placement | null = null;
  /** The canvas no longer shows the stage: set by every change, cleared by the render. */
  private stale = true;

  /** Rejects when no WebGL context can be had; the view then stays uninitialised. */
  async init(parent: HTMLElement, width: number, height: number): Promise<void> {
    const app = new Application();
    await app.init({
      width,
      height,
      backgroundAlpha: 0,
      // An array: given a single word PixiJS falls back to WebGPU or canvas and never fails.
      preference: ['webgl'],
      autoStart: false,
      antialias: true,
      // Kept so the PNG export can read the map back between frames.
      preserveDrawingBuffer: true,
    });
    const canvas = app.canvas;
    canvas.style.position = 'absolute';
    canvas.style.left = '0';
    canvas.style.top = '0';
    canvas.style.pointerEvents = 'none';
    // PixiJS rebuilds a restored context's resources, but only a render draws them again.
    canvas.addEventListener('webglcontextrestored', () => (this.stale = true));
    parent.insertBefore(canvas, parent.firstChild);
    this.app = app;
    this.gradientTexture = texelTexture(gradientTexels(), 'linear');
    this.qualityTexture = texelTexture(qualityTexels(), 'nearest');
    this.content = new Container();
    app.stage.addChild(this.content);
    this.initialized = true;
  }

  /** The canvas the map is drawn on, for the PNG export; null before `init`. */
  get canvas(): HTMLCanvasElement | null {
    return this.app?.canvas ?? null;
  }

  resize(width: number, height: number): void {
    if (!this.initialized) return;
    this.app!.renderer.resize(width, height);
    // A resized drawing buffer starts out empty.
    this.stale = true;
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
    if (!this.initialized) return;
    const inputs = ['results', nodes, triangles, temperatures, min, max, showMesh];
    if (!sameInputs(this.shownInputs, inputs)) {
      this.replaceStage(inputs, nodes);
      const drawn = completeTriangles(triangles, nodes.length);
      if (drawn.length > 0 && max - min !== 0 && Number.isFinite(max - min)) {
        const positions = nodePositions(nodes, this.origin);
        const uvs = rampUvs(temperatures, nodes.length, min, max);
        this.showMesh(new MeshGeometry({ positions, uvs, indices: triangleIndices(drawn) }), this.gradientTexture!, 1);
        if (showMesh) this.drawWireframe(positions, drawn, 0xffffff, 0.15, 0.5);
      }
    }
    this.renderStage(viewport);
  }

  renderMeshPreview(
    nodes: readonly Point2D[],
    triangles: readonly MeshCorners[],
    viewport: ViewTransform,
    triMinAngles: ArrayLike<number> | undefined,
    showQuality: boolean,
  ): void {
    if (!this.initialized) return;
    const inputs = ['preview', nodes, triangles, triMinAngles, showQuality];
    if (!sameInputs(this.shownInputs, inputs)) {
      this.replaceStage(inputs, nodes);
      const drawn = completeTriangles(triangles, nodes.length);
      if (drawn.length > 0) {
        if (showQuality && triMinAngles) {
          this.showMesh(new MeshGeometry(qualityVertices(nodes, triangles, triMinAngles, this.origin)), this.qualityTexture!, 0.4);
        }
        this.drawWireframe(nodePositions(nodes, this.origin), drawn, 0x4488aa, 0.6, 0.5);
      }
    }
    this.renderStage(viewport);
  }

  clear(): void {
    if (!this.initialized) return;
    const inputs = ['clear'];
    if (!sameInputs(this.shownInputs, inputs)) this.replaceStage(inputs, []);
    if (this.stale) this.render();
  }

  destroy(): void {
    if (!this.initialized) return;
    this.clearStage();
    this.app!.destroy({ removeView: true }, { children: true });
    this.gradientTexture?.destroy(true);
    this.qualityTexture?.destroy(true);
    this.app = null;
    this.content = null;
    this.shownInputs = null;
    this.placement = null;
    this.stale = true;
    this.initialized = false;
  }

  clearStage(): void {
    this.currentMesh = dropMesh(this.currentMesh);
    if (this.wireframe) {
      for (const lines of [...this.wireframe.children]) dropMesh(lines as Mesh);
      this.wireframe.destroy();
      this.wireframe = null;
    }
  }

  /**
   * The edges of the triangles as one-pixel lines in `color`, looking as if each triangle drew
   * its own three edges `width` pixels wide at `alpha`: a one-pixel line at alpha × width covers
   * its pixels as the wider one does, and an edge of k triangles is drawn once at the alpha
   * that k such layers add up to, which halves the lines without changing a pixel.
   */
  drawWireframe(positions: Float32Array, triangles: readonly MeshCorners[], color: number, alpha: number, width: number): void {
    const layer = alpha * Math.min(1, width);
    const wireframe = new Container();
    for (const [count, indices] of edgesByCount(triangles, positions.length / 2)) {
      const geometry = new MeshGeometry({ positions, indices, topology: 'line-list' });
      // Small meshes would otherwise join the batcher, which draws triangle lists only.
      geometry.batchMode = 'no-batch';
      const lines = new Mesh({ geometry, texture: Texture.WHITE });
      lines.tint = color;
      lines.alpha = 1 - (1 - layer) ** count;
      wireframe.addChild(lines);
    }
    this.content!.addChild(wireframe);
    this.wireframe = wireframe;
  }

  private replaceStage(inputs: readonly unknown[], nodes: readonly Point2D[]): void {
    this.clearStage();
    this.shownInputs = inputs;
    this.origin = meshOrigin(nodes);
    this.placement = null;
    this.stale = true;
  }

  private showMesh(geometry: MeshGeometry, texture: Texture, alpha: number): void {
    const mesh = new Mesh({ geometry, texture });
    mesh.alpha = alpha;
    this.content!.addChildAt(mesh, 0);
    this.currentMesh = mesh;
  }

  /** Moves the content to the view's transform and renders, when either changed. */
  private renderStage(viewport: ViewTransform): void {
    const placement = placementOf(viewport, this.origin);
    if (!samePlacement(this.placement, placement)) {
      this.content!.position.set(placement.x, placement.y);
      this.content!.scale.set(placement.scaleX, placement.scaleY);
      this.placement = placement;
      this.stale = true;
    }
    if (this.stale) this.render();
  }

  private render(): void {
    this.app!.render();
    this.stale = false;
  }
}

/** Takes a mesh off the stage and frees its buffers; the shared textures stay. */
function dropMesh(mesh: Mesh | null): null {
  if (mesh) {
    const geometry = mesh.geometry;
    mesh.removeFromParent();
    mesh.destroy({ children: false, texture: false });
    geometry.destroy();
  }
  return null;
}

function texelTexture(bytes: Uint8ClampedArray, scaleMode: SCALE_MODE): Texture {
  const canvas = document.createElement('canvas');
  canvas.width = bytes.length / 4;
  canvas.height = 1;
  canvas.getContext('2d')!.putImageData(new ImageData(bytes as Uint8ClampedArray<ArrayBuffer>, canvas.width, 1), 0, 0);
  return new Texture({ source: new CanvasSource({ resource: canvas, scaleMode }) });
}

