// Shared set-up of the tools and side-panel browser tests: a page with a seeded project at a
// known view (zoom 2, model origin at the canvas centre, grid snapping off), and the page point
// of a model point for real mouse input.
import type { Page } from 'playwright-core';
import { rect, region } from '../../frontend/model/testing/fixtures';
import type { Point2D, Project, Region } from '../../frontend/model/types';
import type { BrowserSession } from './harness';

export const ZOOM = 2;

export const square = (id: string, name: string, x: number, y: number, size = 100, extra: Partial<Region> = {}): Region =>
  region(id, rect(x, y, size, size), { name, ...extra });

export interface ToolsPage {
  page: Page;
  dialogs: { type: string; message: string }[];
  /** Answers for the next prompts, in order; null dismisses. */
  promptAnswers: (string | null)[];
}

/** A fresh context with the editor up on the default project plus `edit`, in a known view. */
export async function openTools(session: BrowserSession, edit?: (project: Project) => void, lang = 'en'): Promise<ToolsPage> {
  const context = await session.browser.newContext({ locale: 'en-GB', viewport: { width: 1280, height: 800 } });
  await context.addInitScript((code: string) => localStorage.setItem('vandrel_lang', code), lang);
  const page = await context.newPage();
  const opened: ToolsPage = { page, dialogs: [], promptAnswers: [] };
  page.on('pageerror', (error) => console.error('page error:', error.message));
  page.on('dialog', (dialog) => {
    opened.dialogs.push({ type: dialog.type(), message: dialog.message() });
    if (dialog.type() !== 'prompt') return void dialog.accept();
    const answer = opened.promptAnswers.shift();
    return void (answer === null || answer === undefined ? dialog.dismiss() : dialog.accept(answer));
  });
  await page.goto(session.baseUrl + '/');
  await page.waitForFunction(() => window.__vandrel?.editor !== undefined && document.querySelector('.layer-row') !== null);
  const project = await page.evaluate(() => JSON.parse(JSON.stringify(window.__vandrel!.editor.project)) as Project);
  project.grid.snap = false;
  edit?.(project);
  await page.evaluate(
    ([p, zoom]) => {
      const editor = window.__vandrel!.editor;
      editor.replaceProject(p as Project);
      editor.viewport.zoom = zoom as number;
      editor.viewport.offsetX = 0;
      editor.viewport.offsetY = 0;
      editor.notifyChange();
    },
    [project, ZOOM] as const,
  );
  return opened;
}

/** The page point of a model point, plus an offset in pixels. */
export function at(page: Page, x: number, y: number, dx = 0, dy = 0): Promise<{ x: number; y: number }> {
  return page.evaluate(
    ([wx, wy, ox, oy]) => {
      const editor = window.__vandrel!.editor;
      const box = editor.canvas.getBoundingClientRect();
      const s = editor.viewport.worldToScreen(wx, wy);
      return { x: box.left + s.x + ox, y: box.top + s.y + oy };
    },
    [x, y, dx, dy],
  );
}

export async function click(page: Page, point: { x: number; y: number }, modifiers: ('Shift')[] = []): Promise<void> {
  for (const key of modifiers) await page.keyboard.down(key);
  await page.mouse.click(point.x, point.y);
  for (const key of modifiers) await page.keyboard.up(key);
}

export async function drag(page: Page, from: { x: number; y: number }, to: { x: number; y: number }, steps = 10): Promise<void> {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps });
  await page.mouse.up();
}

export const project = (page: Page): Promise<Project> =>
  page.evaluate(() => JSON.parse(JSON.stringify(window.__vandrel!.editor.project)) as Project);

export const selectedIds = (page: Page): Promise<string[]> =>
  page.evaluate(() => [...window.__vandrel!.editor.selection.getSelectedRegionIds()]);

export const undoCount = (page: Page): Promise<number> => page.evaluate(() => window.__vandrel!.editor.undoRedo.undoStack.length);

export const regionVertices = async (page: Page, id: string): Promise<Point2D[]> =>
  (await project(page)).regions.find((r) => r.id === id)!.vertices;

export async function switchTab(page: Page, tab: string): Promise<void> {
  await page.click(`.tab-bar .tab[data-tab="${tab}"]`);
}

/** A name that would run script if it ever became mark-up. */
export const HOSTILE_NAME = '<img src=x onerror="window.__injected=1">';
