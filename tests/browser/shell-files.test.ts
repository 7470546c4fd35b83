// Opening, saving, autosave and the recovery offer in real Chromium, through
// the menus and the browser's own file chooser and downloads.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { dxfText, square } from '../../frontend/dxf/testing/dxf-text';
import { readProjectFile } from '../../frontend/model/project-file-reader';
import { formatProjectFile, writeProjectFile } from '../../frontend/model/project-file-writer';
import type { Project } from '../../frontend/model/types';
import { launchProfile, startBrowser, type BrowserSession } from './harness';
import {
  addRegion,
  answerDialogs,
  autosaveText,
  clickMenu,
  openPage,
  projectWithRegions,
  regionNames,
  storedItem,
  whenStarted,
  type OpenOptions,
} from './shell-support';
import { at, click, switchTab } from './tools-support';

const AUTOSAVE = 'vandrel_autosave';
/** One generous deadline for every condition the tests wait for: a busy machine is slow, not wrong. */
const WAIT = { timeout: 60_000 };

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

const open = async (options: OpenOptions = {}, accept: () => boolean = () => true) => {
  const opened = await openPage(session.browser, session.baseUrl, options);
  answerDialogs(opened, accept);
  await whenStarted(opened.page);
  return opened;
};

/** Chromium keeps about 5.2 million characters of local storage for a page. */
const CHROMIUM_STORE_CHARS = 5_300_000;

/** Forty rings of 5 000 vertices side by side: over 6 million characters as an autosave. */
function largeProject(): Project {
  const project = projectWithRegions(...Array.from({ length: 40 }, (_, k) => `Ring ${k + 1}`));
  project.regions.forEach((region, k) => {
    region.vertices = Array.from({ length: 5_000 }, (_, j) => {
      const angle = (2 * Math.PI * j) / 5_000;
      return { x: 1000.123456 * k + 400.123456 * Math.cos(angle), y: 400.123456 * Math.sin(angle) };
    });
  });
  return project;
}

const storedRegionNames = async (page: Page): Promise<string[] | null> => {
  const text = await storedItem(page, AUTOSAVE);
  return text === null ? null : (JSON.parse(text) as { regions: { name: string }[] }).regions.map((r) => r.name);
};

describe('open and autosave', () => {
  test('Open through the file chooser replaces the project and autosaves 500 ms later, not 499', async () => {
    const { page, context } = await open({ clock: true });
    // From here on the page's time moves only when the test moves it.
    await page.clock.pauseAt(Date.now() + 1000);
    const file = formatProjectFile(writeProjectFile(projectWithRegions('Brick', 'Overlap')));
    const chooser = page.waitForEvent('filechooser');
    await clickMenu(page, 1, '#btn-load');
    await (await chooser).setFiles({ name: 'wall.vandra.json', mimeType: 'application/json', buffer: Buffer.from(file) });
    await expect.poll(() => regionNames(page), WAIT).toEqual(['Brick', 'Overlap']);
    expect(await page.textContent('#status-message')).toBe('Regions: 2');
    await page.clock.runFor(499);
    expect(await storedItem(page, AUTOSAVE)).toBeNull();
    await page.clock.runFor(1);
    expect(await storedRegionNames(page)).toEqual(['Brick', 'Overlap']);
    // The replacement left nothing to undo.
    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect(await regionNames(page)).toEqual(['Brick', 'Overlap']);
    await context.close();
  });

  test('Open of a file with overlapping regions warns in orange; a broken file changes nothing', async () => {
    const { page, context } = await open({ colorScheme: 'dark' });
    const overlapping = projectWithRegions('A', 'B');
    overlapping.regions[1].vertices = overlapping.regions[0].vertices.map((v) => ({ x: v.x + 10, y: v.y }));
    for (const [text, names] of [
      [formatProjectFile(writeProjectFile(overlapping)), ['A', 'B']],
      ['{"regions": [', ['A', 'B']],
    ] as const) {
      const chooser = page.waitForEvent('filechooser');
      await clickMenu(page, 1, '#btn-load');
      await (await chooser).setFiles({ name: 'x.json', mimeType: 'application/json', buffer: Buffer.from(text) });
      await expect.poll(() => regionNames(page), WAIT).toEqual(names);
    }
    expect(await page.textContent('#status-message')).toBe('⚠ 1 overlapping region pair(s)');
    expect(await page.$eval('#status-message', (el) => getComputedStyle(el).color)).toBe('rgb(255, 170, 0)');
    expect(await page.textContent('#status-overlap')).toBe('⚠ 1 overlapping region');
    // The next message is drawn in the status bar's own colour again.
    await clickMenu(page, 1, '#btn-new');
    await expect.poll(() => page.textContent('#status-message'), WAIT).toBe('New project');
    expect(await page.$eval('#status-message', (el) => getComputedStyle(el).color)).toBe(
      await page.$eval('.status-bar', (el) => getComputedStyle(el).color),
    );
    expect(await page.isVisible('#status-overlap')).toBe(false);
    await context.close();
  });

  test('a project too large for the store leaves no entry of the project before it to be offered', async () => {
    const { page, context } = await open();
    const openFile = async (project: Project) => {
      const chooser = page.waitForEvent('filechooser');
      await clickMenu(page, 1, '#btn-load');
      const buffer = Buffer.from(JSON.stringify(writeProjectFile(project)));
      await (await chooser).setFiles({ name: 'model.vandra.json', mimeType: 'application/json', buffer });
    };
    await openFile(projectWithRegions('Small'));
    await expect.poll(() => storedRegionNames(page), WAIT).toEqual(['Small']);

    const large = largeProject();
    expect(JSON.stringify(writeProjectFile(large)).length).toBeGreaterThan(CHROMIUM_STORE_CHARS);
    await openFile(large);
    await expect.poll(() => regionNames(page), WAIT).toHaveLength(large.regions.length);
    await expect.poll(() => storedItem(page, AUTOSAVE), WAIT).toBeNull();

    // The unload autosave fails as well; the next start has nothing to offer.
    await page.reload();
    await whenStarted(page);
    expect(await page.locator('.recovery-banner').count()).toBe(0);
    expect(await storedItem(page, AUTOSAVE)).toBeNull();
    await context.close();
  });

  test('the unload autosave holds a change its timer has not written yet', async () => {
    const { page, context } = await open({ clock: true });
    // The change's autosave timer never fires: only the unload can write the entry.
    await page.clock.pauseAt(Date.now() + 1000);
    await clickMenu(page, 3, '#btn-view-settings');
    await page.click('.vs-cell input[data-tab="geometry"][data-flag="regionLabels"]');
    expect(await storedItem(page, AUTOSAVE)).toBeNull();
    await page.reload();
    await whenStarted(page);
    const stored = JSON.parse((await storedItem(page, AUTOSAVE))!);
    expect(stored.viewSettings.geometry.regionLabels).toBe(true);
    expect(await page.locator('.recovery-banner').count()).toBe(1);
    await context.close();
  });
});

describe('save and new', () => {
  test('Save downloads "model.vandra.json" and clears the autosave', async () => {
    const { page, context } = await open({ storage: { [AUTOSAVE]: autosaveText(projectWithRegions('Old')) } });
    await page.click('.recovery-dismiss');
    await addRegion(page, 'Wall');
    await expect.poll(() => storedRegionNames(page), WAIT).toEqual(['Wall']);
    const download = page.waitForEvent('download');
    await clickMenu(page, 1, '#btn-save');
    const saved = await download;
    expect(saved.suggestedFilename()).toBe('model.vandra.json');
    const text = await new Promise<string>((done, fail) => {
      saved.createReadStream().then((stream) => {
        const parts: Buffer[] = [];
        stream.on('data', (part: Buffer) => parts.push(part));
        stream.on('end', () => done(Buffer.concat(parts).toString('utf8')));
        stream.on('error', fail);
      }, fail);
    });
    expect(JSON.parse(text).regions.map((r: { name: string }) => r.name)).toEqual(['Wall']);
    expect(text.split('\n')[1]).toMatch(/^ {2}"version"/);
    expect(await storedItem(page, AUTOSAVE)).toBeNull();
    await context.close();
  });

  test('New asks first when there are regions; a dismissed confirmation keeps the project', async () => {
    let answer = false;
    const opened = await open({}, () => answer);
    const { page, context, dialogs } = opened;
    await addRegion(page, 'Keep me');
    await clickMenu(page, 1, '#btn-new');
    await expect.poll(() => dialogs.length, WAIT).toBe(1);
    expect(dialogs[0]).toEqual({ type: 'confirm', message: 'Discard current project?' });
    expect(await regionNames(page)).toEqual(['Keep me']);

    answer = true;
    await clickMenu(page, 1, '#btn-new');
    await expect.poll(() => regionNames(page), WAIT).toEqual([]);
    expect(await page.textContent('#status-message')).toBe('New project');
    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect(await regionNames(page)).toEqual([]);

    // An empty project is replaced without a question.
    await clickMenu(page, 1, '#btn-new');
    expect(dialogs).toHaveLength(2);
    await context.close();
  });

  test('every entry has its action and is enabled', async () => {
    const { page, context } = await open();
    const states = await page.evaluate(() =>
      Object.fromEntries(['btn-new', 'btn-load', 'btn-save', 'btn-save-as', 'btn-view-settings', 'btn-shortcuts', 'btn-import-dwg'].map((id) => [id, (document.getElementById(id) as HTMLButtonElement).disabled])),
    );
    expect(states).toEqual({
      'btn-new': false, 'btn-load': false, 'btn-save': false, 'btn-save-as': false,
      'btn-view-settings': false, 'btn-shortcuts': false, 'btn-import-dwg': false,
    });
    await context.close();
  });
});

describe('recovery offer', () => {
  const offered = () => ({ storage: { [AUTOSAVE]: autosaveText(projectWithRegions('Offered')) } });

  test('Restore replaces the project without history and says "Restored from autosave"', async () => {
    const { page, context } = await open({ ...offered(), clock: true });
    expect(await page.textContent('.recovery-banner')).toBe('🔄 Unsaved session found — RestoreDismiss');
    // The restore's change notification schedules an autosave; the page's time stands still until
    // the checks of what Restore itself left are done.
    await page.clock.pauseAt(Date.now() + 1000);
    await page.click('.recovery-restore');
    expect(await regionNames(page)).toEqual(['Offered']);
    expect(await page.textContent('#status-message')).toBe('Restored from autosave');
    expect(await page.locator('.recovery-banner').count()).toBe(0);
    expect(await storedItem(page, AUTOSAVE)).toBeNull();
    // Then the autosave writes the restored project, now the one being worked on.
    await page.clock.runFor(500);
    expect(await storedRegionNames(page)).toEqual(['Offered']);
    await page.evaluate(() => window.__vandrel!.editor.undo());
    expect(await regionNames(page)).toEqual(['Offered']);
    // A new region's id does not collide with the restored one.
    await page.evaluate(() => window.__vandrel!.editor.addRegion([{ x: 0, y: 0 }, { x: 5, y: 0 }, { x: 5, y: 5 }]));
    const ids = await page.evaluate(() => window.__vandrel!.editor.project.regions.map((r) => r.id));
    expect(new Set(ids).size).toBe(2);
    await context.close();
  });

  test('Dismiss clears the entry and keeps the project', async () => {
    const { page, context } = await open({ ...offered(), locale: 'pl-PL' });
    expect(await page.textContent('.recovery-dismiss')).toBe('Odrzuć');
    await page.click('.recovery-dismiss');
    expect(await regionNames(page)).toEqual([]);
    expect(await storedItem(page, AUTOSAVE)).toBeNull();
    expect(await page.locator('.recovery-banner').count()).toBe(0);
    await context.close();
  });

  test.each([
    ['text that is not JSON', '{"version": "1.0",'],
    ['a JSON list', '[{"regions": []}]'],
  ])('no banner for %s', async (_case, entry) => {
    const { page, context } = await open({ storage: { [AUTOSAVE]: entry } });
    expect(await page.locator('.recovery-banner').count()).toBe(0);
    await context.close();
  });

  test('the banner appears also for the empty default project', async () => {
    const { page, context } = await open({ storage: { [AUTOSAVE]: autosaveText(projectWithRegions()) } });
    expect(await page.locator('.recovery-banner').count()).toBe(1);
    await context.close();
  });

  test('Restore after the project has changed asks first; Cancel keeps the current project', async () => {
    let answer = false;
    const opened = await open(offered(), () => answer);
    const { page, context, dialogs } = opened;
    await addRegion(page, 'Mine');
    await page.click('.recovery-restore');
    await expect.poll(() => dialogs.length, WAIT).toBe(1);
    expect(dialogs[0]).toEqual({ type: 'confirm', message: 'Discard current project?' });
    expect(await regionNames(page)).toEqual(['Mine']);
    expect(await page.locator('.recovery-banner').count()).toBe(1);
    answer = true;
    await page.click('.recovery-restore');
    await expect.poll(() => regionNames(page), WAIT).toEqual(['Offered']);
    await context.close();
  });

  test('an unanswered offer survives a reload while the project is unchanged', async () => {
    const { page, context } = await open(offered());
    await page.reload();
    await whenStarted(page);
    expect(await page.locator('.recovery-banner').count()).toBe(1);
    expect(await storedRegionNames(page)).toEqual(['Offered']);
    await page.click('.recovery-restore');
    expect(await regionNames(page)).toEqual(['Offered']);
    await context.close();
  });
});

describe('after a crash', () => {
  const FILE = 1;

  /** Types into a field as a person does: click, select what is there, type. */
  async function typeInto(page: Page, selector: string, text: string, leaveWith: 'Enter' | 'Tab'): Promise<void> {
    await page.click(selector);
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type(text);
    await page.keyboard.press(leaveWith);
  }

  const storedProject = async (page: Page): Promise<Project | null> => {
    const text = await storedItem(page, AUTOSAVE);
    return text === null ? null : readProjectFile(JSON.parse(text));
  };

  // Each edit refreshes no other panel and sends no change notification; on the example
  // "1. Insulated Wall Section" (three regions, no ψ component, one sheet).
  const edits: { name: string; make: (page: Page) => Promise<unknown>; holds: (project: Project) => boolean }[] = [
    {
      name: 'a typed min angle',
      make: async (page) => {
        await switchTab(page, 'mesh');
        await typeInto(page, '.mesh-input-angle', '25', 'Enter');
      },
      holds: (p) => p.meshSettings.minAngle === 25,
    },
    {
      name: 'an added ψ component',
      make: async (page) => {
        await switchTab(page, 'calculate');
        await page.click('.psi-add-btn');
      },
      holds: (p) => p.psiComponents.length === 1,
    },
    {
      name: 'an edited ψ value',
      make: (page) => typeInto(page, '.psi-component .calc-input-u >> nth=0', '0.25', 'Tab'),
      holds: (p) => p.psiComponents[0]?.uValue === 0.25,
    },
    {
      name: 'a boundary condition assigned by clicking an edge',
      make: async (page) => {
        await switchTab(page, 'boundary');
        await page.locator('.bc-preset-select').selectOption({ label: 'CEN Interior' });
        // Just below the bottom edge of the first wall layer.
        await click(page, await at(page, 100, 0, 0, 3));
      },
      holds: (p) =>
        p.boundaryConditions.some((c) => c.name === 'CEN Interior' && c.edges.some((e) => e.regionId === 'r1' && e.edgeIndex === 0)),
    },
    {
      name: 'a sheet added',
      make: async (page) => {
        await switchTab(page, 'sheets');
        await page.click('#btn-add-sheet');
      },
      holds: (p) => p.sheets.length === 2,
    },
    {
      name: 'a DXF import',
      make: async (page) => {
        const chooser = page.waitForEvent('filechooser');
        await clickMenu(page, FILE, '#btn-import-dxf');
        const drawing = dxfText(square(40, 400), square(40, 500));
        await (await chooser).setFiles({ name: 'two.dxf', mimeType: 'application/octet-stream', buffer: Buffer.from(drawing) });
      },
      holds: (p) => p.regions.length === 5,
    },
  ];

  let profile: string;
  beforeAll(async () => {
    profile = await mkdtemp(join(tmpdir(), 'vandrel-profile-'));
  });
  afterAll(async () => rm(profile, { recursive: true, force: true }));

  const startOnProfile = async (): Promise<{ context: BrowserContext; page: Page }> => {
    const context = await launchProfile(profile, { locale: 'en-GB', viewport: { width: 1280, height: 800 } });
    const page = context.pages()[0] ?? (await context.newPage());
    page.on('pageerror', (error) => console.error('page error:', error.message));
    page.on('dialog', (dialog) => void dialog.accept());
    await page.goto(session.baseUrl + '/');
    await whenStarted(page);
    return { context, page };
  };

  test('edits that notify nobody reach the entry on their own; Restore brings them all back', async () => {
    const first = await startOnProfile();
    const { page } = first;
    await page.hover('.menu-bar > .menu-dropdown:nth-of-type(1) > .menu-trigger');
    await page.hover('#btn-examples-menu');
    await page.click('.example-file-btn:text-is("1. Insulated Wall Section")');
    await expect.poll(() => storedProject(page), WAIT).toMatchObject({ regions: { length: 3 } });

    for (const edit of edits) {
      await edit.make(page);
      const made = { ...WAIT, message: `${edit.name}: made` };
      await expect.poll(async () => edit.holds(await page.evaluate(() => window.__vandrel!.editor.project)), made).toBe(true);
      await expect.poll(async () => edit.holds((await storedProject(page))!), { ...WAIT, message: `${edit.name}: stored` }).toBe(true);
    }

    // The renderer dies: no unload handler runs, only what the autosave wrote survives.
    const crashed = page.waitForEvent('crash');
    const cdp = await first.context.newCDPSession(page);
    void cdp.send('Page.crash').catch(() => {});
    await crashed;
    await first.context.close();

    const second = await startOnProfile();
    await second.page.click('.recovery-restore');
    await expect.poll(() => second.page.locator('.recovery-banner').count(), WAIT).toBe(0);
    const restored = await second.page.evaluate(() => window.__vandrel!.editor.project);
    for (const edit of edits) expect(edit.holds(restored), edit.name).toBe(true);
    await second.context.close();
  });
});
