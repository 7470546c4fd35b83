// The GPU result view on SwiftShader WebGL in headless chromium, under the host's
// content policy: per-pixel colour of the temperature ramp, quality colours, and
// screenshots of the Results and Mesh views drawn by the real editor.
import { expect, test } from 'vitest';
import type { SolvedCase } from './view-case';
import type { VandrelView } from './view-entry';
import { runInPage } from './view-page';
import { VIEW_SHOTS, viewSuite } from './view-suite';

declare const vandrelView: VandrelView;

const suite = viewSuite(['--enable-unsafe-swiftshader']);

test('a two-triangle gradient takes the ramp colour of the linear field at every pixel', async () => {
  const { page, messages } = await suite.open(256, 128);
  const answer = await runInPage(page, async () => {
    const host = document.getElementById('host')!;
    const view = new vandrelView.MeshResultView();
    await view.init(host, 256, 128);
    // Screen = model coordinates; T = 0.7·x/256 + 0.3·y/128 is linear, so both triangles agree on it.
    const identity = { zoom: 1, width: 256, height: 128, worldToScreen: (x: number, y: number) => ({ x, y }), screenToWorld: (x: number, y: number) => ({ x, y }) };
    const nodes = [{ x: 0, y: 0 }, { x: 256, y: 0 }, { x: 256, y: 128 }, { x: 0, y: 128 }];
    const field = (x: number, y: number) => (0.7 * x) / 256 + (0.3 * y) / 128;
    const temps = nodes.map((p) => field(p.x, p.y));
    view.renderResults(nodes, [{ n0: 0, n1: 1, n2: 2 }, { n0: 0, n1: 2, n2: 3 }], temps, identity, 0, 1, false);
    const copy = document.createElement('canvas');
    copy.width = 256;
    copy.height = 128;
    const ctx = copy.getContext('2d')!;
    ctx.drawImage(view.canvas!, 0, 0);
    const pixels = ctx.getImageData(0, 0, 256, 128).data;
    let worst = 0;
    let worstAt = '';
    for (let y = 1; y < 127; y++) {
      for (let x = 1; x < 255; x++) {
        const expected = vandrelView.temperatureColor(field(x + 0.5, y + 0.5)).match(/\d+/g)!.map(Number);
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(pixels[4 * (y * 256 + x) + c] - expected[c]);
          if (d > worst) [worst, worstAt] = [d, `(${x}, ${y}) channel ${c}`];
        }
        if (pixels[4 * (y * 256 + x) + 3] !== 255) return { worst: -1, worstAt: `alpha at (${x}, ${y})`, type: '' };
      }
    }
    return { worst, worstAt, type: view.app!.renderer.name };
  }, null);
  expect(messages.filter((m) => m.startsWith('pageerror') || m.includes('unsafe-eval'))).toEqual([]);
  expect(answer.type).toBe('webgl');
  // Each channel within 2 of the scale: 8-bit ramp texels, sampled linearly between neighbours.
  expect(answer.worst, answer.worstAt).toBeLessThanOrEqual(2);
  await page.close();
});

test('quality preview: flat red, yellow and green at alpha 0.4 by smallest angle; without quality only the wireframe', async () => {
  const { page } = await suite.open(300, 100);
  const colours = await runInPage(page, async () => {
    const host = document.getElementById('host')!;
    const view = new vandrelView.MeshResultView();
    await view.init(host, 300, 100);
    const identity = { zoom: 1, width: 300, height: 100, worldToScreen: (x: number, y: number) => ({ x, y }), screenToWorld: (x: number, y: number) => ({ x, y }) };
    const nodes = [0, 100, 200].flatMap((x) => [{ x: x + 5, y: 95 }, { x: x + 95, y: 95 }, { x: x + 50, y: 5 }]);
    const triangles = [0, 1, 2].map((i) => ({ n0: 3 * i, n1: 3 * i + 1, n2: 3 * i + 2 }));
    const sample = () => {
      const copy = document.createElement('canvas');
      copy.width = 300;
      copy.height = 100;
      const ctx = copy.getContext('2d')!;
      ctx.drawImage(view.canvas!, 0, 0);
      return [50, 150, 250].map((x) => Array.from(ctx.getImageData(x, 65, 1, 1).data));
    };
    view.renderMeshPreview(nodes, triangles, identity, [14.9, 15, 25], true);
    const quality = sample();
    view.renderMeshPreview(nodes, triangles, identity, [14.9, 15, 25], false);
    const plain = sample();
    return { quality, plain };
  }, null);
  const expected = [[220, 50, 50], [220, 200, 50], [50, 180, 80]];
  colours.quality.forEach(([r, g, b, a], i) => {
    expect(Math.abs(a - 102)).toBeLessThanOrEqual(2);
    [r, g, b].forEach((v, c) => expect(Math.abs(v - expected[i][c]), `triangle ${i} channel ${c}`).toBeLessThanOrEqual(4));
  });
  expect(colours.plain.map((p) => p[3])).toEqual([0, 0, 0]);
  await page.close();
});

test('the editor draws the Results view over the GPU map and the Mesh view in quality colours (screenshots)', async () => {
  const { page, messages } = await suite.open(900, 560);
  const frames = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const gpuAlphaAtCentre = () =>
    page.evaluate(() => {
      const view = (window as unknown as { viewEditor: { meshView: { canvas: HTMLCanvasElement } } }).viewEditor.meshView;
      const copy = document.createElement('canvas');
      copy.width = view.canvas.width;
      copy.height = view.canvas.height;
      const ctx = copy.getContext('2d')!;
      ctx.drawImage(view.canvas, 0, 0);
      return ctx.getImageData(copy.width / 2, copy.height / 2, 1, 1).data[3];
    });
  const started = await runInPage(
    page,
    async ({ project, results }: Pick<SolvedCase, 'project' | 'results'>) => {
      const canvas = document.getElementById('main-canvas') as HTMLCanvasElement;
      const { view, started: viewStarted } = vandrelView.watchedView();
      const editor = new vandrelView.Editor(canvas, project, { meshView: view });
      (window as unknown as { viewEditor: unknown }).viewEditor = editor;
      await viewStarted;
      // The left end of the strip, where the aluminium and wood make the thermal bridge.
      editor.viewport.zoomToFit(project.regions.filter((r) => r.vertices.every((v) => v.x <= 60)));
      editor.results = results;
      editor.activeTab = 'results';
      editor.renderer.showFlux = true;
      editor.updateProject((p) => {
        p.viewSettings.results.heatFluxArrows = true;
        p.resultsDisplay.showIsothermValues = true;
      });
      return view.initialized;
    },
    { project: suite.scene.project, results: suite.scene.results },
  );
  expect(started).toBe(true);
  await frames();
  expect(await gpuAlphaAtCentre()).toBe(255);
  await page.screenshot({ path: `${VIEW_SHOTS}/results.png` });

  await page.evaluate(({ preview }) => {
    const editor = (window as unknown as { viewEditor: InstanceType<VandrelView['Editor']> }).viewEditor;
    editor.results = null;
    editor.previewMesh = preview;
    editor.showMeshQuality = true;
    editor.activeTab = 'mesh';
  }, { preview: suite.scene.preview });
  await frames();
  expect(await gpuAlphaAtCentre()).toBeGreaterThan(0);
  await page.screenshot({ path: `${VIEW_SHOTS}/mesh-quality.png` });
  expect(messages.filter((m) => m.startsWith('pageerror') || m.includes('PixiJS init failed'))).toEqual([]);
  await page.close();
});

test('frames of the editor: an unchanged one draws nothing, a pan or zoom moves only the transform, a new range rebuilds', async () => {
  const { page, messages } = await suite.open(640, 400);
  const seen = await runInPage(
    page,
    async ({ project, results }: Pick<SolvedCase, 'project' | 'results'>) => {
      const canvas = document.getElementById('main-canvas') as HTMLCanvasElement;
      const { view, started } = vandrelView.watchedView();
      // The loop stays idle: each frame is drawn here by hand.
      const editor = new vandrelView.Editor(canvas, project, { meshView: view, requestFrame: () => {} });
      await started;
      editor.viewport.zoomToFit(project.regions);
      editor.results = results;
      editor.activeTab = 'results';
      let renders = 0;
      const render = view.app!.render.bind(view.app!);
      view.app!.render = (...args: Parameters<typeof render>) => {
        renders++;
        render(...args);
      };
      const copy = document.createElement('canvas');
      const snapshot = () => {
        copy.width = view.canvas!.width;
        copy.height = view.canvas!.height;
        const ctx = copy.getContext('2d')!;
        ctx.drawImage(view.canvas!, 0, 0);
        return ctx.getImageData(0, 0, copy.width, copy.height).data;
      };
      /** Largest channel difference of `after` at (x + dx, y + dy) against `before` at (x, y), over the inner canvas. */
      const shiftedDifference = (before: Uint8ClampedArray, after: Uint8ClampedArray, dx: number, dy: number) => {
        let worst = 0;
        for (let y = 60; y < copy.height - 60; y += 3) {
          for (let x = 60; x < copy.width - 60; x += 3) {
            for (let c = 0; c < 4; c++) worst = Math.max(worst, Math.abs(after[4 * ((y + dy) * copy.width + x + dx) + c] - before[4 * (y * copy.width + x) + c]));
          }
        }
        return worst;
      };
      const frame = () => editor.renderer.renderFrame();
      const state = () => ({ renders, mesh: view.currentMesh, geometry: view.currentMesh?.geometry, lines: view.wireframe, x: view.content!.x, y: view.content!.y, scale: view.content!.scale.x });

      frame();
      const first = state();
      const firstImage = snapshot();
      frame();
      frame();
      const still = state();
      editor.viewport.pan(40, -25);
      frame();
      const panned = state();
      const pannedImage = snapshot();
      editor.viewport.zoomAt(320, 200, 1.25);
      frame();
      const zoomed = state();
      view.resize(640, 400);
      frame();
      const resized = state();
      editor.updateProject((p) => {
        p.resultsDisplay.colorScale = 'manual';
        p.resultsDisplay.minTemp = 5;
        p.resultsDisplay.maxTemp = 15;
      });
      frame();
      const ranged = state();
      editor.activeTab = 'geometry';
      frame();
      frame();
      const cleared = state();
      // A lost and restored context leaves the canvas empty: the next frame draws again, nothing after it.
      editor.activeTab = 'results';
      frame();
      const beforeLoss = snapshot();
      const lose = (view.app!.renderer as unknown as { gl: WebGL2RenderingContext }).gl.getExtension('WEBGL_lose_context')!;
      const lost = new Promise((done) => view.canvas!.addEventListener('webglcontextlost', done, { once: true }));
      const restored = new Promise((done) => view.canvas!.addEventListener('webglcontextrestored', done, { once: true }));
      lose.loseContext();
      // Restoring is allowed once the task that reported the loss has ended (PixiJS, listening
      // first, kept the context).
      await lost;
      await new Promise((done) => setTimeout(done));
      lose.restoreContext();
      await restored;
      frame();
      frame();
      const afterRestore = state();
      const restoredImage = snapshot();
      return {
        afterRestore: afterRestore.renders - cleared.renders,
        restoredImage: shiftedDifference(beforeLoss, restoredImage, 0, 0),
        renders: [first, still, panned, zoomed, resized, ranged, cleared].map((s) => s.renders),
        stillKept: still.mesh === first.mesh && still.lines === first.lines,
        panKept: panned.mesh === first.mesh && panned.geometry === first.geometry && panned.lines === first.lines,
        panMoved: [panned.x - first.x, panned.y - first.y, panned.scale - first.scale],
        panImage: shiftedDifference(firstImage, pannedImage, 40, -25),
        zoomKept: zoomed.geometry === first.geometry && zoomed.lines === first.lines,
        zoomScale: zoomed.scale / first.scale,
        rangeRebuilt: ranged.mesh !== first.mesh && ranged.mesh !== null,
        clearedEmpty: cleared.mesh === null && cleared.lines === null,
      };
    },
    { project: suite.scene.project, results: suite.scene.results },
  );
  // first, two unchanged, pan, zoom, resize, new range, two cleared frames
  expect(seen.renders).toEqual([1, 1, 2, 3, 4, 5, 6]);
  expect(seen.stillKept).toBe(true);
  expect(seen.panKept).toBe(true);
  expect(seen.panMoved[0]).toBeCloseTo(40, 6);
  expect(seen.panMoved[1]).toBeCloseTo(-25, 6);
  expect(seen.panMoved[2]).toBe(0);
  // The picture itself moved with the pan: the map and its lines, pixel for pixel.
  expect(seen.panImage).toBeLessThanOrEqual(2);
  expect(seen.zoomKept).toBe(true);
  expect(seen.zoomScale).toBeCloseTo(1.25, 9);
  expect(seen.rangeRebuilt).toBe(true);
  expect(seen.clearedEmpty).toBe(true);
  // The return to the results, then the one frame after the restore.
  expect(seen.afterRestore).toBe(2);
  expect(seen.restoredImage).toBeLessThanOrEqual(2);
  expect(messages.filter((m) => m.startsWith('pageerror'))).toEqual([]);
  await page.close();
});

test('mesh lines keep the coverage of a half-pixel line at their alpha, at any zoom', async () => {
  const { page } = await suite.open(300, 160);
  const sums = await runInPage(page, async () => {
    const host = document.getElementById('host')!;
    const view = new vandrelView.MeshResultView();
    await view.init(host, 300, 160);
    const scaled = (zoom: number) => ({ zoom, width: 300, height: 160, worldToScreen: (x: number, y: number) => ({ x: x * zoom, y: y * zoom }), screenToWorld: (x: number, y: number) => ({ x: x / zoom, y: y / zoom }) });
    const nodes = [{ x: 10, y: 10 }, { x: 60, y: 10 }, { x: 10, y: 35 }];
    const copy = document.createElement('canvas');
    copy.width = 300;
    copy.height = 160;
    const ctx = copy.getContext('2d')!;
    /** Alpha summed across the bottom edge (down a column) and across the left edge (along a row), in units of full coverage. */
    const across = (zoom: number) => {
      view.renderMeshPreview(nodes, [{ n0: 0, n1: 1, n2: 2 }], scaled(zoom), undefined, false);
      ctx.clearRect(0, 0, 300, 160);
      ctx.drawImage(view.canvas!, 0, 0);
      const column = ctx.getImageData(30 * zoom, 10 * zoom - 5, 1, 10).data.filter((_, k) => k % 4 === 3);
      const row = ctx.getImageData(10 * zoom - 5, 20 * zoom, 10, 1).data.filter((_, k) => k % 4 === 3);
      const sum = (values: Uint8ClampedArray) => values.reduce((a, b) => a + b, 0) / 255;
      return [sum(column), sum(row)];
    };
    return [...across(1), ...across(4)];
  }, null);
  // 0.5 px wide at alpha 0.6 covers 0.3 of a pixel per pixel of length.
  for (const sum of sums) expect(Math.abs(sum - 0.3), `sums ${sums}`).toBeLessThanOrEqual(0.05);
  await page.close();
});
