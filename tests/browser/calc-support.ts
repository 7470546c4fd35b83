// Shared set-up of the calculation panels' browser tests: a two-layer wall
// with the CEN presets on its faces, its closed-form figures, and small page
// helpers that go through the built page's own controls.
import type { Page } from 'playwright-core';
import { createBCFromPreset, findBoundaryPreset } from '../../frontend/model/boundary';
import { createDefaultProject } from '../../frontend/model/defaults';
import { rect, region } from '../../frontend/model/testing/fixtures';
import type { Material, Project, Region } from '../../frontend/model/types';
import { clickMenu } from './shell-support';

export const WALL_WIDTH_MM = 200;
export const LAYERS = [
  { id: 'wall-concrete', name: 'Test Concrete', conductivity: 1.0, thickness: 100, category: 'solid' },
  { id: 'wall-insulation', name: 'Test Insulation', conductivity: 0.04, thickness: 50, category: 'insulation' },
] as const;

const CEN_INTERIOR = findBoundaryPreset('CEN Interior')!;
const CEN_EXTERIOR = findBoundaryPreset('CEN Exterior')!;
export const HI = CEN_INTERIOR.filmCoefficient;
export const HE = CEN_EXTERIOR.filmCoefficient;

/** U = 1/(1/hi + Σd/λ + 1/he), W/(m²·K). */
export const WALL_U = 1 / (1 / HI + LAYERS.reduce((sum, l) => sum + l.thickness / 1000 / l.conductivity, 0) + 1 / HE);
/** fRsi = 1 − U/hi. */
export const WALL_FRSI = 1 - WALL_U / HI;

export function rectangle(id: string, materialId: string, x0: number, y0: number, x1: number, y1: number, layerId: string): Region {
  return region(id, rect(x0, y0, x1 - x0, y1 - y0), { materialId, layerId });
}

/** Concrete from y = 0 to 100, insulation above to 150; interior on the bottom face, exterior on the top. */
export function wallProject(): Project {
  const base = createDefaultProject();
  const layerId = base.layers[0].id;
  const materials: Material[] = LAYERS.map((l) => ({
    id: l.id,
    name: l.name,
    conductivity: l.conductivity,
    emissivity: 0.9,
    category: l.category,
    color: '#999999',
  }));
  const regions = [
    rectangle('wall-a', LAYERS[0].id, 0, 0, WALL_WIDTH_MM, 100, layerId),
    rectangle('wall-b', LAYERS[1].id, 0, 100, WALL_WIDTH_MM, 150, layerId),
  ];
  const interior = { ...createBCFromPreset(CEN_INTERIOR), id: 'bc-int', edges: [{ regionId: 'wall-a', edgeIndex: 0 }] };
  const exterior = { ...createBCFromPreset(CEN_EXTERIOR), id: 'bc-ext', edges: [{ regionId: 'wall-b', edgeIndex: 2 }] };
  return { ...base, materials: [...base.materials, ...materials], regions, boundaryConditions: [interior, exterior] };
}

/** The project replaces the page's one, as Open would, and the panels refresh. */
export async function loadProject(page: Page, project: Project): Promise<void> {
  await page.evaluate((p) => {
    const editor = window.__vandrel!.editor;
    editor.replaceProject(p);
    editor.notifyChange();
  }, project);
}

export const whenPanelsUp = (page: Page): Promise<unknown> =>
  page.waitForFunction(() => window.__vandrel !== undefined && document.querySelector('.calc-run-btn') !== null);

export const openTab = (page: Page, tab: string): Promise<void> => page.click(`.tab-bar .tab[data-tab="${tab}"]`);

export const statusText = (page: Page): Promise<string> => page.locator('#status-message').innerText();

/** Waits until the shared status line starts with one of the texts a run ends with. */
export async function waitForFinalStatus(page: Page, timeout = 60_000): Promise<string> {
  await page.waitForFunction(
    () => {
      const text = document.getElementById('status-message')?.textContent ?? '';
      return text.startsWith('✓') || (text.startsWith('⚠') && !text.includes('falling back'));
    },
    undefined,
    { timeout },
  );
  return statusText(page);
}

/** Runs a calculation with the given solver through the Calculate tab; answers with the final status. */
export async function calculateWith(page: Page, solver: string): Promise<string> {
  await openTab(page, 'calculate');
  await page.selectOption('.calc-input-solver', solver);
  await page.evaluate(() => {
    document.getElementById('status-message')!.textContent = '';
  });
  await page.click('.calc-run-btn');
  return waitForFinalStatus(page);
}

/** The Results panel's read-only rows as label → value. */
export async function resultRows(page: Page): Promise<Record<string, string>> {
  return page.evaluate(() => {
    const rows: Record<string, string> = {};
    for (const row of document.querySelectorAll('.results-content > .prop-row')) {
      const label = row.querySelector('.prop-label')?.textContent ?? '';
      const value = row.querySelector('.prop-value')?.textContent;
      if (value !== undefined && value !== null) rows[label] = value;
    }
    return rows;
  });
}

/** The validation dialog from its entry in the Info menu, as a user opens it. */
export async function openValidation(page: Page): Promise<void> {
  await clickMenu(page, 4, '#btn-validation');
  await page.waitForSelector('.dialog-panel--validation');
}

/** Runs the validation with a solver; answers with what the report shows. */
export async function runValidationWith(page: Page, solver: string, timeout = 120_000) {
  await page.selectOption('.validation-solver-select', solver);
  await page.click('.validation-run-btn');
  await page.waitForSelector('#validation-content .validation-status', { timeout });
  return page.evaluate(() => ({
    status: document.querySelector('.validation-status')!.className,
    rows: [...document.querySelectorAll('.validation-table tbody tr')].map((row) => [...row.children].map((cell) => cell.textContent)),
    footer: document.querySelector('.validation-footer')!.textContent!,
    runEnabled: !document.querySelector<HTMLButtonElement>('.validation-run-btn')!.disabled,
  }));
}
