// The solver validation dialog in real Chromium: both reference cases pass
// with the CPU solvers, a case loads as the project (solved: ψ = Q/ΔT), and
// Cancel of the discard question keeps the project.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { MODULE_LOCK } from '../../frontend/mesh/module-turn';
import { startBrowser, type BrowserSession } from './harness';
import { loadProject, openValidation, runValidationWith, wallProject, whenPanelsUp } from './calc-support';
import { answerDialogs, openPage } from './shell-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const SHOTS = process.env.VANDREL_CALC_SHOTS;

describe('validation dialog', () => {
  test.each([
    ['cholesky', '🔢 Cholesky'],
    ['cg', '🔢 CG'],
  ])('both cases pass with %s', async (solver, mark) => {
    const { page, context } = await openPage(session.browser, session.baseUrl);
    await whenPanelsUp(page);
    await openValidation(page);
    const report = await runValidationWith(page, solver);
    expect(report.status).toBe('validation-status validation-status--pass');
    expect(report.rows.map((cells) => [cells[0], cells[4], cells[8]])).toEqual([
      ['Case A.1: L2D (analytical 1D solution)', mark, '✅'],
      ['Case A.2: Reference temperatures (9 points)', mark, '✅'],
    ]);
    expect(report.rows[1][1]).toBe('9.000 °C (points passing)');
    expect(report.footer.startsWith(`Solver: ${mark} · Last run: `)).toBe(true);
    expect(report.runEnabled).toBe(true);
    if (SHOTS && solver === 'cholesky') await page.screenshot({ path: `${SHOTS}/validation-report.png` });
    await context.close();
  });

  test('a run waits while another thread has its turn with the module, then passes', async () => {
    const { page, context } = await openPage(session.browser, session.baseUrl);
    await whenPanelsUp(page);
    await openValidation(page);
    type TurnWindow = { releaseTurn?: () => void };
    // The turn a calculation in the worker would hold.
    await page.evaluate(
      (lockName) =>
        new Promise<void>((held) => {
          void navigator.locks.request(lockName, () => {
            held();
            return new Promise<void>((release) => ((window as TurnWindow).releaseTurn = release));
          });
        }),
      MODULE_LOCK,
    );
    await page.click('.validation-run-btn');
    const pending = () => page.evaluate(async () => (await navigator.locks.query()).pending?.map((lock) => lock.name));
    await expect.poll(pending).toEqual([MODULE_LOCK]);
    expect(await page.$('#validation-content .validation-status')).toBeNull();
    await page.evaluate(() => (window as TurnWindow).releaseTurn!());
    await page.waitForSelector('#validation-content .validation-status', { timeout: 120_000 });
    expect(await page.getAttribute('.validation-status', 'class')).toBe('validation-status validation-status--pass');
    await context.close();
  });

  test('Import & solve of A.1 replaces the project with ψ = Q/20 and closes; Cancel of its question keeps the project', async () => {
    let accept = false;
    const opened = await openPage(session.browser, session.baseUrl);
    answerDialogs(opened, () => accept);
    const { page, context, dialogs } = opened;
    await whenPanelsUp(page);
    await loadProject(page, wallProject());
    const regionIds = () => page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.id));
    await openValidation(page);

    await page.click('.validation-case-pair[data-case="1"] .validation-case-solve');
    await expect.poll(() => dialogs.length).toBe(1);
    expect(dialogs[0]).toEqual({ type: 'confirm', message: 'Discard current project and load validation case?' });
    expect(await regionIds()).toEqual(['wall-a', 'wall-b']);
    expect(await page.isVisible('.dialog-panel--validation')).toBe(true);

    accept = true;
    await page.click('.validation-case-pair[data-case="1"] .validation-case-solve');
    await expect.poll(regionIds, { timeout: 30_000 }).toEqual(['case1-r1']);
    await expect.poll(() => page.$('.dialog-panel--validation'), { timeout: 30_000 }).toBeNull();
    const results = await page.evaluate(() => {
      const r = window.__vandrel!.editor.results!;
      return { psi: r.psi_value, q: r.total_heat_flow };
    });
    expect(results.psi).toBeCloseTo(results.q / 20, 12);
    // Within 0.5 % of the slab's coupling coefficient 0.4 / (0.25 + 0.2 + 0.125) / 1.
    expect(Math.abs(results.psi! / (0.4 / 0.575) - 1)).toBeLessThan(0.005);
    await context.close();
  });

  test('a run whose mesher cannot load shows its failure line and stays usable; Escape and the backdrop close the dialog', async () => {
    const { page, context } = await openPage(session.browser, session.baseUrl);
    await context.route('**/vandrel-mesher.*', (route) => route.abort());
    await whenPanelsUp(page);
    await openValidation(page);
    await page.click('.validation-run-btn');
    await page.waitForSelector('#validation-content .validation-error', { timeout: 60_000 });
    expect(await page.textContent('.validation-error')).toMatch(/^Validation failed: ./);
    expect(await page.isEnabled('.validation-run-btn')).toBe(true);
    expect(await page.textContent('.validation-run-btn')).toBe('Run EN ISO 10211 Validation');

    await page.keyboard.press('Escape');
    expect(await page.$('.dialog-panel--validation')).toBeNull();
    await openValidation(page);
    await page.mouse.click(5, 400);
    expect(await page.$('.dialog-panel--validation')).toBeNull();
    await context.close();
  });
});
