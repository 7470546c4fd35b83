// The EN/PL buttons in real Chromium, clicked with the mouse as a user does:
// a language switch moves nothing in the menu bar, so each button stays where
// the pointer found it, in both start languages and both themes.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startBrowser, type BrowserSession } from './harness';
import { openPage, whenStarted } from './shell-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const SHOTS = process.env.VANDREL_MENU_SHOTS;

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Every element of the menu bar, in order, with where it is drawn. */
const menuBarLayout = (page: Page): Promise<{ element: string; box: Box }[]> =>
  page.$$eval('.menu-bar > *', (elements) =>
    elements.map((element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      const trigger = element.querySelector(':scope > .menu-trigger');
      return { element: trigger ? 'menu' : element.className, box: { x, y, width, height } };
    }),
  );

const centre = async (page: Page, lang: string) => {
  const box = (await page.locator(`.lang-btn[data-lang="${lang}"]`).boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
};

const state = (page: Page) =>
  page.evaluate(() => ({
    active: (document.querySelector('.lang-btn.active') as HTMLElement | null)?.dataset.lang,
    titles: [...document.querySelectorAll('.menu-bar > .menu-dropdown > .menu-trigger')].map((t) => t.textContent),
    openMenus: [...document.querySelectorAll('.menu-content')].filter((m) => getComputedStyle(m).display !== 'none').length,
  }));

const TITLES = { en: ['File', 'Edit', 'View', 'Info'], pl: ['Plik', 'Edycja', 'Widok', 'Informacje'] };

describe('language buttons', () => {
  test.each([
    ['en-GB', 'dark'],
    ['pl-PL', 'light'],
    ['en-GB', 'light'],
    ['pl-PL', 'dark'],
  ] as const)('start language of %s, %s theme: clicks at the same spots switch back and forth', async (locale, colorScheme) => {
    const { page, context } = await openPage(session.browser, session.baseUrl, { locale, colorScheme });
    await whenStarted(page);
    const start = locale === 'pl-PL' ? 'pl' : 'en';
    const layout = await menuBarLayout(page);
    expect(layout.map((part) => part.element)).toEqual(['app-title', 'menu', 'menu', 'menu', 'menu', 'lang-toggle', 'spacer']);
    const spots = { en: await centre(page, 'en'), pl: await centre(page, 'pl') };

    for (const lang of start === 'en' ? (['pl', 'en', 'pl'] as const) : (['en', 'pl', 'en'] as const)) {
      await page.mouse.click(spots[lang].x, spots[lang].y);
      await page.waitForFunction((code) => document.querySelector('.lang-btn.active')?.getAttribute('data-lang') === code, lang);
      // The pointer still rests on the button it clicked: no menu opened under it.
      expect(await state(page)).toEqual({ active: lang, titles: TITLES[lang], openMenus: 0 });
      expect(await menuBarLayout(page)).toEqual(layout);
      if (SHOTS) await page.screenshot({ path: `${SHOTS}/menu-bar-${start}-then-${lang}-${colorScheme}.png`, clip: { x: 0, y: 0, width: 640, height: 40 } });
    }
    await context.close();
  });
});
