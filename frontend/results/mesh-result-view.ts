// The GPU-drawn layer beneath the model canvas: the temperature map of the
// Results tab, shaded per pixel from the linear field, and the Mesh tab's
// wireframe preview, optionally coloured by element quality.

// The desktop host's content policy forbids 'unsafe-eval'; this swaps PixiJS's
// generated shader and uniform code for precompiled paths. It must load first.
import 'pixi.js/unsafe-eval';
import { Application, CanvasSource, Graphics, Mesh, MeshGeometry, Texture, type SCALE_MODE } from 'pixi.js';
import type { Point2D } from '../model/types';
import type { MeshCorners, MeshLayer } from './mesh-layer';
import { gradientTexels, qualityTexels, qualityU, rampU } from './ramp-textures';
import type { ViewTransform } from './view-transform';

export class MeshResultView implements MeshLayer {
  app: Application | null = null;
  initialized = false;
  currentMesh: Mesh | null = null;
  wireframe: Graphics | null = null;
  gradientTexture: Texture | null = null;
  qualityTexture: Texture | null = null;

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
    parent.insertBefore(canvas, parent.firstChild);
    this.app = app;
    this.gradientTexture = texelTexture(gradientTexels(), 'linear');
    this.qualityTexture = texelTexture(qualityTexels(), 'nearest');
    this.wireframe = new Graphics();
    app.stage.addChild(this.wireframe);
    this.initialized = true;
  }

  /** The canvas the map is drawn on, for the PNG export; null before `init`. */
  get canvas(): HTMLCanvasElement | null {
    return this.app?.canvas ?? null;
  }

  resize(width: number, height: number): void {
    if (!this.initialized) return;
    this.app!.renderer.resize(width, height);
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
    this.clearStage();
    if (triangles.length === 0 || max - min === 0 || !Number.isFinite(max - min)) {
      this.renderStage();
      return;
    }
    const positions = screenPositions(nodes, viewport);
    const uvs = new Float32Array(nodes.length * 2);
    for (let i = 0; i < nodes.length; i++) {
      uvs[2 * i] = rampU(temperatures[i], min, max);
      uvs[2 * i + 1] = 0.5;
    }
    this.showMesh(new MeshGeometry({ positions, uvs, indices: validIndices(triangles, nodes.length) }), this.gradientTexture!, 1);
    if (showMesh) this.drawWireframe(nodes, triangles, viewport, 0xffffff, 0.15, 0.5);
    this.renderStage();
  }

  renderMeshPreview(
    nodes: readonly Point2D[],
    triangles: readonly MeshCorners[],
    viewport: ViewTransform,
    triMinAngles: ArrayLike<number> | undefined,
    showQuality: boolean,
  ): void {
    if (!this.initialized) return;
    this.clearStage();
    if (triangles.length === 0) {
      this.renderStage();
      return;
    }
    if (showQuality && triMinAngles) {
      // Three vertices of its own per triangle, so each takes one flat colour.
      const positions = new Float32Array(triangles.length * 6);
      const uvs = new Float32Array(triangles.length * 6);
      const indices = new Uint32Array(triangles.length * 3);
      triangles.forEach((tri, i) => {
        const u = qualityU(triMinAngles[i]);
        const corners = [nodes[tri.n0], nodes[tri.n1], nodes[tri.n2]];
        // A triangle with a corner that is no node collapses to a point and stays invisible.
        const complete = corners.every((p) => p !== undefined);
        corners.forEach((p, corner) => {
          const s = complete ? viewport.worldToScreen(p.x, p.y) : { x: 0, y: 0 };
          const v = 3 * i + corner;
          positions[2 * v] = s.x;
          positions[2 * v + 1] = s.y;
          uvs[2 * v] = u;
          uvs[2 * v + 1] = 0.5;
          indices[v] = v;
        });
      });
      this.showMesh(new MeshGeometry({ positions, uvs, indices }), this.qualityTexture!, 0.4);
    }
    this.drawWireframe(nodes, triangles, viewport, 0x4488aa, 0.6, 0.5);
    this.renderStage();
  }

  clear(): void {
    if (!this.initialized) return;
    this.clearStage();
    this.renderStage();
  }

  destroy(): void {
    if (!this.initialized) return;
    this.clearStage();
    this.app!.destroy({ removeView: true }, { children: true });
    this.gradientTexture?.destroy(true);
    this.qualityTexture?.destroy(true);
    this.app = null;
    this.wireframe = null;
    this.initialized = false;
  }

  clearStage(): void {
    if (this.currentMesh) {
      this.app!.stage.removeChild(this.currentMesh);
      this.currentMesh.destroy({ children: false, texture: false });
      this.currentMesh = null;
    }
    this.wireframe?.clear();
  }

  drawWireframe(nodes: readonly Point2D[], triangles: readonly MeshCorners[], viewport: ViewTransform, color: number, alpha: number, width: number): void {
    const g = this.wireframe!;
    for (const tri of triangles) {
      const a = nodes[tri.n0];
      const b = nodes[tri.n1];
      const c = nodes[tri.n2];
      if (!a || !b || !c) continue;
      const sa = viewport.worldToScreen(a.x, a.y);
      const sb = viewport.worldToScreen(b.x, b.y);
      const sc = viewport.worldToScreen(c.x, c.y);
      g.moveTo(sa.x, sa.y).lineTo(sb.x, sb.y).lineTo(sc.x, sc.y).closePath();
    }
    g.stroke({ width, color, alpha });
  }

  private showMesh(geometry: MeshGeometry, texture: Texture, alpha: number): void {
    const mesh = new Mesh({ geometry, texture });
    mesh.alpha = alpha;
    this.app!.stage.addChildAt(mesh, 0);
    this.currentMesh = mesh;
  }

  private renderStage(): void {
    this.app!.render();
  }
}

function texelTexture(bytes: Uint8ClampedArray, scaleMode: SCALE_MODE): Texture {
  const canvas = document.createElement('canvas');
  canvas.width = bytes.length / 4;
  canvas.height = 1;
  canvas.getContext('2d')!.putImageData(new ImageData(bytes as Uint8ClampedArray<ArrayBuffer>, canvas.width, 1), 0, 0);
  return new Texture({ source: new CanvasSource({ resource: canvas, scaleMode }) });
}

function screenPositions(nodes: readonly Point2D[], viewport: ViewTransform): Float32Array {
  const positions = new Float32Array(nodes.length * 2);
  nodes.forEach((p, i) => {
    const s = viewport.worldToScreen(p.x, p.y);
    positions[2 * i] = s.x;
    positions[2 * i + 1] = s.y;
  });
  return positions;
}

/** Triangles whose corners are all nodes: one index past the buffer would fail the whole draw. */
function validIndices(triangles: readonly MeshCorners[], nodeCount: number): Uint32Array {
  const ok = (n: number) => Number.isInteger(n) && n >= 0 && n < nodeCount;
  const indices = new Uint32Array(triangles.length * 3);
  let k = 0;
  for (const t of triangles) {
    if (!ok(t.n0) || !ok(t.n1) || !ok(t.n2)) continue;
    indices[k++] = t.n0;
    indices[k++] = t.n1;
    indices[k++] = t.n2;
  }
  return k === indices.length ? indices : indices.slice(0, k);
}
