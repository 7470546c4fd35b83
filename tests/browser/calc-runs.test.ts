// Runs on the shared worker in real Chromium: group solves beside the main
// results, overlapping requests that each get their own answer, failures
// that end with their message and leave every button usable, and results
// that arrive after a whole-project replacement.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { createBCFromPreset, findBoundaryPreset } from '../../frontend/model/boundary';
import type { Group, Project } from '../../frontend/model/types';
import { startBrowser, type BrowserSession } from './harness';
import {
  calculateWith,
  HE,
  HI,
  loadProject,
  openTab,
  rectangle,
  resultRows,
  statusText,
  WALL_U,
  wallProject,
  waitForFinalStatus,
  whenPanelsUp,
} from './calc-support';
import { answerDialogs, openPage, type OpenOptions } from './shell-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

async function open(project: Project, options: OpenOptions = {}, accept: () => boolean = () => true) {
  const opened = await openPage(session.browser, session.baseUrl, options);
  answerDialogs(opened, accept);
  await whenPanelsUp(opened.page);
  await loadProject(opened.page, project);
  return opened;
}

/** A 200 mm concrete slab at x 400..600 (λ = 1) with CEN faces. */
const SLAB_U = 1 / (1 / HI + 0.2 / 1 + 1 / HE);

function twoGroupProject(): Project {
  const project = wallProject();
  const layerId = project.layers[0].id;
  const slab = rectangle('slab', 'wall-concrete', 400, 0, 600, 200, layerId);
  const interior = { ...createBCFromPreset(findBoundaryPreset('CEN Interior')!), id: 'bc-int-2', edges: [{ regionId: 'slab', edgeIndex: 0 }] };
  const exterior = { ...createBCFromPreset(findBoundaryPreset('CEN Exterior')!), id: 'bc-ext-2', edges: [{ regionId: 'slab', edgeIndex: 2 }] };
  const group = (id: string, name: string, regionIds: string[], bcIds: string[]): Group => ({
    id,
    name,
    regionIds,
    bcIds,
    origin: { x: 0, y: 0 },
    sourceFile: `${id}.json`,
  });
  return {
    ...project,
    regions: [...project.regions, slab],
    boundaryConditions: [...project.boundaryConditions, interior, exterior],
    groups: [group('g-wall', 'Wall <b>', ['wall-a', 'wall-b'], ['bc-int', 'bc-ext']), group('g-slab', 'Slab', ['slab'], ['bc-int-2', 'bc-ext-2'])],
    resultsDisplay: { ...project.resultsDisplay, decimalPlaces: 4 },
  };
}

const cardLines = (page: Page, groupId: string) =>
  page.$$eval(`.group-card[data-group-id="${groupId}"] .group-result > div`, (lines) => lines.map((l) => l.textContent));

const snapshot = (page: Page) =>
  page.evaluate(() => {
    const editor = window.__vandrel!.editor;
    return { project: JSON.stringify(editor.project), results: editor.results };
  });

describe('group solves', () => {
  test('two groups solved show their closed-form U; the main results stay', async () => {
    const { page, context } = await open(twoGroupProject());
    // Both walls side by side carry the mean of their transmittances.
    const mainU = (WALL_U + SLAB_U) / 2;
    await calculateWith(page, 'cholesky');
    expect((await resultRows(page))['U-factor']).toBe(`${mainU.toFixed(4)} W/m²K`);

    await openTab(page, 'geometry');
    // The name went in as text.
    expect(await page.inputValue('.group-card[data-group-id="g-wall"] .group-name')).toBe('Wall <b>');
    for (const [groupId, name, u] of [
      ['g-wall', 'Wall <b>', WALL_U],
      ['g-slab', 'Slab', SLAB_U],
    ] as const) {
      await page.click(`.group-card[data-group-id="${groupId}"] .group-btn-solve`);
      await expect.poll(() => statusText(page), { timeout: 30_000 }).toBe(`✓ [${name}] U=${u.toFixed(4)} W/m²K`);
      expect((await cardLines(page, groupId))[0]).toBe(`U = ${u.toFixed(4)} W/(m²·K)`);
    }
    const kept = await page.evaluate(() => window.__vandrel!.editor.results!.u_factor);
    expect(kept.toFixed(4)).toBe(mainU.toFixed(4));
    await openTab(page, 'results');
    expect((await resultRows(page))['U-factor']).toBe(`${mainU.toFixed(4)} W/m²K`);
    await context.close();
  });

  test('Cancel of the delete question keeps the group; OK deletes it with its contents', async () => {
    let accept = false;
    const { page, context, dialogs } = await open(twoGroupProject(), {}, () => accept);
    await page.click('.group-card[data-group-id="g-slab"] .group-btn-delete');
    await expect.poll(() => dialogs.length).toBe(1);
    const groups = () => page.evaluate(() => window.__vandrel!.editor.project.groups.map((g) => g.id));
    expect(await groups()).toEqual(['g-wall', 'g-slab']);
    accept = true;
    await page.click('.group-card[data-group-id="g-slab"] .group-btn-delete');
    await expect.poll(groups).toEqual(['g-wall']);
    expect(await page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.id))).toEqual(['wall-a', 'wall-b']);
    await context.close();
  });
});

describe('group ψ components', () => {
  test("a group's own components are stored as typed, odd numbers as 0, and an empty own list gives no ψ", async () => {
    const { page, context } = await open(twoGroupProject());
    const card = '.group-card[data-group-id="g-slab"]';
    const stored = () => page.evaluate(() => window.__vandrel!.editor.project.groups[1].psiComponents ?? null);
    expect(await page.textContent(`${card} .group-psi-fold`)).toBe('▸ ψ components (0)');
    await page.click(`${card} .group-psi-fold`);
    await page.click(`${card} .group-psi-add`);
    // Every render starts folded; the count follows the list.
    expect(await page.textContent(`${card} .group-psi-fold`)).toBe('▸ ψ components (1)');
    await page.click(`${card} .group-psi-fold`);
    // Letters leave a number input empty: stored as 0.
    await page.click(`${card} .group-psi-number >> nth=0`, { clickCount: 3 });
    await page.keyboard.type('abc');
    // A field's own edit keeps the cards: the list stays open for the next field.
    await page.keyboard.press('Tab');
    await page.fill(`${card} .group-psi-number >> nth=1`, '-1');
    await page.press(`${card} .group-psi-number >> nth=1`, 'Tab');
    expect((await stored())!.map((c) => [c.uValue, c.length])).toEqual([[0, -1]]);

    // Removed again: the group's own empty list, not the project's components, so no ψ.
    await page.click(`${card} .group-psi-remove`);
    expect(await stored()).toEqual([]);
    await page.evaluate(() => {
      const editor = window.__vandrel!.editor;
      editor.updateProject((draft) => {
        draft.psiComponents = [{ id: 'psi-main', name: 'Main', uValue: 0.3, length: 200 }];
      });
      editor.notifyChange();
    });
    await page.click(`${card} .group-btn-solve`);
    await expect.poll(() => page.evaluate(() => window.__vandrel!.editor.groupResults['g-slab']?.psi_value), { timeout: 30_000 }).toBeNull();
    expect((await page.$$eval(`${card} .group-result > div`, (lines) => lines.map((l) => l.textContent)))[1]).toMatch(/^fRsi = /);
    await context.close();
  });
});

describe('overlapping requests', () => {
  test('a preview, a group solve and a calculation started together each get their own result', async () => {
    const { page, context } = await open(twoGroupProject());
    await openTab(page, 'geometry');
    await page.evaluate(() => {
      const click = (selector: string) => document.querySelector<HTMLElement>(selector)!.click();
      click('.mesh-generate-btn');
      click('.group-card[data-group-id="g-slab"] .group-btn-solve');
      click('.calc-run-btn');
    });
    await expect.poll(() => page.textContent('.mesh-status'), { timeout: 30_000 }).toBe('✓ Mesh generated');
    await expect
      .poll(() => page.evaluate(() => window.__vandrel!.editor.results?.u_factor ?? null), { timeout: 30_000 })
      .not.toBeNull();
    await expect.poll(() => page.evaluate(() => window.__vandrel!.editor.groupResults['g-slab']?.u_factor ?? null), { timeout: 30_000 }).not.toBeNull();

    const figures = await page.evaluate(() => {
      const editor = window.__vandrel!.editor;
      return {
        preview: editor.previewMesh!.nodes.length,
        main: editor.results!.u_factor,
        mainNodes: editor.results!.mesh.nodes.length,
        slab: editor.groupResults['g-slab'].u_factor,
        slabNodes: editor.groupResults['g-slab'].mesh.nodes.length,
      };
    });
    expect(figures.main.toFixed(4)).toBe(((WALL_U + SLAB_U) / 2).toFixed(4));
    expect(figures.slab.toFixed(4)).toBe(SLAB_U.toFixed(4));
    // The slab alone has fewer nodes than the whole model; the preview meshed the whole model.
    expect(figures.slabNodes).toBeLessThan(figures.mainNodes);
    expect(figures.preview).toBeGreaterThan(figures.slabNodes);
    expect(await page.isEnabled('.calc-run-btn')).toBe(true);
    expect(await page.isEnabled('.mesh-generate-btn')).toBe(true);
    await context.close();
  });

  test('a calculation, a group solve and a preview answered after a replacement leave the new project alone', async () => {
    const { page, context } = await open(twoGroupProject());
    await page.evaluate(() => {
      const click = (selector: string) => document.querySelector<HTMLElement>(selector)!.click();
      click('.calc-run-btn');
      click('.group-card[data-group-id="g-slab"] .group-btn-solve');
      click('.mesh-generate-btn');
    });
    // Replaced while the worker is busy with all three.
    await loadProject(page, wallProject());
    await expect.poll(() => page.isEnabled('.calc-run-btn'), { timeout: 30_000 }).toBe(true);
    expect(await page.evaluate(() => window.__vandrel!.editor.results)).toBeNull();
    // The worker answers in turn: when the new project's calculation is done, the three old replies have come.
    expect(await calculateWith(page, 'cholesky')).toMatch(new RegExp(`^✓ U = ${WALL_U.toFixed(2)}`));
    expect(
      await page.evaluate(() => {
        const editor = window.__vandrel!.editor;
        return { u: editor.results!.u_factor, preview: editor.previewMesh, groups: Object.keys(editor.groupResults) };
      }),
    ).toEqual({ u: expect.closeTo(WALL_U, 6), preview: null, groups: [] });
    expect(await page.isEnabled('.mesh-generate-btn')).toBe(true);
    await context.close();
  });
});

describe('failures', () => {
  const crossing = (): Project => {
    const project = wallProject();
    const layerId = project.layers[0].id;
    return { ...project, regions: [...project.regions, rectangle('cross', 'wall-concrete', 50, -50, 150, 200, layerId)] };
  };
  const unreached = (): Project => {
    const project = wallProject();
    const layerId = project.layers[0].id;
    return { ...project, regions: [...project.regions, rectangle('island', 'wall-concrete', 500, 500, 600, 600, layerId)] };
  };

  test.each([
    { name: 'crossing rectangles, after OK', project: crossing, block: null, expected: '⚠ Solver error: Region 2: outline edges cross' },
    { name: 'a region no condition reaches', project: unreached, block: null, expected: '⚠ Singular system. ' },
    { name: 'a blocked mesher module', project: wallProject, block: '**/vandrel-mesher.*', expected: '⚠ Mesh engine failed to load. ' },
    { name: 'a blocked worker script', project: wallProject, block: '**/solver-worker*', expected: '⚠ Solver error: Solver worker failed' },
  ])('$name ends with its message, the button enabled and the next click answered', async ({ project, block, expected }) => {
    const opened = await openPage(session.browser, session.baseUrl);
    const { page, context, dialogs } = opened;
    answerDialogs(opened);
    if (block) await context.route(block, (route) => route.abort());
    await whenPanelsUp(page);
    // Saved results of an earlier calculation stay through the failure.
    const previous = { ...(await import('../../frontend/results/testing/fixtures')).squareResults([20, 15, 5, 0]) };
    await page.evaluate(
      ({ project, results }) => {
        const editor = window.__vandrel!.editor;
        editor.replaceProject(project, { results });
        editor.notifyChange();
      },
      { project: project(), results: previous },
    );
    const before = await snapshot(page);
    for (let attempt = 0; attempt < 2; attempt++) {
      const status = await calculateWith(page, 'cholesky');
      expect(status.startsWith(expected), status).toBe(true);
      expect(await page.isEnabled('.calc-run-btn')).toBe(true);
    }
    expect(await snapshot(page)).toEqual(before);
    if (project === crossing) expect(dialogs.map((d) => d.type)).toEqual(['confirm', 'confirm']);
    await context.close();
  });

  test('a declined overlap question and a failed pre-check write their text, open their tab and run nothing', async () => {
    const { page, context, dialogs } = await open(crossing(), {}, () => false);
    const activeTab = () => page.evaluate(() => window.__vandrel!.editor.activeTab);
    await openTab(page, 'calculate');
    await page.click('.calc-run-btn');
    await expect.poll(() => statusText(page)).toBe('⚠ 2 overlapping region(s) — fix before calculating');
    expect(dialogs[0].message.split('\n')[0]).toBe('⚠ 2 overlapping region pair(s) detected:');
    expect(await activeTab()).toBe('geometry');
    expect(await page.isEnabled('.calc-run-btn')).toBe(true);

    const noEdges = wallProject();
    noEdges.boundaryConditions = noEdges.boundaryConditions.map((bc) => ({ ...bc, edges: [] }));
    await loadProject(page, noEdges);
    await openTab(page, 'calculate');
    await page.click('.calc-run-btn');
    await expect.poll(() => statusText(page)).toBe('⚠ Assign edges to boundary conditions first');
    expect(await activeTab()).toBe('boundary');
    expect(await page.evaluate(() => window.__vandrel!.editor.results)).toBeNull();
    await context.close();
  });
});
