// The Mesh, Calculate and Results panels in real Chromium: a two-layer wall
// meshed, calculated with both CPU solvers and checked against its closed
// form, the U-value calculator typed key by key, the ψ rows after undo and
// replacement, and the CSV download.
import { readFile } from 'node:fs/promises';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Project, Results } from '../../frontend/model/types';
import { startBrowser, type BrowserSession } from './harness';
import {
  calculateWith,
  HE,
  HI,
  LAYERS,
  loadProject,
  openTab,
  resultRows,
  WALL_FRSI,
  WALL_U,
  WALL_WIDTH_MM,
  wallProject,
  whenPanelsUp,
} from './calc-support';
import { answerDialogs, openPage } from './shell-support';
import { at, click, drag, openTools, project } from './tools-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const SHOTS = process.env.VANDREL_CALC_SHOTS;
const shot = async (page: Page, name: string) => {
  if (SHOTS) await page.screenshot({ path: `${SHOTS}/${name}.png` });
};

async function openWall() {
  const opened = await openPage(session.browser, session.baseUrl, { acceptDownloads: true });
  answerDialogs(opened);
  await whenPanelsUp(opened.page);
  await loadProject(opened.page, wallProject());
  return opened;
}

const meshInfo = (page: Page) =>
  page.$$eval('.mesh-info .prop-row', (rows) => Object.fromEntries(rows.map((r) => [(r as HTMLElement).dataset.key, r.lastElementChild!.textContent])));

describe('drawn wall', () => {
  test('two rectangles drawn with the tool, CEN presets clicked onto their faces, meshed and calculated give the closed-form U', async () => {
    const { page } = await openTools(session);
    await page.keyboard.press('r');
    await drag(page, await at(page, 0, 0), await at(page, WALL_WIDTH_MM, 100));
    await drag(page, await at(page, 0, 100), await at(page, WALL_WIDTH_MM, 150));
    await page.keyboard.press('v');
    expect((await project(page)).regions.map((r) => r.vertices.map(({ x, y }) => `${x},${y}`).join(' '))).toEqual([
      `0,0 ${WALL_WIDTH_MM},0 ${WALL_WIDTH_MM},100 0,100`,
      `0,100 ${WALL_WIDTH_MM},100 ${WALL_WIDTH_MM},150 0,150`,
    ]);
    // The layers' materials as the materials panel would add them.
    await page.evaluate((layers) => {
      const editor = window.__vandrel!.editor;
      editor.updateProject((draft) => {
        layers.forEach((layer, i) => {
          draft.materials.push({ id: layer.id, name: layer.name, conductivity: layer.conductivity, emissivity: 0.9, category: layer.category, color: '#999999' });
          draft.regions[i].materialId = layer.id;
        });
      });
      editor.notifyChange();
    }, LAYERS as unknown as { id: string; name: string; conductivity: number; category: string }[]);

    await openTab(page, 'boundary');
    await page.locator('.bc-preset-select').selectOption({ label: 'CEN Interior' });
    await click(page, await at(page, WALL_WIDTH_MM / 2, 0, 0, 3));
    await page.locator('.bc-preset-select').selectOption({ label: 'CEN Exterior' });
    await click(page, await at(page, WALL_WIDTH_MM / 2, 150, 0, -3));
    const faces = (await project(page)).boundaryConditions.map((bc) => [bc.name, bc.edges.length]);
    expect(faces).toEqual([
      ['CEN Interior', 1],
      ['CEN Exterior', 1],
    ]);

    await openTab(page, 'mesh');
    await page.click('.mesh-generate-btn');
    await expect.poll(() => page.textContent('.mesh-status'), { timeout: 30_000 }).toBe('✓ Mesh generated');
    const status = await calculateWith(page, 'cholesky');
    expect(status.startsWith(`✓ U = ${WALL_U.toFixed(2)} W/m²K`), status).toBe(true);
    await openTab(page, 'results');
    await page.selectOption('.results-decimals', '4');
    expect((await resultRows(page))['U-factor']).toBe(`${WALL_U.toFixed(4)} W/m²K`);
    await page.context().close();
  });
});

describe('mesh panel', () => {
  test('Generate Mesh shows counts and quality rows; a thumb drag drops the preview and is one undo step', async () => {
    const { page, context } = await openWall();
    await openTab(page, 'mesh');
    expect(await page.textContent('.mesh-length-min')).toBe('0.5 mm');
    expect(await page.textContent('.mesh-length-max')).toBe('5 mm');
    // 200 × 150 mm over triangles of side 5 mm.
    expect(await page.textContent('.mesh-estimate')).toBe(`~${Math.ceil(30000 / ((Math.sqrt(3) / 4) * 25))}`);

    await page.click('.mesh-generate-btn');
    await expect.poll(() => page.textContent('.mesh-status'), { timeout: 30_000 }).toBe('✓ Mesh generated');
    const info = await meshInfo(page);
    expect(Object.keys(info)).toEqual(['mesh.nodes', 'mesh.elements', 'mesh.minAngleResult', 'mesh.maxAspectRatio', 'mesh.badTriangles', 'mesh.totalTriangles']);
    const preview = await page.evaluate(() => {
      const mesh = window.__vandrel!.editor.previewMesh!;
      return { nodes: mesh.nodes.length, triangles: mesh.triangles.length };
    });
    expect(info['mesh.nodes']).toBe(String(preview.nodes));
    expect(info['mesh.elements']).toBe(String(preview.triangles));
    expect(info['mesh.totalTriangles']).toBe(String(preview.triangles));
    expect(Number.parseFloat(info['mesh.minAngleResult']!)).toBeGreaterThanOrEqual(20);
    await shot(page, 'mesh-tab');

    // Drag the maximum thumb with the mouse: many inputs, one change.
    const box = (await page.locator('.max-thumb').boundingBox())!;
    const thumbX = box.x + (box.width - 16) * (100 / 200) + 8;
    await page.mouse.move(thumbX, box.y + box.height / 2);
    await page.mouse.down();
    for (let step = 1; step <= 5; step++) await page.mouse.move(thumbX + step * 8, box.y + box.height / 2);
    await page.mouse.up();
    const moved = await page.evaluate(() => window.__vandrel!.editor.project.meshSettings.maxEdgeLength);
    expect(moved).toBeGreaterThan(5);
    expect(await page.evaluate(() => window.__vandrel!.editor.previewMesh)).toBeNull();
    expect(await page.$$('.mesh-info .prop-row')).toHaveLength(0);
    expect(await page.textContent('.mesh-status')).toBe('');

    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect(await page.evaluate(() => window.__vandrel!.editor.project.meshSettings.maxEdgeLength)).toBeUndefined();
    await context.close();
  });

  test('the minimum thumb stops at the maximum one; typed angles and areas outside their range store the defaults', async () => {
    const { page, context } = await openWall();
    await openTab(page, 'mesh');
    await page.locator('.min-thumb').fill('150');
    await page.locator('.min-thumb').dispatchEvent('change');
    expect(await page.inputValue('.min-thumb')).toBe('100');
    expect(await page.textContent('.mesh-length-min')).toBe('5 mm');
    const angle = page.locator('.mesh-input-angle').first();
    const area = page.locator('.mesh-input-angle').nth(1);
    const settings = () => page.evaluate(() => window.__vandrel!.editor.project.meshSettings);
    for (const [angleText, areaText, expected] of [
      ['30', '2.5', { minAngle: 30, maxArea: 2.5 }],
      ['35', '-1', { minAngle: 20, maxArea: 0 }],
    ] as const) {
      await angle.fill(angleText);
      await angle.press('Tab');
      await area.fill(areaText);
      await area.press('Tab');
      expect(await settings()).toMatchObject({ ...expected, minEdgeLength: 5, maxEdgeLength: 5 });
    }
    await context.close();
  });
});

describe('calculation', () => {
  test('Cholesky and CG give the closed-form U, ψ and fRsi at 4 decimal places; without WebGPU its option is disabled', async () => {
    const { page, context } = await openWall();
    await openTab(page, 'calculate');
    await expect.poll(() => page.textContent('.calc-input-solver option[value="cg-webgpu"]')).toBe('CG (WebGPU) — use Chrome/Edge');
    expect(await page.$eval('.calc-input-solver option[value="cg-webgpu"]', (o) => (o as HTMLOptionElement).disabled)).toBe(true);
    expect(await page.isVisible('.calc-browser-hint')).toBe(true);

    // One component of the wall's own U over its width: ψ = U·W − Uc·L/1000 = 0 up to rounding.
    const uc = 0.3;
    await page.click('.psi-add-btn');
    await page.fill('.psi-component .calc-input-u >> nth=0', String(uc));
    await page.press('.psi-component .calc-input-u >> nth=0', 'Tab');
    await page.fill('.psi-component .calc-input-u >> nth=1', String(WALL_WIDTH_MM));
    await page.press('.psi-component .calc-input-u >> nth=1', 'Tab');
    await openTab(page, 'results');
    await page.selectOption('.results-decimals', '4');
    await shot(page, 'calculate-tab-before');

    const psi = WALL_U * (WALL_WIDTH_MM / 1000) - (uc * WALL_WIDTH_MM) / 1000;
    for (const solver of ['cholesky', 'cg']) {
      const status = await calculateWith(page, solver);
      expect(status.startsWith(`✓ U = ${WALL_U.toFixed(4)} W/m²K  |  T: `)).toBe(true);
      expect(status.endsWith(`  |  Q = ${(WALL_U * 20 * (WALL_WIDTH_MM / 1000)).toFixed(4)} W/m`)).toBe(true);
      expect(await page.isVisible('.results-panel')).toBe(true);
      const rows = await resultRows(page);
      expect(rows['U-factor']).toBe(`${WALL_U.toFixed(4)} W/m²K`);
      expect(rows['ψ-value (PSI)']).toBe(`${psi.toFixed(4)} W/mK`);
      expect(rows['fRsi']).toBe(`${WALL_FRSI.toFixed(3)} ✅`);
      expect(rows['Rsi (interior)']).toBe(`${(1 / HI).toFixed(4)} m²K/W`);
      expect(rows['Rse (exterior)']).toBe(`${(1 / HE).toFixed(4)} m²K/W`);
      expect(await page.textContent('#val-u-factor')).toBe(`${WALL_U.toFixed(4)} W/m²K`);
    }
    await shot(page, 'results-tab');
    await openTab(page, 'calculate');
    await shot(page, 'calculate-tab');
    await context.close();
  });

  test('the U-value calculator typed key by key keeps its input focused and gives the wall U', async () => {
    const { page, context } = await openWall();
    await openTab(page, 'calculate');
    await page.click('.psi-add-btn');
    await page.click('.psi-calc-btn');
    const typeInto = async (selector: string, text: string) => {
      await page.click(selector, { clickCount: 3 });
      await page.keyboard.press('Backspace');
      await page.keyboard.type(text, { delay: 5 });
      // Still the same element with the whole text: nothing was rebuilt under the keys.
      expect(await page.evaluate((s) => document.activeElement === document.querySelector(s), selector)).toBe(true);
      expect(await page.inputValue(selector)).toBe(text);
    };
    await typeInto('#uvc-rsi', String(1 / HI));
    await typeInto('#uvc-rse', String(1 / HE));
    await page.selectOption('.uvc-layer[data-layer="0"] .uvc-mat', LAYERS[0].id);
    await typeInto('.uvc-layer[data-layer="0"] .uvc-thick', String(LAYERS[0].thickness));
    await page.click('#uvc-add');
    await page.selectOption('.uvc-layer[data-layer="1"] .uvc-mat', LAYERS[1].id);
    await typeInto('.uvc-layer[data-layer="1"] .uvc-thick', String(LAYERS[1].thickness));
    expect(await page.textContent('.uvc-layer[data-layer="1"] .uvc-r')).toBe(`R=${(0.05 / 0.04).toFixed(3)}`);
    expect(await page.textContent('.uvc-result')).toBe(`U = ${WALL_U.toFixed(4)} W/(m²·K)`);
    await shot(page, 'u-value-calculator');

    // A refused entry leaves the figures and Apply as they were.
    await page.click('.uvc-layer[data-layer="1"] .uvc-thick', { clickCount: 3 });
    await page.keyboard.press('Backspace');
    expect(await page.textContent('.uvc-result')).toBe(`U = ${WALL_U.toFixed(4)} W/(m²·K)`);
    await page.keyboard.type('50');

    // A new direction resets both resistances, typed ones included, and the figures follow.
    await page.selectOption('#uvc-direction', 'upwards');
    expect([await page.inputValue('#uvc-rsi'), await page.inputValue('#uvc-rse')]).toEqual(['0.1', '0.04']);
    expect(await page.textContent('.uvc-result')).toBe(`U = ${(1 / (0.1 + 0.04 + 0.1 + 1.25)).toFixed(4)} W/(m²·K)`);
    await page.selectOption('#uvc-direction', 'horizontal');
    await typeInto('#uvc-rsi', String(1 / HI));

    await page.click('#uvc-apply');
    expect(await page.$('.uvc-overlay')).toBeNull();
    expect(await page.inputValue('.psi-component .calc-input-u >> nth=0')).toBe(String(Number(WALL_U.toFixed(4))));
    const stored = await page.evaluate(() => window.__vandrel!.editor.project.psiComponents[0].uValue);
    expect(stored).toBeCloseTo(WALL_U, 12);
    await context.close();
  });

  test('ψ rows follow undo and a replaced project; an edit reaches the component it shows by id', async () => {
    const { page, context } = await openWall();
    await openTab(page, 'calculate');
    await page.click('.psi-add-btn');
    await page.click('.psi-add-btn');
    const names = () => page.$$eval('.psi-component .calc-input-name', (inputs) => inputs.map((i) => (i as HTMLInputElement).value));
    const stored = () => page.evaluate(() => window.__vandrel!.editor.project.psiComponents.map((c) => `${c.name}:${c.uValue}`));
    expect(await names()).toEqual(['Component 1', 'Component 2']);

    // Undo takes the second component away; the rows follow at once.
    await page.evaluate(() => {
      window.__vandrel!.editor.undo();
      window.__vandrel!.editor.notifyChange();
    });
    expect(await names()).toEqual(['Component 1']);

    // A replacement with other components: the first row now is the new project's own.
    const replacement: Project = wallProject();
    replacement.psiComponents = [
      { id: 'psi-b', name: 'Sill', uValue: 1.1, length: 900 },
      { id: 'psi-a', name: 'Lintel', uValue: 0.5, length: 1200 },
    ];
    await loadProject(page, replacement);
    expect(await names()).toEqual(['Sill', 'Lintel']);
    await page.fill('.psi-component[data-component-id="psi-a"] .calc-input-u >> nth=0', '0.7');
    await page.press('.psi-component[data-component-id="psi-a"] .calc-input-u >> nth=0', 'Tab');
    await page.click('.psi-component[data-component-id="psi-b"] .psi-remove-btn');
    expect(await stored()).toEqual(['Lintel:0.7']);
    expect(await names()).toEqual(['Lintel']);
    await context.close();
  });
});

describe('results export', () => {
  test('Export CSV of saved results downloads exactly the node and element tables', async () => {
    const opened = await openPage(session.browser, session.baseUrl, { acceptDownloads: true });
    const { page, context } = opened;
    await whenPanelsUp(page);
    const results: Results = {
      temperatures: [20, 12.5, 1e-7],
      heat_fluxes: [{ qx: 3, qy: -4 }],
      u_factor: 1.5,
      min_temp: 1e-7,
      max_temp: 20,
      total_heat_flow: 6,
      mesh: {
        nodes: [
          { x: 0, y: 0 },
          { x: 10.25, y: 0 },
          { x: 0, y: 0.1 },
        ],
        triangles: [{ n0: 0, n1: 1, n2: 2, region_index: 0 }],
      },
      frsi: null,
      frsi_point: null,
      min_interior_surface_temp: null,
      psi_value: null,
    };
    await page.evaluate(
      ({ project, results }) => {
        const editor = window.__vandrel!.editor;
        editor.replaceProject(project, { results });
        editor.notifyChange();
      },
      { project: wallProject(), results },
    );
    await openTab(page, 'results');
    const download = page.waitForEvent('download');
    await page.click('.results-export-csv');
    const file = await download;
    expect(file.suggestedFilename()).toBe('vandrel-results.csv');
    expect(await readFile((await file.path())!, 'utf8')).toBe(
      [
        'node_index,x_mm,y_mm,temperature_C',
        '0,0,0,20',
        '1,10.25,0,12.5',
        '2,0,0.1,1e-7',
        '',
        'element_index,n0,n1,n2,qx_W_m2,qy_W_m2,q_magnitude_W_m2',
        '0,0,1,2,3,-4,5',
      ].join('\n'),
    );
    await context.close();
  });

  test('a baseline compares uncoloured with itself; the switches reach the editor; Clear Results leaves the hint', async () => {
    const { page, context } = await openWall();
    await calculateWith(page, 'cholesky');
    await page.click('text=Set as Baseline');
    const deltas = await page.$$eval('.results-comparison tbody tr', (rows) =>
      rows.map((row) => [row.children[0].textContent, row.children[3].textContent, row.children[3].className]),
    );
    expect(deltas.map(([label]) => label)).toEqual(['U-factor', 'Min Temp', 'Max Temp', 'Heat Flow', 'fRsi', 'ψ-value']);
    for (const [, delta, className] of deltas) {
      expect(delta).toBe('0.00');
      expect(className).toBe('results-delta results-delta--same');
    }
    const flux = page.locator('.results-toggle-row', { hasText: 'Flux Vectors' });
    expect(await flux.locator('.results-toggle').textContent()).toBe('OFF');
    await flux.click();
    expect(await page.evaluate(() => window.__vandrel!.editor.showFlux)).toBe(true);
    expect(await page.locator('.results-toggle-row', { hasText: 'Flux Vectors' }).locator('.results-toggle').textContent()).toBe('ON');

    // The compliance block starts folded and unfolds with one click.
    expect(await page.isVisible('.results-check')).toBe(false);
    await page.click('.results-compliance-header');
    expect(await page.$$eval('.results-check', (rows) => rows.map((r) => (r as HTMLElement).dataset.check))).toEqual([
      'boundary-conditions',
      'energy-balance',
      'mesh-quality',
      'solver-convergence',
      'frsi-threshold',
      'temperature-range',
    ]);

    await page.click('text=Clear Results');
    expect(await page.textContent('.results-content')).toBe('No results loaded');
    expect(await page.evaluate(() => window.__vandrel!.editor.baselineResults !== null)).toBe(true);
    await context.close();
  });
});
