// Without WebGL the GPU result view cannot start: the editor warns once, the
// Results tab draws the temperature map flat per triangle on the 2-D canvas,
// and the Mesh tab shows no preview.
import { expect, test } from 'vitest';
import type { SolvedCase } from './view-case';
import type { VandrelView } from './view-entry';
import { runInPage } from './view-page';
import { VIEW_SHOTS, viewSuite } from './view-suite';

declare const vandrelView: VandrelView;

const suite = viewSuite(['--disable-webgl']);

test('the warning, a flat 2-D map per triangle, and no mesh preview', async () => {
  const { page, messages } = await suite.open(400, 300);
  const seen = await runInPage(
    page,
    async () => {
      type Editor = InstanceType<VandrelView['Editor']>;
      const canvas = document.getElementById('main-canvas') as HTMLCanvasElement;
      const { view, started } = vandrelView.watchedView();
      const project = vandrelView.createDefaultProject();
      project.grid.visible = false;
      const editor: Editor = new vandrelView.Editor(canvas, project, { meshView: view });
      await started;
      // A 100 mm square at zoom 2 fills the middle 200 × 200 px; T rises along x, so the two triangles differ.
      editor.viewport.zoomToFit([{ vertices: [{ x: 0, y: -25 }, { x: 100, y: -25 }, { x: 100, y: 125 }, { x: 0, y: 125 }] } as never]);
      const nodes = [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 100 }, { x: 0, y: 100 }];
      const temperatures = [0, 30, 30, 0];
      editor.results = {
        temperatures,
        heat_fluxes: [],
        u_factor: 0,
        min_temp: 0,
        max_temp: 30,
        total_heat_flow: 0,
        mesh: { nodes, triangles: [{ n0: 0, n1: 1, n2: 2, region_index: 0 }, { n0: 0, n1: 2, n2: 3, region_index: 0 }] },
        frsi: null,
        frsi_point: null,
        min_interior_surface_temp: null,
        psi_value: null,
      };
      editor.activeTab = 'results';
      editor.renderer.showIsotherms = false;
      const frames = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      await frames();
      const ctx = canvas.getContext('2d')!;
      const pixel = (wx: number, wy: number) => {
        const s = editor.viewport.worldToScreen(wx, wy);
        const [r, g, b] = ctx.getImageData(Math.round(s.x), Math.round(s.y), 1, 1).data;
        return `rgb(${r},${g},${b})`;
      };
      const lower = [pixel(70, 10), pixel(90, 40), pixel(60, 30)];
      const upper = [pixel(10, 70), pixel(40, 90), pixel(30, 60)];

      editor.results = null;
      editor.previewMesh = { nodes, triangles: [{ n0: 0, n1: 1, n2: 2 }], triMinAngles: [45] };
      editor.showMeshQuality = true;
      editor.activeTab = 'mesh';
      await frames();
      // Cleared for a GPU preview that is not there: the container's background shows through.
      const alpha = (wx: number, wy: number) => {
        const s = editor.viewport.worldToScreen(wx, wy);
        return ctx.getImageData(Math.round(s.x), Math.round(s.y), 1, 1).data[3];
      };
      return { initialized: view.initialized, lower, upper, meshTab: [alpha(70, 10), alpha(30, 60)] };
    },
    null,
  );
  expect(seen.initialized).toBe(false);
  const warnings = messages.filter((m) => m.startsWith('warning: PixiJS init failed, falling back to Canvas2D:'));
  expect(warnings).toHaveLength(1);
  // Opaque and flat: every pixel of a triangle is the scale's colour of its mean temperature.
  expect(new Set(seen.lower)).toEqual(new Set(['rgb(170,255,0)'])); // mean 20 of [0, 30] → 2/3
  expect(new Set(seen.upper)).toEqual(new Set(['rgb(0,255,170)'])); // mean 10 → 1/3
  expect(seen.meshTab).toEqual([0, 0]);
  await page.close();
});

test('case A.2 on the Results tab without WebGL (screenshot)', async () => {
  const { page } = await suite.open(900, 560);
  await runInPage(
    page,
    async ({ project, results }: Pick<SolvedCase, 'project' | 'results'>) => {
      const canvas = document.getElementById('main-canvas') as HTMLCanvasElement;
      const { view, started } = vandrelView.watchedView();
      const editor = new vandrelView.Editor(canvas, project, { meshView: view });
      await started;
      editor.viewport.zoomToFit(project.regions.filter((r) => r.vertices.every((v) => v.x <= 60)));
      editor.results = results;
      editor.activeTab = 'results';
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    },
    { project: suite.scene.project, results: suite.scene.results },
  );
  await page.screenshot({ path: `${VIEW_SHOTS}/results-fallback.png` });
  await page.close();
});
