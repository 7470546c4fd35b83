import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { dxfText, square } from '../../dxf/testing/dxf-text';
import { opsEditor } from '../../editor/ops/testing/ops-editor';
import { createDefaultProject } from '../../model/defaults';
import { installBrowserFiles, NO_FILE_SELECTED } from '../../model/file-access';
import type { Project, Region } from '../../model/types';
import { exportThmx } from '../../thmx/export-thmx';
import { stubPageDomParser } from '../../thmx/testing/node-xml';
import { twoRegionProject } from '../../thmx/testing/projects';
import { setLanguage } from '../../ui/i18n';
import { importDxf, importThmx } from './format-menu';
import type { MenuContext } from './registry';

const MODEL = exportThmx(twoRegionProject());
/** A boundary segment that lies on no polygon edge: the reader counts it as skipped. */
const WITH_STRAY_SEGMENT = MODEL.replace(
  '</Boundaries>',
  '<BCPolygon ID="9" BC="CEN Interior" units="mm"><Point index="0" x="500" y="500" /><Point index="1" x="600" y="500" /></BCPolygon></Boundaries>',
);

const current = (): Project => {
  const region: Region = {
    id: 'r1', name: 'Mine', materialId: 'concrete', layerId: 'layer-1',
    vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 0, y: 10 }],
  };
  return { ...createDefaultProject(), regions: [region] };
};

let alerts: string[];
beforeEach(() => {
  alerts = [];
  vi.stubGlobal('alert', (text: string) => alerts.push(text));
  vi.spyOn(console, 'error').mockImplementation(() => {});
  // The page's XML parser, as Chromium gives it.
  stubPageDomParser(vi.stubGlobal);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  setLanguage('en');
});

function setup(pick: () => Promise<{ file: string; text: string }>) {
  installBrowserFiles({ pickFile: pick, download: vi.fn() });
  const ops = opsEditor(current());
  const statusEl = { textContent: 'Regions: 1', style: { color: '' } } as unknown as HTMLElement;
  const context: MenuContext = { editor: ops.editor, statusEl, switchTab: vi.fn(), sheetEditor: null };
  return { ...ops, statusEl, context };
}

const picked = (file: string, text: string) => async () => ({ file, text });

describe('refused imports', () => {
  test.each([
    ['truncated XML', importThmx, picked('a.thmx', MODEL.slice(0, 400)), /^Not a THERM XML file: the text is not well-formed XML/],
    ['a root other than THERM-XML', importThmx, picked('a.thmx', '<?xml version="1.0"?><project><Polygon/></project>'), /^Not a THERM XML file: the root element is <project>, not <THERM-XML>$/],
    ['a model without a region', importThmx, picked('a.thmx', '<THERM-XML><Units>SI</Units></THERM-XML>'), /^The THERM XML file holds no polygon that could be read$/],
    ['an empty DXF', importDxf, picked('a.dxf', '\n'), /^Not a readable DXF file: the file is empty$/],
    ['text that holds no DXF section', importDxf, picked('a.dxf', 'hello\nworld\n'), /^Not a readable DXF file: /],
  ])('%s: the reader\'s message is alerted, nothing changes and no autosave is scheduled', async (_name, action, pick, message) => {
    const { editor, statusEl, context, notifications } = setup(pick);
    const before = editor.project;
    const view = { ...editor.viewport };
    await action(context);
    expect(alerts).toHaveLength(1);
    expect(alerts[0]).toMatch(message);
    expect(editor.project).toBe(before);
    expect(notifications()).toBe(0);
    expect(statusEl.textContent).toBe('Regions: 1');
    expect({ ...editor.viewport }).toEqual(view);
  });

  test.each([
    ['Import THMX', importThmx],
    ['Import DXF', importDxf],
  ])('%s with the picker cancelled is silent', async (_name, action) => {
    const { editor, context, statusEl } = setup(() => Promise.reject(new Error(NO_FILE_SELECTED)));
    const before = editor.project;
    await action(context);
    expect([alerts, editor.project === before, statusEl.textContent]).toEqual([[], true, 'Regions: 1']);
  });
});

describe('what the readers skipped reaches the status line', () => {
  test('Import THMX: after the region count, in the current language; the view is fitted to the model', async () => {
    const { editor, statusEl, context } = setup(picked('sill.thmx', WITH_STRAY_SEGMENT));
    editor.onChange(() => (statusEl.textContent = `Regions: ${editor.project.regions.length}`));
    await importThmx(context);
    expect(alerts).toEqual([]);
    expect(statusEl.textContent).toBe('Regions: 2 — skipped: 1 × boundary segment');
    expect(editor.project.regions).toHaveLength(2);
    // The 84.5 × 40.33 mm model fills the 800 × 600 canvas's width (less the margin), centred.
    expect([editor.viewport.offsetX, editor.viewport.offsetY]).toEqual([42.25, 40.33 / 2]);
    expect(editor.viewport.zoom).toBeGreaterThan(5);

    setLanguage('pl');
    await importThmx(context);
    expect(statusEl.textContent).toBe('Regions: 2 — pominięto: 1 × odcinek brzegu');
  });

  test('Import THMX of a model read completely adds nothing to the replacement\'s message', async () => {
    const { statusEl, context } = setup(picked('sill.thmx', MODEL));
    await importThmx(context);
    expect(statusEl.textContent).toBe('Regions: 1');
  });

  test('Import DXF: skipped entity types after the counts; a drawing of nothing usable adds nothing', async () => {
    const spline = [[0, 'SPLINE'], [10, 0], [20, 0]] as const;
    const insert = [[0, 'INSERT'], [2, 'B'], [10, 0], [20, 0]] as const;
    const { editor, statusEl, context } = setup(picked('plan.dxf', dxfText(spline, square(), spline, insert)));
    await importDxf(context);
    expect(statusEl.textContent).toBe('Imported 1 regions, 0 lines from DXF — skipped: 2 × SPLINE, 1 × INSERT');
    expect(editor.project.regions).toHaveLength(2);

    installBrowserFiles({ pickFile: picked('spline.dxf', dxfText(spline)), download: vi.fn() });
    const before = editor.project;
    await importDxf(context);
    expect(statusEl.textContent).toBe('Imported 0 regions, 0 lines from DXF — skipped: 1 × SPLINE');
    expect(editor.project).toBe(before);
    expect(alerts).toEqual([]);
  });
});
