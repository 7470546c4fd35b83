// The Results tab's "Results Summary" block in real Chromium: it shows the
// editor's current results whatever put them there — a run, a project opened
// through the file chooser with its saved results (in that project's
// decimals), File ▸ New.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { formatProjectFile, writeProjectFile } from '../../frontend/model/project-file-writer';
import { squareResults } from '../../frontend/results/testing/fixtures';
import { calculateWith, loadProject, openTab, WALL_U, wallProject, whenPanelsUp } from './calc-support';
import { startBrowser, type BrowserSession } from './harness';
import { answerDialogs, clickMenu, openPage } from './shell-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const SHOTS = process.env.VANDREL_FINISH_SHOTS;

const summary = (page: Page): Promise<string[]> =>
  page.$$eval('.results-summary .prop-value', (values) => values.map((v) => v.textContent ?? ''));

const uRow = (page: Page): Promise<string | null> =>
  page.evaluate(
    () =>
      [...document.querySelectorAll('.results-content > .prop-row')]
        .find((row) => row.querySelector('.prop-label')?.textContent === 'U-factor')
        ?.querySelector('.prop-value')?.textContent ?? null,
  );

/** A project saved with results unlike any run of the wall, shown with three decimals. */
function savedWithResults(): string {
  const project = wallProject();
  const saved = { ...project, resultsDisplay: { ...project.resultsDisplay, decimalPlaces: 3 } };
  const results = squareResults([-4.25, 0, 7.5, 18.125], 100, { u_factor: 0.87654, total_heat_flow: 12.3456 });
  return formatProjectFile(writeProjectFile(saved, results));
}

describe('Results Summary block', () => {
  test('follows a run, then an opened project with saved results, then New', async () => {
    const opened = await openPage(session.browser, session.baseUrl);
    answerDialogs(opened);
    const { page, context } = opened;
    await whenPanelsUp(page);
    expect(await summary(page)).toEqual(['—', '—', '—', '—']);

    await loadProject(page, wallProject());
    expect(await calculateWith(page, 'cholesky')).toMatch(/^✓ U = /);
    const decimals = await page.evaluate(() => window.__vandrel!.editor.project.resultsDisplay.decimalPlaces);
    expect((await summary(page))[0]).toBe(`${WALL_U.toFixed(decimals)} W/m²K`);

    const chooser = page.waitForEvent('filechooser');
    await clickMenu(page, 1, '#btn-load');
    await (await chooser).setFiles({ name: 'saved.vandra.json', mimeType: 'application/json', buffer: Buffer.from(savedWithResults()) });
    await expect.poll(() => summary(page)).toEqual(['0.877 W/m²K', '-4.250 °C', '18.125 °C', '12.346 W/m']);
    await openTab(page, 'results');
    // The block and the Results panel tell the same results.
    expect(await uRow(page)).toBe('0.877 W/m²K');
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/results-summary-opened.png` });

    await clickMenu(page, 1, '#btn-new');
    await expect.poll(() => page.textContent('#status-message')).toBe('New project');
    expect(await summary(page)).toEqual(['—', '—', '—', '—']);
    expect(await uRow(page)).toBeNull();
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/results-summary-new.png` });
    expect(opened.dialogs.map((d) => d.type)).toEqual(['confirm']);
    await context.close();
  });
});
