// The U-value calculator's ways out in real Chromium: Escape (also from one of
// its inputs), ✕ and Apply close it and take its key handler with them; a
// click on the backdrop leaves it open.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startBrowser, type BrowserSession } from './harness';
import { loadProject, openTab, wallProject, whenPanelsUp } from './calc-support';
import { openPage } from './shell-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

/** The keydown listeners on the document, as the browser's debugger lists them. */
async function documentKeyListeners(page: Page): Promise<number> {
  const cdp = await page.context().newCDPSession(page);
  const { result } = await cdp.send('Runtime.evaluate', { expression: 'document' });
  const { listeners } = await cdp.send('DOMDebugger.getEventListeners', { objectId: result.objectId! });
  await cdp.detach();
  return listeners.filter((listener) => listener.type === 'keydown').length;
}

const storedU = (page: Page) => page.evaluate(() => window.__vandrel!.editor.project.psiComponents[0].uValue);

describe('U-value calculator', () => {
  test.each([
    ['Escape', async (page: Page) => page.keyboard.press('Escape'), false],
    ['Escape in the thickness field', async (page: Page) => {
      await page.click('.uvc-layer[data-layer="0"] .uvc-thick');
      await page.keyboard.press('Escape');
    }, false],
    ['✕', async (page: Page) => page.click('.uvc-close'), false],
    ['Apply', async (page: Page) => page.click('#uvc-apply'), true],
  ] as const)('closes on %s and leaves no key handler behind', async (_way, close, applies) => {
    const { page, context } = await openPage(session.browser, session.baseUrl);
    await whenPanelsUp(page);
    await loadProject(page, wallProject());
    await openTab(page, 'calculate');
    await page.click('.psi-add-btn');
    const before = await documentKeyListeners(page);

    await page.click('.psi-calc-btn');
    await page.waitForSelector('.uvc-overlay');
    expect(await documentKeyListeners(page)).toBe(before + 1);
    // The backdrop is no way out: a slip of the mouse must not lose the build-up.
    await page.mouse.click(5, 5);
    expect(await page.locator('.uvc-overlay').count()).toBe(1);

    const shown = await page.textContent('.uvc-result');
    await close(page);
    await page.waitForSelector('.uvc-overlay', { state: 'detached' });
    expect(await documentKeyListeners(page)).toBe(before);
    const u = await storedU(page);
    if (applies) expect(`U = ${u.toFixed(4)} W/(m²·K)`).toBe(shown);
    else expect(u).toBe(0.3);
    await context.close();
  });
});
