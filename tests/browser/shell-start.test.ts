// The page's start-up in real Chromium: first start, language, themes,
// stored view settings, keyboard help, the element helpers and failures.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startBrowser, type BrowserSession } from './harness';
import { answerDialogs, clickMenu, openPage, storedItem, whenStarted, type OpenOptions } from './shell-support';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const open = async (options: OpenOptions = {}) => {
  const opened = await openPage(session.browser, session.baseUrl, options);
  await whenStarted(opened.page);
  return opened;
};

describe('first start', () => {
  test.each([
    ['pl-PL', 'pl', 'Plik', 'Geometria', 'Regiony: 0'],
    ['en-GB', 'en', 'File', 'Geometry', 'Regions: 0'],
  ])('with locale %s: auto theme, language %s, Geometry active, no banner, nothing from outside', async (locale, _lang, file, header, regions) => {
    const requests: string[] = [];
    const opened = await openPage(session.browser, session.baseUrl, { locale });
    opened.page.on('request', (request) => requests.push(request.url()));
    await whenStarted(opened.page);
    const page = opened.page;
    const state = await page.evaluate(() => ({
      theme: document.documentElement.dataset.theme,
      active: [...document.querySelectorAll('.tab-bar .tab.active')].map((t) => (t as HTMLElement).dataset.tab),
      header: document.getElementById('right-panel-header')!.textContent,
      file: document.querySelector('.menu-trigger')!.textContent,
      coords: document.getElementById('status-coords')!.textContent,
      message: document.getElementById('status-message')!.textContent,
      zoom: document.getElementById('status-zoom')!.textContent,
      banner: document.querySelectorAll('.recovery-banner').length,
      scripts: [...document.scripts].map((s) => s.src).filter((src) => src !== ''),
      containers: [...document.querySelectorAll('#context-panel > .tab-container')].map((c) => (c as HTMLElement).dataset.tab),
      lang: localStorage.getItem('vandrel_lang'),
    }));
    expect(state).toMatchObject({
      theme: 'auto',
      active: ['geometry'],
      header,
      file,
      coords: 'X: 0.0  Y: 0.0 mm',
      message: regions,
      zoom: 'Zoom: 100%',
      banner: 0,
      containers: ['geometry', 'materials', 'boundary', 'mesh', 'calculate', 'results', 'sheets'],
      lang: null,
    });
    for (const src of state.scripts) expect(src.startsWith(session.baseUrl)).toBe(true);
    for (const url of requests) expect(url.startsWith(session.baseUrl) || url.startsWith('data:')).toBe(true);
    await opened.context.close();
  });
});

describe('language', () => {
  test('PL relabels menus, entries, tabs and header, one "langchange" per click, kept after reload', async () => {
    const { page, context } = await open();
    await page.evaluate(() => {
      (window as unknown as { langEvents: string[] }).langEvents = [];
      document.addEventListener('langchange', (event) =>
        (window as unknown as { langEvents: string[] }).langEvents.push((event as CustomEvent<{ lang: string }>).detail.lang),
      );
    });
    await page.click('.lang-btn[data-lang="pl"]');
    await page.click('.lang-btn[data-lang="pl"]');
    const labels = await page.evaluate(() => ({
      menus: [...document.querySelectorAll('.menu-bar > .menu-dropdown > .menu-trigger')].map((m) => m.textContent),
      undo: document.getElementById('btn-undo')!.textContent,
      undoShortcut: document.querySelector('#btn-undo .shortcut')?.textContent,
      examples: document.getElementById('btn-examples-menu')!.textContent,
      firstExample: document.querySelector('.example-file-btn')!.textContent,
      themeEntry: document.getElementById('btn-theme-dark')!.textContent,
      themeTrigger: document.getElementById('btn-theme-menu')!.textContent,
      tabs: [...document.querySelectorAll('.tab-bar .tab')].map((t) => t.textContent),
      header: document.getElementById('right-panel-header')!.textContent,
      active: document.querySelector('.lang-btn.active')!.textContent,
      events: (window as unknown as { langEvents: string[] }).langEvents,
    }));
    expect(labels).toEqual({
      menus: ['Plik', 'Edycja', 'Widok', 'Informacje'],
      undo: 'Cofnij Ctrl+Z',
      undoShortcut: 'Ctrl+Z',
      examples: 'Przykładowe pliki ▸',
      firstExample: '1. Insulated Wall Section',
      themeEntry: '🌙 Dark',
      themeTrigger: 'Motyw: 💻 Auto',
      tabs: ['📐 Geometria', '🧱 Materiały', '🌡 Warunki brzegowe', '🔺 Siatka', '▶ Obliczenia', '📊 Wyniki', '📄 Arkusze'],
      header: 'Geometria',
      active: 'PL',
      events: ['pl', 'pl'],
    });

    await page.click('.tab[data-tab="results"]');
    expect(await page.textContent('#right-panel-header')).toBe('Wyniki');
    await page.reload();
    await whenStarted(page);
    expect(await page.textContent('.menu-trigger')).toBe('Plik');
    await context.close();
  });
});

describe('tabs', () => {
  test('a tab click shows that tab only: its container, header, canvas; layers only on Geometry', async () => {
    const { page, context } = await open();
    const state = () =>
      page.evaluate(() => ({
        active: [...document.querySelectorAll('.tab-bar .tab.active')].map((t) => (t as HTMLElement).dataset.tab),
        shown: [...document.querySelectorAll<HTMLElement>('#context-panel > .tab-container')]
          .filter((c) => c.style.display !== 'none')
          .map((c) => c.dataset.tab),
        header: document.getElementById('right-panel-header')!.textContent,
        layers: getComputedStyle(document.getElementById('layers-list')!).display !== 'none',
        divider: getComputedStyle(document.querySelector('.panel-divider')!).display !== 'none',
        main: getComputedStyle(document.getElementById('main-canvas')!).display !== 'none',
        sheet: getComputedStyle(document.getElementById('sheet-canvas')!).display !== 'none',
        editorTab: window.__vandrel!.editor.activeTab,
      }));
    await page.click('.tab[data-tab="sheets"]');
    expect(await state()).toEqual({
      active: ['sheets'], shown: ['sheets'], header: 'Sheets', layers: false, divider: false, main: false, sheet: true, editorTab: 'sheets',
    });
    await page.click('.tab[data-tab="geometry"]');
    expect(await state()).toEqual({
      active: ['geometry'], shown: ['geometry'], header: 'Geometry', layers: true, divider: true, main: true, sheet: false, editorTab: 'geometry',
    });
    await context.close();
  });
});

describe('themes', () => {
  const dim = (page: import('playwright-core').Page) =>
    page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--text-dim').trim());

  test('a stored "blue" starts as auto', async () => {
    const { page, context } = await open({ storage: { 'vandrel-theme': 'blue' } });
    expect(await page.getAttribute('html', 'data-theme')).toBe('auto');
    expect(await page.textContent('#btn-theme-menu')).toBe('Theme: 💻 Auto');
    await context.close();
  });

  test.each([
    ['auto', 1, '#0f0f1a'],
    ['dark', 0, '#0f0f1a'],
    ['light', 0, '#f0f0f5'],
  ])('stored %s, system light → dark: %i "themechange", background %s', async (mode, events, background) => {
    const { page, context } = await open({ storage: { 'vandrel-theme': mode }, colorScheme: 'light' });
    await page.evaluate(() => {
      const w = window as unknown as { themeEvents: string[]; mediaChanged: boolean };
      w.themeEvents = [];
      w.mediaChanged = false;
      document.addEventListener('themechange', (e) => w.themeEvents.push(String((e as CustomEvent).detail)));
      matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => (w.mediaChanged = true));
    });
    await page.emulateMedia({ colorScheme: 'dark' });
    const seen = () => page.evaluate(() => (window as unknown as { themeEvents: string[] }).themeEvents);
    // The change reaches the page's query, made at start-up, before this later one: once
    // this one has it, the page has answered the change.
    await expect.poll(() => page.evaluate(() => (window as unknown as { mediaChanged: boolean }).mediaChanged)).toBe(true);
    expect(await seen()).toEqual(events ? ['auto'] : []);
    expect(await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--bg-dark').trim())).toBe(background);
    await context.close();
  });

  test('--text-dim is #779 for light and #77a for auto in a light system; the menu switches and stores', async () => {
    const { page, context } = await open({ colorScheme: 'light' });
    expect(await dim(page)).toBe('#77a');
    await page.hover('.menu-bar > .menu-dropdown:nth-of-type(3) > .menu-trigger');
    await page.hover('#btn-theme-menu');
    await page.click('#btn-theme-light');
    expect(await dim(page)).toBe('#779');
    expect(await storedItem(page, 'vandrel-theme')).toBe('light');
    expect(await page.textContent('#btn-theme-menu')).toBe('Theme: ☀️ Light');
    await context.close();
  });
});

describe('view settings', () => {
  test('start-up merges only the stored tabs the project has; boolean flags only', async () => {
    const stored = JSON.stringify({
      results: { heatFluxArrows: true, grid: false, axes: 'no' },
      kitchen: { grid: false },
    });
    const { page, context } = await open({ storage: { vandrel_viewSettings: stored } });
    const settings = await page.evaluate(() => window.__vandrel!.editor.project.viewSettings);
    expect(settings.results).toMatchObject({ heatFluxArrows: true, grid: false, axes: true });
    expect(settings.geometry).toMatchObject({ grid: true, heatFluxArrows: false });
    expect(Object.keys(settings)).not.toContain('kitchen');
    await context.close();
  });

  test('a tick is one undoable change and is stored; Reset to Defaults survives a reload', async () => {
    const { page, context } = await open();
    await clickMenu(page, 3, '#btn-view-settings');
    const box = '.vs-cell input[data-tab="results"][data-flag="heatFluxArrows"]';
    await page.click(box);
    expect(await page.evaluate(() => window.__vandrel!.editor.project.viewSettings.results.heatFluxArrows)).toBe(true);
    expect(JSON.parse((await storedItem(page, 'vandrel_viewSettings'))!).results.heatFluxArrows).toBe(true);
    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect(await page.evaluate(() => window.__vandrel!.editor.project.viewSettings.results.heatFluxArrows)).toBe(false);
    expect(await page.isChecked(box)).toBe(true);

    await page.click('.vs-reset-btn');
    expect(await page.isChecked(box)).toBe(false);
    await page.keyboard.press('Escape');
    expect(await page.locator('.dialog-overlay').count()).toBe(0);
    await page.reload();
    await whenStarted(page);
    expect(await page.evaluate(() => window.__vandrel!.editor.project.viewSettings.results.heatFluxArrows)).toBe(false);
    expect(JSON.parse((await storedItem(page, 'vandrel_viewSettings'))!).results.heatFluxArrows).toBe(false);
    await context.close();
  });
});

describe('keyboard help', () => {
  test('"?" twice opens two help dialogs; one Escape closes both', async () => {
    const { page, context } = await open();
    await page.mouse.move(500, 400);
    await page.keyboard.press('?');
    await page.keyboard.press('?');
    expect(await page.locator('.modal-overlay').count()).toBe(2);
    expect(await page.locator('.help-table tr').first().textContent()).toBe('VSelect tool');
    await page.keyboard.press('Escape');
    expect(await page.locator('.modal-overlay').count()).toBe(0);
    await context.close();
  });

  test('the Info list shows key caps and closes on its button and the backdrop', async () => {
    const { page, context } = await open();
    await clickMenu(page, 4, '#btn-shortcuts');
    expect(await page.textContent('.dialog-title')).toBe('⌨ Keyboard Shortcuts');
    expect(await page.locator('.shortcut-row').nth(6).textContent()).toBe('Ctrl + Shift + ZRedo');
    await page.click('.dialog-close-btn');
    await clickMenu(page, 4, '#btn-shortcuts');
    await page.mouse.click(5, 5);
    expect(await page.locator('.dialog-overlay').count()).toBe(0);
    await context.close();
  });
});

describe('element helpers', () => {
  test('text stays text, options set only when given, the toggle flips', async () => {
    const { page, context } = await open();
    const result = await page.evaluate(() => {
      const { makeElement, makeInput, makeSelect, makePropRow, makeToggle, showDialog } = window.__vandrel!.shell;
      const element = makeElement('div', { title: 'x' }, ['<b>bold</b>']);
      const zero = makeInput('number', { value: 0, min: 0 });
      const bare = makeInput('text');
      const select = makeSelect([{ value: 'mm', label: 'mm' }, { value: 'm', label: 'm' }], 'm');
      const row = makePropRow('Name', makeInput('text'));
      const seen: boolean[] = [];
      const toggle = makeToggle(true, (state) => seen.push(state));
      const before = [toggle.textContent, toggle.className];
      toggle.click();
      const dialog = showDialog('<img src=x onerror=alert(1)>', ['<i>plain</i>']);
      const dialogText = [dialog.panel.querySelector('.dialog-title')!.textContent, dialog.panel.querySelectorAll('img, i').length];
      dialog.close();
      return {
        nodes: element.childNodes.length,
        textNode: element.firstChild?.nodeType === Node.TEXT_NODE,
        bold: element.querySelector('b'),
        zero: [zero.value, zero.min, zero.hasAttribute('max'), zero.hasAttribute('step')],
        bare: ['value', 'min', 'max', 'step', 'placeholder'].filter((name) => bare.hasAttribute(name)).concat(bare.value),
        select: select.value,
        row: [row.className, row.firstElementChild!.className, row.firstElementChild!.textContent],
        toggle: [...before, toggle.textContent, toggle.className, seen],
        dialogText,
        overlays: document.querySelectorAll('.dialog-overlay').length,
      };
    });
    expect(result).toEqual({
      nodes: 1,
      textNode: true,
      bold: null,
      zero: ['0', '0', false, false],
      bare: [''],
      select: 'm',
      row: ['prop-row', 'prop-label', 'Name'],
      toggle: ['ON', 'toggle toggle-on', 'OFF', 'toggle toggle-off', [false]],
      dialogText: ['<img src=x onerror=alert(1)>', 0],
      overlays: 0,
    });
    await context.close();
  });
});

describe('failures', () => {
  test('a step that throws alerts "Error: …" with url:line:col and stops the later steps', async () => {
    const opened = await openPage(session.browser, session.baseUrl, {
      initScript: `document.addEventListener('DOMContentLoaded', () => document.getElementById('layers-list').remove());`,
    });
    answerDialogs(opened);
    await opened.page.reload();
    await opened.page.waitForFunction(() => window.__vandrel !== undefined);
    await expect.poll(() => opened.dialogs.length).toBe(1);
    const [first, second] = opened.dialogs[0].message.split('\n');
    expect(first).toMatch(/^Error: .*Missing element #layers-list$/);
    expect(second).toMatch(new RegExp(`^${session.baseUrl}/assets/[^:]+\\.js:\\d+:\\d+$`));
    // Later steps did not run: no tab containers, no language toggle.
    expect(await opened.page.locator('#context-panel > *').count()).toBe(0);
    expect(await opened.page.locator('.lang-toggle').count()).toBe(0);
    await opened.context.close();
  });

  test('the error handler alerts each distinct message once (an error per frame opens one dialog)', async () => {
    const opened = await open();
    answerDialogs(opened);
    await opened.page.evaluate(async () => {
      for (let frame = 0; frame < 5; frame++) {
        await new Promise((done) => requestAnimationFrame(done));
        setTimeout(() => {
          throw new Error('draw failed');
        });
      }
      setTimeout(() => {
        throw new Error('another fault');
      });
      // Timers run in turn: this one comes after every throw above.
      await new Promise((done) => setTimeout(done));
    });
    // The last fault's dialog comes after those of the faults before it.
    await expect.poll(() => opened.dialogs.at(-1)?.message.split('\n')[0]).toBe('Error: Uncaught Error: another fault');
    expect(opened.dialogs.map((d) => d.message.split('\n')[0])).toEqual([
      'Error: Uncaught Error: draw failed',
      'Error: Uncaught Error: another fault',
    ]);
    await opened.context.close();
  });

  test('storage that throws on every call still starts the page', async () => {
    const opened = await openPage(session.browser, session.baseUrl, {
      locale: 'pl-PL',
      initScript: `for (const name of ['getItem', 'setItem', 'removeItem']) Storage.prototype[name] = () => { throw new DOMException('denied', 'SecurityError'); };`,
    });
    answerDialogs(opened);
    await whenStarted(opened.page);
    expect(await opened.page.textContent('.menu-trigger')).toBe('Plik');
    await opened.page.click('.lang-btn[data-lang="en"]');
    expect(await opened.page.textContent('.menu-trigger')).toBe('File');
    expect(opened.dialogs).toEqual([]);
    await opened.context.close();
  });
});
