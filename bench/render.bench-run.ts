// The Results tab of validation case A.2, meshed by the real mesher to about
// 10 000, 30 000 and 100 000 triangles and solved, drawn in headless chromium:
// frame times of the editor's frame with the PixiJS map (WebGL on SwiftShader,
// a CPU emulation, so not a graphics card's figures) and with the 2-D canvas
// fall-back, for frames where nothing changed, frames that pan by a pixel, and
// (PixiJS only) frames with new temperatures, where the view rebuilds its
// vertices; `extractIsotherms` at 10 and 50 levels against the same
// contouring as a plain loop over typed arrays; and the Sheets tab's frame with
// one viewport of the case, where nothing changed (the kept raster is only
// composited) against frames whose viewport content moves (drawn again).
//
//   npx vitest run --config bench/render-bench.config.ts
import { resolve } from 'node:path';
import { afterAll, beforeAll, test } from 'vitest';
import { startBrowser, type BrowserSession } from '../tests/browser/harness';
import { solvedCase2, type SolvedCase } from '../tests/browser/view-case';
import { bundleViewEntry, openViewPage, runInPage } from '../tests/browser/view-page';
import type { VandrelRenderBench } from './render-entry';

declare const vandrelRenderBench: VandrelRenderBench;

const TARGETS = (process.env.VANDREL_RENDER_SIZES ?? '10000,30000,100000').split(',').map(Number);
/** Triangles of case A.2 at a 2 mm edge, measured; the count goes with 1 / edge². */
const TRIANGLES_AT_2MM = 20_851;
const FRAMES = Number(process.env.VANDREL_RENDER_FRAMES ?? 40);
const WARM_UP = 3;
const CONTOUR_RUNS = 7;
const WIDTH = 1280;
const HEIGHT = 800;

let session: BrowserSession;
let bundle: string;
beforeAll(async () => {
  [session, bundle] = await Promise.all([
    startBrowser(['--enable-unsafe-swiftshader']),
    bundleViewEntry(resolve(import.meta.dirname, 'render-entry.ts')),
  ]);
});
afterAll(async () => session?.close());

async function caseNear(target: number): Promise<SolvedCase> {
  let edge = 2 * Math.sqrt(TRIANGLES_AT_2MM / target);
  let solved = await solvedCase2(edge);
  const off = solved.results.mesh.triangles.length / target;
  if (Math.abs(off - 1) > 0.1) {
    edge *= Math.sqrt(off);
    solved = await solvedCase2(edge);
  }
  return solved;
}

interface Spread {
  median: number;
  p95: number;
}

function spread(sample: readonly number[]): Spread {
  const sorted = [...sample].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], p95: sorted[Math.ceil(0.95 * sorted.length) - 1] };
}

interface FrameTimes extends Spread {
  gpuReady: boolean;
}

/** What changes between two frames. */
type FrameChange = 'nothing' | 'pan' | 'temperatures';

/** Frame times of the editor's whole frame, each closed by a one-pixel read-back so the drawing has finished. */
async function frameTimes(solved: SolvedCase, gpu: boolean, change: FrameChange, meshLines = true): Promise<FrameTimes> {
  const { page } = await openViewPage(session, bundle, WIDTH, HEIGHT);
  const times = await runInPage(
    page,
    async ({ project, results, gpu, change, meshLines, frames, warmUp }: { project: SolvedCase['project']; results: SolvedCase['results']; gpu: boolean; change: FrameChange; meshLines: boolean; frames: number; warmUp: number }) => {
      const bench = vandrelRenderBench;
      const canvas = document.getElementById('main-canvas') as HTMLCanvasElement;
      const view = new bench.MeshResultView();
      const twoDOnly = {
        initialized: false,
        init: () => Promise.reject(new Error('2-D canvas only')),
        resize: () => {},
        renderResults: () => {},
        renderMeshPreview: () => {},
        clear: () => {},
      };
      // The loop stays idle: frames are drawn here, one after another, and timed.
      const editor = new bench.Editor(canvas, project, { meshView: gpu ? view : twoDOnly, requestFrame: () => {} });
      for (let i = 0; i < 100 && gpu && !view.initialized; i++) await new Promise((done) => setTimeout(done, 20));
      editor.viewport.zoomToFit(project.regions);
      editor.results = results;
      editor.activeTab = 'results';
      editor.renderer.showMesh = meshLines;
      // Two equal arrays in turn: the view sees new temperatures, the isotherms stay cached for the one results object.
      const temperatures = [results.temperatures, results.temperatures.slice()];
      const ctx = canvas.getContext('2d')!;
      const gl = gpu ? (view.app!.renderer as unknown as { gl: WebGL2RenderingContext }).gl : null;
      const pixel = new Uint8Array(4);
      const sample: number[] = [];
      for (let i = 0; i < warmUp + frames; i++) {
        if (change === 'pan') editor.viewport.pan(i % 2 === 0 ? 1 : -1, 0);
        if (change === 'temperatures') results.temperatures = temperatures[i % 2];
        const start = performance.now();
        editor.renderer.renderFrame();
        gl?.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        ctx.getImageData(0, 0, 1, 1);
        if (i >= warmUp) sample.push(performance.now() - start);
      }
      return { sample, gpuReady: view.initialized };
    },
    { project: solved.project, results: solved.results, gpu, change, meshLines, frames: FRAMES, warmUp: WARM_UP },
    1_800_000,
  );
  await page.close();
  return { ...spread(times.sample), gpuReady: times.gpuReady };
}

interface ContourTimes {
  levels: number;
  records: number;
  typed: number;
  segments: number;
}

async function contourTimes(solved: SolvedCase): Promise<ContourTimes[]> {
  const { page } = await openViewPage(session, bundle, 100, 100);
  const rows = await runInPage(
    page,
    ({ results, runs }: { results: SolvedCase['results']; runs: number }) => {
      const bench = vandrelRenderBench;
      const { nodes, triangles } = results.mesh;
      const typed = {
        coords: Float64Array.from(nodes.flatMap((p) => [p.x, p.y])),
        corners: Int32Array.from(triangles.flatMap((t) => [t.n0, t.n1, t.n2])),
        temperatures: Float64Array.from(results.temperatures),
      };
      const median = (fn: () => void) => {
        const sample: number[] = [];
        for (let i = 0; i < runs; i++) {
          const start = performance.now();
          fn();
          sample.push(performance.now() - start);
        }
        return sample.sort((a, b) => a - b)[Math.floor(runs / 2)];
      };
      return [10, 50].map((count) => {
        const levels = bench.isothermLevels(results.min_temp, results.max_temp, count);
        let segments = 0;
        let typedSegments = 0;
        const records = median(() => (segments = bench.extractIsotherms(nodes, triangles, results.temperatures, levels).length));
        const out = new Float64Array(segments * 4);
        const typedMs = median(() => (typedSegments = bench.contourTyped(typed, levels, out)));
        if (segments !== typedSegments) throw new Error(`segment counts differ: ${segments} and ${typedSegments}`);
        return { levels: count, records, typed: typedMs, segments };
      });
    },
    { results: solved.results, runs: CONTOUR_RUNS },
    600_000,
  );
  await page.close();
  return rows;
}

/** Frame times of the sheet renderer on an A4 sheet fitted to the canvas, one 200 × 150 mm viewport of the whole case. */
async function sheetFrameTimes(solved: SolvedCase, contentMoves: boolean): Promise<Spread> {
  const { page } = await openViewPage(session, bundle, WIDTH, HEIGHT);
  const sample = await runInPage(
    page,
    ({ project, results, contentMoves, frames, warmUp }: { project: SolvedCase['project']; results: SolvedCase['results']; contentMoves: boolean; frames: number; warmUp: number }) => {
      const bench = vandrelRenderBench;
      const canvas = document.getElementById('main-canvas') as HTMLCanvasElement;
      canvas.width = 1280;
      canvas.height = 800;
      const ctx = canvas.getContext('2d')!;
      const xs = project.regions.flatMap((r) => r.vertices.map((v) => v.x));
      const ys = project.regions.flatMap((r) => r.vertices.map((v) => v.y));
      const [x0, x1, y0, y1] = [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
      const base = bench.newViewport('vp', { x: 20, y: 20, width: 200, height: 150 }, { x: (x0 + x1) / 2, y: (y0 + y1) / 2 });
      base.modelScale = 0.9 * Math.min(200 / (x1 - x0), 150 / (y1 - y0));
      // Two viewports a hundredth of a millimetre apart in turn: every frame shows other content.
      const sheets = [0, 0.01].map((dx) => ({ ...bench.createDefaultSheet(), viewports: [{ ...base, modelCenter: { x: base.modelCenter.x + dx, y: base.modelCenter.y } }] }));
      const view = new bench.Viewport();
      view.resize(canvas.width, canvas.height);
      view.zoom = Math.min(canvas.width / (1.15 * 297), canvas.height / (1.15 * 210));
      view.offsetX = 148.5;
      view.offsetY = -105;
      const renderer = new bench.SheetRenderer();
      const source = { project, results, geometryRenderer: new bench.GeometryRenderer() };
      const times: number[] = [];
      for (let i = 0; i < warmUp + frames; i++) {
        const sheet = sheets[contentMoves ? i % 2 : 0];
        const start = performance.now();
        renderer.render(ctx, canvas.width, canvas.height, sheet, view, source, null);
        ctx.getImageData(0, 0, 1, 1);
        if (i >= warmUp) times.push(performance.now() - start);
      }
      return times;
    },
    { project: solved.project, results: solved.results, contentMoves, frames: FRAMES, warmUp: WARM_UP },
    1_800_000,
  );
  await page.close();
  return spread(sample);
}

const ms = (value: number) => value.toFixed(1).padStart(9);
const ratio = (value: number) => `${value.toFixed(2)}×`.padStart(8);

test('render benchmark', async () => {
  const frameRows: string[] = [];
  const contourRows: string[] = [];
  const sheetRows: string[] = [];
  for (const target of TARGETS) {
    const solved = await caseNear(target);
    const triangles = String(solved.results.mesh.triangles.length).padStart(9);
    const nodes = String(solved.results.mesh.nodes.length).padStart(7);
    const still = await frameTimes(solved, true, 'nothing');
    const pan = await frameTimes(solved, true, 'pan');
    const bare = await frameTimes(solved, true, 'pan', false);
    const rebuild = await frameTimes(solved, true, 'temperatures');
    const flatStill = await frameTimes(solved, false, 'nothing');
    const flatPan = await frameTimes(solved, false, 'pan');
    if (!still.gpuReady) throw new Error('PixiJS did not start: no WebGL in this chromium');
    frameRows.push(
      [triangles, nodes, ms(still.median), ms(pan.median), ms(pan.p95), ms(bare.median), ms(rebuild.median), ms(rebuild.p95), ms(flatStill.median), ms(flatPan.median), ms(flatPan.p95), ratio(flatPan.median / pan.median)].join(' '),
    );
    const kept = await sheetFrameTimes(solved, false);
    const redrawn = await sheetFrameTimes(solved, true);
    sheetRows.push([triangles, nodes, ms(kept.median), ms(kept.p95), ms(redrawn.median), ms(redrawn.p95), ratio(redrawn.median / kept.median)].join(' '));
    for (const row of await contourTimes(solved)) {
      contourRows.push(`${triangles} ${String(row.levels).padStart(6)} ${String(row.segments).padStart(9)} ${ms(row.records)} ${ms(row.typed)} ${ratio(row.records / row.typed)}`);
    }
  }
  console.log(
    [
      '',
      `Results tab of case A.2, ${WIDTH} × ${HEIGHT} px, whole frame (map, mesh lines, isotherms, fRsi, geometry, legend); ${FRAMES} frames, ms`,
      'PixiJS: nothing changed, a one-pixel pan (with and without mesh lines), new temperatures (vertices rebuilt); 2-D fall-back: nothing changed, pan; ratio of the pan frames',
      ['triangles', '  nodes', ...['Pixi same', 'Pixi pan', 'pan p95', 'no lines', 'Pixi newT', 'newT p95', '2-D same', '2-D pan', 'pan p95'].map((h) => h.padStart(9)), '2-D/Pixi'].join(' '),
      ...frameRows,
      '',
      `Isotherm contouring, median of ${CONTOUR_RUNS} runs, ms`,
      'triangles levels  segments extractIsotherms typed loop  ratio',
      ...contourRows,
      '',
      `Sheets tab, one viewport of case A.2 on an A4 sheet at ${WIDTH} × ${HEIGHT} px (map, fills, outlines, boundary edges, isotherms); ${FRAMES} frames, ms`,
      'nothing changed: the kept raster composited; content moved: the raster drawn again, as every frame did before rasters were kept',
      ['triangles', '  nodes', ...['same', 'same p95', 'moved', 'moved p95'].map((h) => h.padStart(9)), 'moved/same'].join(' '),
      ...sheetRows,
      '',
    ].join('\n'),
  );
});
