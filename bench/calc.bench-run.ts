// What a user waits for in real chromium: the window-frame example (File ▸
// Example Files ▸ 2) meshed at about 10 000, 50 000 and 100 000 nodes with
// the mesh panel's own controls, then Generate Mesh and Calculate with the
// direct solver, each timed from the click to the result drawn. The status
// line's progress texts, time-stamped as they arrive, split a calculation into
// its stages. Sizes are interleaved within each repeat.
//
//   npx vite build --mode test --outDir ../dist-test
//   npx vitest run --config bench/calc-bench.config.ts
//
// VANDREL_DIST serves another build; VANDREL_CALC_REPEATS (default 3) sets
// the repeats, VANDREL_CALC_SIZES (e.g. "10k,50k") narrows the sizes.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, test } from 'vitest';
import { edgeToSlider } from '../frontend/mesh/panel-scale';
import { openTab } from '../tests/browser/calc-support';
import { startBrowser, type BrowserSession } from '../tests/browser/harness';
import { answerDialogs, openPage, whenStarted } from '../tests/browser/shell-support';
import { WINDOW_FRAME_SIZES } from './window-frame-sizes';

const SIZES = WINDOW_FRAME_SIZES.filter((size) => (process.env.VANDREL_CALC_SIZES ?? '10k,50k,100k').split(',').includes(size.name));
const REPEATS = Number(process.env.VANDREL_CALC_REPEATS ?? 3);
const EXAMPLE = '2. Window Frame';
const TIMEOUT_MS = 600_000;

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

/** A fresh page with the example open and the mesh panel set to the size. */
async function pageFor(size: (typeof SIZES)[number]): Promise<Page> {
  const opened = await openPage(session.browser, session.baseUrl);
  answerDialogs(opened);
  const { page } = opened;
  await whenStarted(page);
  await page.hover('.menu-bar > .menu-dropdown:nth-of-type(1) > .menu-trigger');
  await page.hover('#btn-examples-menu');
  await page.click(`.example-file-btn:text-is("${EXAMPLE}")`);
  await page.waitForFunction(() => window.__vandrel!.editor.replacementCount > 0);
  await openTab(page, 'mesh');
  await page.evaluate(
    ({ position, maxArea }) => {
      const thumb = document.querySelector<HTMLInputElement>('.mesh-panel .max-thumb')!;
      thumb.value = String(position);
      thumb.dispatchEvent(new Event('input'));
      thumb.dispatchEvent(new Event('change'));
      const area = document.querySelectorAll<HTMLInputElement>('.mesh-panel .mesh-input-angle')[1];
      area.value = String(maxArea);
      area.dispatchEvent(new Event('change'));
    },
    { position: edgeToSlider(size.maxEdgeLength), maxArea: size.maxArea },
  );
  return page;
}

interface Timed {
  totalMs: number;
  /** Each text of the watched status element with its time after the click, ms. */
  texts: [number, string][];
}

/**
 * Clicks the button and waits until the status element shows a text starting
 * with ✓ or ⚠ (not a fall-back notice) and two frames have been drawn after it.
 */
function clickAndWait(page: Page, button: string, status: string): Promise<Timed> {
  return page.evaluate(
    ({ button, status }) =>
      new Promise<Timed>((resolve) => {
        const element = document.querySelector(status)!;
        element.textContent = '';
        const texts: [number, string][] = [];
        const start = performance.now();
        const observer = new MutationObserver((records) => {
          const now = performance.now() - start;
          for (const record of records) {
            for (const node of record.addedNodes) texts.push([now, node.textContent ?? '']);
          }
          const text = element.textContent ?? '';
          if (text.startsWith('✓') || (text.startsWith('⚠') && !text.includes('falling back'))) {
            observer.disconnect();
            requestAnimationFrame(() => requestAnimationFrame(() => resolve({ totalMs: performance.now() - start, texts })));
          }
        });
        observer.observe(element, { childList: true, characterData: true, subtree: true });
        document.querySelector<HTMLButtonElement>(button)!.click();
      }),
    { button, status },
  );
}

async function generateMesh(page: Page): Promise<Timed> {
  await openTab(page, 'mesh');
  return clickAndWait(page, '.mesh-generate-btn', '.mesh-status');
}

async function calculate(page: Page): Promise<Timed> {
  await openTab(page, 'calculate');
  await page.selectOption('.calc-input-solver', 'cholesky');
  return clickAndWait(page, '.calc-run-btn', '#status-message');
}

/** Time after the click at which the first text starting with `prefix` arrived. */
function at(run: Timed, prefix: string): number {
  const hit = run.texts.find(([, text]) => text.replace(/^⏳ /, '').startsWith(prefix));
  if (!hit) throw new Error(`no status "${prefix}" in ${JSON.stringify(run.texts.map(([, t]) => t))}`);
  return hit[0];
}

interface Sample {
  nodes: number;
  meshMs: number;
  calcMs: number;
  assembleMs: number;
  solveMs: number;
  afterSolveMs: number;
}

function sample(mesh: Timed, calc: Timed): Sample {
  const final = calc.texts[calc.texts.length - 1][1];
  if (!final.startsWith('✓')) throw new Error(`calculation failed: ${final}`);
  const nodes = Number(/Mesh: (\d+) nodes/.exec(calc.texts.map(([, t]) => t).join('\n'))?.[1]);
  const solving = at(calc, 'Solving (Cholesky direct)...');
  const fluxes = at(calc, 'Computing heat fluxes...');
  return {
    nodes,
    meshMs: mesh.totalMs,
    calcMs: calc.totalMs,
    assembleMs: at(calc, 'Applying boundary conditions...') - at(calc, 'Assembling stiffness matrix...'),
    solveMs: fluxes - solving,
    afterSolveMs: calc.totalMs - fluxes,
  };
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const seconds = (ms: number) => (ms / 1000).toFixed(2);
const minMedian = (values: number[]) => `${seconds(Math.min(...values))} / ${seconds(median(values))}`;

test('Generate Mesh and Calculate on the window frame, click to result shown', async () => {
  const pages = [];
  for (const size of SIZES) pages.push(await pageFor(size));
  const samples: Sample[][] = SIZES.map(() => []);
  for (let repeat = 0; repeat < REPEATS; repeat++) {
    for (const [s, page] of pages.entries()) {
      const mesh = await generateMesh(page);
      samples[s].push(sample(mesh, await calculate(page)));
    }
  }

  const header = ['nodes', 'Generate Mesh s', 'Calculate s', 'assembly s', 'solve s', 'after solve s', 'solve / Calculate'];
  const rows = samples.map((runs) => [
    String(runs[0].nodes),
    minMedian(runs.map((r) => r.meshMs)),
    minMedian(runs.map((r) => r.calcMs)),
    minMedian(runs.map((r) => r.assembleMs)),
    minMedian(runs.map((r) => r.solveMs)),
    minMedian(runs.map((r) => r.afterSolveMs)),
    (median(runs.map((r) => r.solveMs)) / median(runs.map((r) => r.calcMs))).toFixed(2),
  ]);
  const widths = header.map((h, c) => Math.max(h.length, ...rows.map((r) => r[c].length)));
  const line = (cells: string[]) => '| ' + cells.map((cell, c) => cell.padStart(widths[c])).join(' | ') + ' |';
  console.log(
    [
      `Window frame in chromium, direct solver, min / median of ${REPEATS}, click to result drawn.`,
      line(header),
      '|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|',
      ...rows.map(line),
      'solve = "Solving (Cholesky direct)..." to "Computing heat fluxes..." on the status line; after solve = heat flows, transfer and display.',
      'solve / Calculate = median solve / median Calculate (goal at ~100k nodes: at most 0.5).',
    ].join('\n'),
  );
}, TIMEOUT_MS * 6);
