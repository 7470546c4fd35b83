import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { dxfText, lwpolyline } from '../../dxf/testing/dxf-text';
import { mutations } from '../../dxf/testing/seeded-mutations';
import { opsEditor } from '../../editor/ops/testing/ops-editor';
import { createDefaultProject } from '../../model/defaults';
import { installBrowserFiles, NO_FILE_SELECTED } from '../../model/file-access';
import { formatProjectFile, writeProjectFile } from '../../model/project-file-writer';
import type { Project, Region } from '../../model/types';
import { exportThmx } from '../../thmx/export-thmx';
import { stubPageDomParser } from '../../thmx/testing/node-xml';
import { twoRegionProject } from '../../thmx/testing/projects';
import { importAsGroup } from './group-import-menu';
import type { MenuContext } from './registry';

const rect = (id: string, x0: number, x1: number): Region => ({
  id,
  name: id,
  materialId: 'concrete',
  layerId: 'layer-1',
  vertices: [
    { x: x0, y: 0 },
    { x: x1, y: 0 },
    { x: x1, y: 40 },
    { x: x0, y: 40 },
  ],
});

function projectFile(): string {
  const p = createDefaultProject();
  p.regions = [rect('r1', 10, 60), rect('r2', 60, 90)];
  p.boundaryConditions = [
    { id: 'bc1', name: 'Out', type: 'convective', temperature: 0, filmCoefficient: 25, emissivity: 0.9, tag: 'exterior', edges: [{ regionId: 'r1', edgeIndex: 3 }] },
    { id: 'bc2', name: 'Gone', type: 'convective', temperature: 20, filmCoefficient: 7.7, emissivity: 0.9, tag: 'interior', edges: [{ regionId: 'r9', edgeIndex: 1 }] },
  ];
  return formatProjectFile(writeProjectFile(p));
}

const DXF = dxfText(lwpolyline([[5, 0], [25, 0], [25, 20], [5, 20]], true), lwpolyline([[0, 0], [100, 100]], false));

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
});

function setup(current: Project, pick: () => Promise<{ file: string; text: string }>) {
  installBrowserFiles({ pickFile: pick, download: vi.fn() });
  const ops = opsEditor(current);
  const statusEl = { textContent: 'Regions: 1', style: { color: '' } } as unknown as HTMLElement;
  const context: MenuContext = { editor: ops.editor, statusEl, switchTab: vi.fn(), sheetEditor: null };
  return { ...ops, statusEl, context };
}

const withRegionAt400 = (): Project => ({ ...createDefaultProject(), regions: [rect('r1', 300, 400)] });

describe('Import as Group', () => {
  test.each([
    ['sill.vandra.json', projectFile, 'Imported 2 regions, 1 BCs as group', 'sill', 1],
    ['head_CMA.thmx', () => exportThmx(twoRegionProject()), 'Imported 2 regions, ', 'head_CMA', null],
    ['plan.DXF', () => DXF, 'Imported 1 regions as group from DXF', 'plan', 0],
  ])('%s lands 50 mm right of x = 400, as one group', async (file, text, message, name, bcs) => {
    const { editor, statusEl, context, notifications } = setup(withRegionAt400(), async () => ({ file, text: text() }));
    await importAsGroup(context);
    expect(alerts).toEqual([]);
    expect(statusEl.textContent.startsWith(message)).toBe(true);
    const added = editor.project.regions.slice(1);
    expect(Math.min(...added.flatMap((r) => r.vertices.map((v) => v.x)))).toBe(450);
    const [group] = editor.project.groups;
    expect(group.name).toBe(name);
    expect(group.regionIds).toEqual(added.map((r) => r.id));
    if (bcs !== null) expect(group.bcIds).toHaveLength(bcs);
    expect(group.sourceFile).toBe(file);
    expect(notifications()).toBe(1);
    // Two recorded changes: the group record, then the contents.
    editor.undo();
    expect(editor.project.groups).toEqual([]);
    expect(editor.project.regions).toHaveLength(1 + added.length);
    editor.undo();
    expect(editor.project.regions).toHaveLength(1);
  });

  test('y stays and an empty project takes the group at x = 0', async () => {
    const { editor, context } = setup(createDefaultProject(), async () => ({ file: 'a.json', text: projectFile() }));
    await importAsGroup(context);
    const ys = editor.project.regions.flatMap((r) => r.vertices.map((v) => v.y));
    expect([Math.min(...editor.project.regions.flatMap((r) => r.vertices.map((v) => v.x))), Math.min(...ys), Math.max(...ys)]).toEqual([0, 0, 40]);
  });

  test.each([
    [NO_FILE_SELECTED, []],
    ['Import cancelled', []],
    ['disk on fire', ['Import failed: disk on fire']],
  ])('a picker failing with "%s" changes nothing', async (reason, expected) => {
    const { editor, statusEl, context } = setup(withRegionAt400(), () => Promise.reject(new Error(reason)));
    const before = editor.project;
    await importAsGroup(context);
    expect(alerts).toEqual(expected);
    expect(editor.project).toBe(before);
    expect(statusEl.textContent).toBe('Regions: 1');
  });

  test.each([
    ['bad.thmx', '<?xml version="1.0"?><project/>', 'Import failed: Not a THERM XML file: the root element is <project>, not <THERM-XML>'],
    ['bad.xml', '<THERM-XML><Units>', 'Import failed: Not a THERM XML file: the text is not well-formed XML'],
    ['bad.dxf', '', 'Import failed: Not a readable DXF file: the file is empty'],
  ])('the reader\'s refusal of %s reaches the user; nothing is added', async (file, text, message) => {
    const { editor, context } = setup(withRegionAt400(), async () => ({ file, text }));
    const before = editor.project;
    await importAsGroup(context);
    expect(alerts).toHaveLength(1);
    expect(alerts[0].startsWith(message)).toBe(true);
    expect(editor.project).toBe(before);
  });

  test.each([
    ['plan.dxf', () => dxfText([[0, 'SPLINE'], [10, 0], [20, 0]], lwpolyline([[0, 0], [9, 0], [9, 9]], true)), /^Imported 1 regions as group from DXF — skipped: 1 × SPLINE$/],
    [
      'sill.thmx',
      () => exportThmx(twoRegionProject()).replace('</Boundaries>', '<BCPolygon BC="CEN Interior"><Point x="900" y="0" /><Point x="990" y="0" /></BCPolygon></Boundaries>'),
      /^Imported 2 regions, \d+ BCs as group — skipped: 1 × boundary segment$/,
    ],
  ])('what the reader of %s skipped follows the message', async (file, text, message) => {
    const { statusEl, context } = setup(withRegionAt400(), async () => ({ file, text: text() }));
    await importAsGroup(context);
    expect(statusEl.textContent).toMatch(message);
  });

  test('a file without regions adds no group', async () => {
    const { editor, context, statusEl } = setup(withRegionAt400(), async () => ({ file: 'empty.vandra.json', text: formatProjectFile(writeProjectFile(createDefaultProject())) }));
    await importAsGroup(context);
    expect(editor.project.groups).toEqual([]);
    expect(statusEl.textContent).toBe('Imported 0 regions, 0 BCs as group');
  });

  test('seeded damaged files: every import answers with a group or its alert, nothing half-added', async () => {
    const texts = [
      ...mutations(projectFile(), 150, 7).map((text) => ({ file: 'm.vandra.json', text })),
      ...mutations(DXF, 100, 11).map((text) => ({ file: 'm.dxf', text })),
      ...mutations(exportThmx(twoRegionProject()), 100, 13).map((text) => ({ file: 'm.thmx', text })),
    ];
    for (const picked of texts) {
      alerts = [];
      const { editor, statusEl, context } = setup(withRegionAt400(), async () => picked);
      await importAsGroup(context);
      if (alerts.length > 0) {
        expect(alerts).toHaveLength(1);
        expect(alerts[0].startsWith('Import failed: ')).toBe(true);
        expect(editor.project.regions).toHaveLength(1);
        expect(editor.project.groups).toEqual([]);
      } else {
        expect(statusEl.textContent.startsWith('Imported ')).toBe(true);
        const added = editor.project.regions.length - 1;
        expect(editor.project.groups).toHaveLength(added > 0 ? 1 : 0);
        const ids = new Set(editor.project.regions.map((r) => r.id));
        expect(ids.size).toBe(editor.project.regions.length);
        for (const bc of editor.project.boundaryConditions) for (const e of bc.edges) expect(ids.has(e.regionId)).toBe(true);
      }
    }
  });
});
