// Shared set-up of the shell's browser tests: a fresh browser context per
// case (its own local storage), optional storage seeded once per tab (a
// reload keeps what the page itself stored), and small page probes.
import type { Browser, BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import { createDefaultProject } from '../../frontend/model/defaults';
import { writeProjectFile } from '../../frontend/model/project-file-writer';
import type { Project } from '../../frontend/model/types';

export interface OpenOptions extends BrowserContextOptions {
  /** Local-storage entries written before the first load only. */
  storage?: Record<string, string>;
  /** Script run in the page before its own scripts, on every load. */
  initScript?: string;
  /** Install Playwright's fake clock before the page loads. */
  clock?: boolean;
}

export interface OpenedPage {
  context: BrowserContext;
  page: Page;
  dialogs: { type: string; message: string }[];
}

export async function openPage(browser: Browser, baseUrl: string, options: OpenOptions = {}): Promise<OpenedPage> {
  const { storage, initScript, clock, ...contextOptions } = options;
  const context = await browser.newContext({ locale: 'en-GB', viewport: { width: 1280, height: 800 }, ...contextOptions });
  if (storage) {
    await context.addInitScript((entries: Record<string, string>) => {
      if (sessionStorage.getItem('__seeded')) return;
      sessionStorage.setItem('__seeded', '1');
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, storage);
  }
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const dialogs: { type: string; message: string }[] = [];
  page.on('pageerror', (error) => console.error('page error:', error.message));
  if (clock) await page.clock.install();
  await page.goto(baseUrl + '/');
  return { context, page, dialogs };
}

/** Records every alert or confirm and answers it (confirm: OK when `accept`). */
export function answerDialogs(opened: OpenedPage, accept: () => boolean = () => true): void {
  opened.page.on('dialog', (dialog) => {
    opened.dialogs.push({ type: dialog.type(), message: dialog.message() });
    void (accept() ? dialog.accept() : dialog.dismiss());
  });
}

export const whenStarted = (page: Page): Promise<unknown> =>
  page.waitForFunction(() => window.__vandrel !== undefined && document.querySelector('.lang-toggle') !== null);

/** Clicks a menu entry the way a user does: hover the menu, then click the entry. */
export async function clickMenu(page: Page, menuIndex: number, entry: string): Promise<void> {
  await page.hover(`.menu-bar > .menu-dropdown:nth-of-type(${menuIndex}) > .menu-trigger`);
  await page.click(entry);
}

export function projectWithRegions(...names: string[]): Project {
  const project = createDefaultProject();
  names.forEach((name, index) => {
    project.regions.push({
      id: `r${index + 1}`,
      name,
      materialId: 'solid-brick',
      layerId: project.layers[0].id,
      vertices: [
        { x: index * 100, y: 0 },
        { x: index * 100 + 50, y: 0 },
        { x: index * 100 + 50, y: 50 },
        { x: index * 100, y: 50 },
      ],
    });
  });
  return project;
}

export const autosaveText = (project: Project): string => JSON.stringify(writeProjectFile(project));

export const storedItem = (page: Page, key: string): Promise<string | null> =>
  page.evaluate((k) => localStorage.getItem(k), key);

export const regionNames = (page: Page): Promise<string[]> =>
  page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.name));

/** Adds one region through the editor's recorded update, as a drawing tool would. */
export const addRegion = (page: Page, name: string): Promise<void> =>
  page.evaluate((regionName) => {
    const editor = window.__vandrel!.editor;
    editor.updateProject((draft) => {
      draft.regions.push({
        id: `r${draft.regions.length + 90}`,
        name: regionName,
        materialId: 'solid-brick',
        layerId: draft.layers[0].id,
        vertices: [{ x: 0, y: 0 }, { x: 40, y: 0 }, { x: 40, y: 40 }, { x: 0, y: 40 }],
      });
    });
    editor.notifyChange();
  }, name);
