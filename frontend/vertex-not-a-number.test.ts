// A region with a vertex that is not a number (a file's null), through every place that reads
// region coordinates to show, hit-test, snap to, measure, edit or export them. Arithmetic takes
// null as 0, so each reader would quietly use the point (0, 50): the fixture puts that point well
// away from the rest of the region, where a stand-in shows. A region with no vertex that is a
// number is drawn nowhere, and every reader must answer as if it were not there; one with one or
// two is drawn nowhere either, and what selects must answer so.
import { produce } from 'immer';
import { afterEach, describe, expect, test } from 'vitest';
import { exportDxf } from './dxf/export-dxf';
import { renderDimensions } from './editor/renderers/dimensions';
import { GeometryRenderer } from './editor/renderers/geometry-renderer';
import { renderGroups } from './editor/renderers/overlays';
import { moveRegionRecipe } from './editor/ops/region-recipes';
import { pastedRegions } from './editor/region-clipboard';
import { SnapEngine } from './editor/snap-engine';
import { boxOf, edgeAt, edgesInBox, insideBox, regionsAt, touchesBox, vertexAt } from './editor/tools/hit-tests';
import { renderSelectOverlay } from './editor/tools/select-overlay';
import { Viewport } from './editor/viewport';
import { estimateText } from './mesh/panel-scale';
import { createDefaultTabViewSettings } from './model/defaults';
import { polygonArea } from './model/geometry';
import { buildGroupImport } from './model/group-import';
import { condition, edge, projectWith, rect, region } from './model/testing/fixtures';
import type { Point2D, Region, Sheet } from './model/types';
import { fixedTransform, noTheme } from './results/testing/fixtures';
import { RecordingContext } from './results/testing/recording-context';
import { runRegionAction } from './shell/region-actions';
import { snapCandidates } from './sheets/sheet-hit';
import { modelCentroid, newViewport } from './sheets/sheet-layout';
import { exportThmx } from './thmx/export-thmx';
import { setLanguage } from './ui/i18n';

afterEach(() => setLanguage('en'));

const NOT_A_NUMBER = null as unknown as number;

/** The square 100..200 mm with an extra vertex 1 whose x is null; its other vertices are the square's. */
const spiked = (extra: Partial<Region> = {}): Region =>
  region(
    'r1',
    [{ x: 100, y: 100 }, { x: NOT_A_NUMBER, y: 50 }, { x: 200, y: 100 }, { x: 200, y: 200 }, { x: 100, y: 200 }],
    { name: 'Spiked', ...extra },
  );

// Model mm to pixels 1:1 with the model origin at (400, 300): the square lies at x 500..600 px,
// and whatever belongs to it (dimension lines, labels) right of 450; the stand-in is at x 400.
const view = fixedTransform();
const screenOf = (p: Point2D) => view.worldToScreen(p.x, p.y);
const DRAWN_AT: Readonly<Record<string, number>> = { moveTo: 0, lineTo: 0, arc: 0, fillRect: 0, strokeRect: 0, fillText: 1, strokeText: 1 };

/** The drawn points that are not numbers or lie towards the stand-in. */
function strayPoints(rec: RecordingContext): unknown[][] {
  return rec.calls
    .filter((c) => Object.hasOwn(DRAWN_AT, c.op))
    .map((c) => c.args.slice(DRAWN_AT[c.op], DRAWN_AT[c.op] + 2))
    .filter(([x, y]) => !(Number.isFinite(x) && Number.isFinite(y) && (x as number) > 450));
}

function drawn(draw: (rec: RecordingContext) => void): RecordingContext {
  const rec = new RecordingContext();
  draw(rec);
  return rec;
}

const withEdges = () => [condition('bc1', [edge('r1', 0), edge('r1', 2)])];

describe('a region with a vertex that is not a number', () => {
  const readers: { name: string; answer: () => unknown; expected: unknown }[] = [
    { name: 'its area', answer: () => polygonArea(spiked().vertices), expected: Number.NaN },
    { name: 'the mesh panel estimate', answer: () => estimateText([spiked()], 10), expected: '—' },
    {
      name: 'the region under a point: the stand-in spike holds none',
      answer: () => [regionsAt([spiked()], { x: 50, y: 70 }).length, regionsAt([spiked()], { x: 150, y: 150 }).length],
      expected: [0, 1],
    },
    {
      name: 'the vertex handle under the cursor',
      answer: () => [vertexAt([spiked()], screenOf({ x: 0, y: 50 }), view), vertexAt([spiked()], screenOf({ x: 200, y: 100 }), view)?.index],
      expected: [null, 2],
    },
    {
      name: 'the edge under the cursor: none ends at the vertex',
      answer: () => [edgeAt([spiked()], screenOf({ x: 50, y: 75 }), view), edgeAt([spiked()], screenOf({ x: 200, y: 150 }), view)?.edgeIndex],
      expected: [null, 2],
    },
    {
      name: "a Boundary-tab box's edges",
      answer: () => edgesInBox([spiked()], { minX: -10, minY: -10, maxX: 210, maxY: 210 }).map((e) => e.edgeIndex),
      expected: [2, 3, 4],
    },
    {
      name: 'box selection: inside the square, and not touched at the stand-in',
      answer: () => [
        insideBox(spiked(), { minX: 90, minY: 90, maxX: 210, maxY: 210 }),
        touchesBox(spiked(), { minX: -10, minY: 40, maxX: 10, maxY: 60 }),
      ],
      expected: [true, false],
    },
    {
      name: 'snapping: nothing at the stand-in vertex or along its edges, the square still snaps',
      answer: () => {
        const engine = new SnapEngine();
        engine.snapToGrid = false;
        return [{ x: 1, y: 50 }, { x: 50, y: 76 }, { x: 199, y: 101 }].map((p) => engine.snap(p, [spiked()], 1)?.type ?? null);
      },
      expected: [null, null, 'vertex'],
    },
    {
      name: 'zoom to fit',
      answer: () => {
        const viewport = new Viewport();
        viewport.resize(800, 600);
        viewport.zoomToFit([spiked()]);
        return [viewport.offsetX, viewport.offsetY];
      },
      expected: [150, 150],
    },
    {
      name: 'the geometry renderer: fill, outline, vertex marks, label and boundary edges',
      answer: () => {
        const rec = drawn((r) =>
          new GeometryRenderer(noTheme).render(r.ctx, view, [spiked()], [], new Set(['r1']), withEdges(), true, true, [], 'geometry', {
            ...createDefaultTabViewSettings('geometry'),
            regionLabels: true,
          }),
        );
        const label = rec.only('fillText').find((c) => c.args[0] === 'Spiked');
        return { stray: strayPoints(rec), marks: rec.only('fillRect').filter((c) => c.args[2] === 4).length, label: label?.args.slice(1) };
      },
      expected: { stray: [], marks: 4, label: [550, 150] },
    },
    {
      name: "the Boundary tab's unassigned edges",
      answer: () => {
        const rec = drawn((r) => new GeometryRenderer(noTheme).renderUnassignedEdges(r.ctx, view, [spiked()], withEdges()));
        return { stray: strayPoints(rec), lines: rec.only('moveTo').length };
      },
      expected: { stray: [], lines: 2 },
    },
    {
      name: 'the edge dimensions',
      answer: () => {
        const rec = drawn((r) => renderDimensions(r.ctx, view, [spiked()]));
        return { stray: strayPoints(rec), labels: rec.texts() };
      },
      expected: { stray: [], labels: ['100.0 mm', '100.0 mm', '100.0 mm'] },
    },
    {
      name: "the select tool's handles, edge midpoints, hovered edge and merge mark",
      answer: () => {
        const rec = drawn((r) =>
          renderSelectOverlay(
            r.ctx,
            view,
            { box: null, selected: [spiked({ isMerged: true })], hoveredEdge: { regionId: 'r1', index: 0 }, hoveredVertex: null, draggedVertex: null },
            noTheme,
          ),
        );
        const mark = rec.only('fillText').find((c) => c.args[0] === '⊕ merged');
        return { stray: strayPoints(rec), labels: rec.texts(), midpoints: rec.only('arc').length - 4, mark: mark?.args.slice(1) };
      },
      expected: { stray: [], labels: ['0', '2', '3', '4', '⊕ merged'], midpoints: 3, mark: [550, 150] },
    },
    {
      name: "a group's box",
      answer: () => {
        const group = { id: 'g', name: 'G', regionIds: ['r1'], bcIds: [], origin: { x: 0, y: 0 }, sourceFile: '' };
        return drawn((r) => renderGroups(r.ctx, view, [group], [spiked()])).only('strokeRect').map((c) => c.args);
      },
      expected: [[496, 96, 108, 108]],
    },
    {
      name: 'a region drag keeps the null and moves the rest',
      answer: () => produce(projectWith({ regions: [spiked()] }), moveRegionRecipe('r1', 10, 5)).regions[0].vertices,
      expected: [{ x: 110, y: 105 }, { x: null, y: 55 }, { x: 210, y: 105 }, { x: 210, y: 205 }, { x: 110, y: 205 }],
    },
    {
      name: 'a paste keeps the null',
      answer: () => pastedRegions([spiked()], () => 'r9')[0].vertices[1],
      expected: { x: null, y: 70 },
    },
    {
      name: 'Import as Group places by the x that are numbers and keeps the null',
      answer: () => {
        const imported = projectWith({ regions: [region('a', [{ x: 10, y: 0 }, { x: NOT_A_NUMBER, y: 0 }, { x: 20, y: 10 }, { x: 10, y: 10 }])] });
        return buildGroupImport(projectWith({ regions: [spiked()] }), imported, 'in.vandra.json').regions[0].vertices.map((v) => v.x);
      },
      expected: [250, null, 260, 250],
    },
    {
      name: "a sheet's snap points through a viewport",
      answer: () => {
        const sheet = { viewports: [newViewport('vp', { x: 0, y: 0, width: 1000, height: 1000 }, { x: 150, y: 150 })], annotations: [] };
        return snapCandidates(sheet as unknown as Sheet, [spiked()]);
      },
      expected: [{ x: 450, y: 550 }, { x: 550, y: 550 }, { x: 550, y: 450 }, { x: 450, y: 450 }],
    },
    { name: "a new sheet viewport's centre", answer: () => modelCentroid([spiked()]), expected: { x: 150, y: 150 } },
  ];

  test.each(readers)('$name', ({ answer, expected }) => {
    expect(answer()).toEqual(expected);
  });

  const named = 'A vertex of region "Spiked" (r1) is not a number; nothing was exported.';
  const exports = [
    { name: 'THERM XML', language: 'en', regions: () => [region('r0', [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 0, y: 10 }]), spiked()], message: named },
    { name: 'DXF, a region without a name', language: 'en', regions: () => [spiked({ name: undefined })], message: 'A vertex of region r1 is not a number; nothing was exported.' },
    // Not outlined, but its vertices size the labels and its edges carry boundary conditions.
    { name: 'DXF, a two-vertex region', language: 'en', regions: () => [region('r1', spiked().vertices.slice(0, 2), { name: 'Spiked' })], message: named },
    { name: 'THERM XML in Polish', language: 'pl', regions: () => [spiked()], message: 'Wierzchołek regionu „Spiked” (r1) nie jest liczbą; nic nie wyeksportowano.' },
  ] as const;

  // A refusal is a throw: no text comes back to be saved.
  test.each(exports)('$name refuses with the region named', ({ name, language, regions, message }) => {
    setLanguage(language);
    const project = projectWith({ regions: [...regions()], boundaryConditions: [condition('bc1', [edge('r1', 0)])] });
    const write = name.startsWith('DXF') ? () => exportDxf(project, null) : () => exportThmx(project);
    expect(write).toThrow(new Error(message));
  });
});

describe('a region with no vertex that is a number', () => {
  // As a file's [[null, null], …] or [[1e400, 1e400], …] reads: drawn nowhere. Taken as the 0 of
  // arithmetic it would lie at the origin, so the probes below look there too. What selects is in
  // the table of regions without an outline below.
  const blank = (): Region => region('r0', Array.from({ length: 4 }, () => ({ x: NOT_A_NUMBER, y: NOT_A_NUMBER })), { name: 'Blank' });
  const square = (): Region => region('r1', rect(100, 100, 100, 100), { name: 'Square' });
  const ids = (regions: readonly Region[]) => regions.map((r) => r.id);
  const imported = (current: Region[], file: Region[]) =>
    buildGroupImport(projectWith({ regions: current }), projectWith({ regions: file }), 'in.vandra.json');

  const readers: { name: string; answer: (regions: Region[]) => unknown }[] = [
    {
      name: 'snapping at the origin',
      answer: (regions) => {
        const engine = new SnapEngine();
        engine.snapToGrid = false;
        return engine.snap({ x: 1, y: 1 }, regions, 1);
      },
    },
    {
      name: 'zoom to fit',
      answer: (regions) => {
        const viewport = new Viewport();
        viewport.resize(800, 600);
        viewport.zoomToFit(regions);
        return [viewport.zoom, viewport.offsetX, viewport.offsetY];
      },
    },
    {
      name: "a group's box",
      answer: (regions) => {
        const group = { id: 'g', name: 'G', regionIds: ids(regions), bcIds: [], origin: { x: 0, y: 0 }, sourceFile: '' };
        return drawn((r) => renderGroups(r.ctx, view, [group], regions)).only('strokeRect').map((c) => c.args);
      },
    },
    { name: "a new sheet viewport's centre", answer: (regions) => modelCentroid(regions) },
    {
      name: "a sheet's snap points through a viewport at the origin",
      answer: (regions) => {
        const sheet = { viewports: [newViewport('vp', { x: 0, y: 0, width: 1000, height: 1000 }, { x: 0, y: 0 })], annotations: [] };
        return snapCandidates(sheet as unknown as Sheet, regions);
      },
    },
    { name: 'Import as Group into the project: where the file lands', answer: (regions) => imported(regions, [region('in', rect(0, 0))]).regions[0].vertices },
    {
      name: 'Import as Group of the region: where the rest lands, and the group origin',
      answer: (regions) => {
        const { regions: placed, group } = imported([region('here', rect(0, 0, 50, 50))], [...regions, region('in', rect(0, 0))]);
        return { placed: placed.filter((r) => r.name !== 'Blank').map((r) => r.vertices), origin: group?.origin };
      },
    },
  ];

  test.each(readers)('$name: as with the region not there', ({ answer }) => {
    for (const others of [[], [square()]]) expect(answer([blank(), ...others])).toEqual(answer(others));
  });
});

describe('what takes a region, by how many of its vertices are numbers', () => {
  // Drawn nowhere, so no click, box or region operation may take it; with three it is drawn and
  // taken as ever. A fixture has its vertices that are numbers at the first spots of one place, the
  // rest null, and comes first in project order, where a first-hit test would answer with it.
  const SPOTS = {
    inside: [{ x: 130, y: 150 }, { x: 170, y: 150 }, { x: 150, y: 170 }],
    empty: [{ x: 330, y: 50 }, { x: 370, y: 50 }, { x: 350, y: 70 }],
  };
  type Place = keyof typeof SPOTS;
  const square = (): Region => region('r1', rect(100, 100, 100, 100), { name: 'Square' });
  const sparse = (count: number, place: Place): Region =>
    region('h', [...SPOTS[place].slice(0, count), ...Array.from({ length: 4 - count }, () => ({ x: NOT_A_NUMBER, y: NOT_A_NUMBER }))]);

  const ids = (regions: readonly Region[]) => regions.map((r) => r.id);
  const hit = (found: { regionId: string } | null) => (found ? [found.regionId] : []);
  const boxed = (takes: typeof insideBox, from: Point2D, to: Point2D) => (regions: Region[]) => ids(regions.filter((r) => takes(r, boxOf(from, to))));
  const boundaryBox = (from: Point2D, to: Point2D) => (regions: Region[]) => [...new Set(edgesInBox(regions, boxOf(from, to)).map((e) => e.regionId))];
  /** The partner Union picks for the square, none when it alerts instead. */
  const partnerOfSquare = (regions: Region[]): string[] => {
    const partners: string[] = [];
    const take = (_selected: string, partner: string) => {
      partners.push(partner);
      return { done: true } as const;
    };
    const editor = {
      project: projectWith({ regions }),
      getSelectedRegion: () => regions.find((r) => r.id === 'r1') ?? null,
      mergeRegions: take,
      subtractRegions: take,
      splitRegions: take,
      unmergeRegion: () => ({ done: true }) as const,
    };
    runRegionAction(editor, 'union', () => {});
    return partners;
  };

  // The origin is where the nulls would lie as 0; no fixture has a vertex that is a number there.
  const probes: { name: string; at: Place | 'origin'; answer: (regions: Region[]) => string[] }[] = [
    { name: 'a left-to-right box at the origin', at: 'origin', answer: boxed(insideBox, { x: -10, y: -10 }, { x: 10, y: 10 }) },
    { name: 'a right-to-left box at the origin', at: 'origin', answer: boxed(touchesBox, { x: 10, y: 10 }, { x: -10, y: -10 }) },
    { name: 'a left-to-right box over empty canvas', at: 'empty', answer: boxed(insideBox, { x: 300, y: 0 }, { x: 400, y: 100 }) },
    { name: 'a right-to-left box over empty canvas', at: 'empty', answer: boxed(touchesBox, { x: 400, y: 100 }, { x: 300, y: 0 }) },
    { name: 'a left-to-right box around the square', at: 'inside', answer: boxed(insideBox, { x: 90, y: 90 }, { x: 210, y: 210 }) },
    { name: 'a right-to-left box around the square', at: 'inside', answer: boxed(touchesBox, { x: 210, y: 210 }, { x: 90, y: 90 }) },
    { name: 'a Boundary-tab box around the origin and the square', at: 'inside', answer: boundaryBox({ x: -10, y: -10 }, { x: 210, y: 210 }) },
    { name: 'a Boundary-tab box over empty canvas', at: 'empty', answer: boundaryBox({ x: 300, y: 0 }, { x: 400, y: 100 }) },
    { name: 'a click, the Tab cycle and the region chooser at the origin', at: 'origin', answer: (regions) => ids(regionsAt(regions, { x: 0, y: 0 })) },
    { name: 'a click, the Tab cycle and the region chooser in the square', at: 'inside', answer: (regions) => ids(regionsAt(regions, { x: 150, y: 155 })) },
    { name: 'a click, the Tab cycle and the region chooser over empty canvas', at: 'empty', answer: (regions) => ids(regionsAt(regions, { x: 350, y: 55 })) },
    { name: 'the vertex under the cursor at the origin', at: 'origin', answer: (regions) => hit(vertexAt(regions, screenOf({ x: 0, y: 0 }), view)) },
    { name: 'the vertex under the cursor in the square', at: 'inside', answer: (regions) => hit(vertexAt(regions, screenOf(SPOTS.inside[0]), view)) },
    { name: 'the vertex under the cursor over empty canvas', at: 'empty', answer: (regions) => hit(vertexAt(regions, screenOf(SPOTS.empty[0]), view)) },
    { name: 'the edge under the cursor at the origin', at: 'origin', answer: (regions) => hit(edgeAt(regions, screenOf({ x: 0, y: 0 }), view)) },
    { name: 'the edge under the cursor in the square', at: 'inside', answer: (regions) => hit(edgeAt(regions, screenOf({ x: 150, y: 150 }), view)) },
    { name: 'the edge under the cursor over empty canvas', at: 'empty', answer: (regions) => hit(edgeAt(regions, screenOf({ x: 350, y: 50 }), view)) },
    { name: "the square's boolean partner", at: 'inside', answer: partnerOfSquare },
  ];

  const COUNTS = ['no vertex that is a number', 'one vertex that is a number', 'two vertices that are numbers', 'three vertices that are numbers'];
  const fixtures = [
    { name: COUNTS[0], count: 0, place: 'inside' as Place },
    ...[1, 2, 3].flatMap((count) =>
      (['inside', 'empty'] as const).map((place) => ({ name: `${COUNTS[count]}, ${place === 'inside' ? 'in the square' : 'over empty canvas'}`, count, place })),
    ),
  ];

  // A drawn region joins, first, what the probes at its place take; a hidden one changes no answer.
  test.each(fixtures)('$name, beside the square', ({ count, place }) => {
    const answers = (regions: Region[]) => Object.fromEntries(probes.map((p) => [p.name, p.answer(regions)]));
    const expected = Object.fromEntries(
      probes.map((p) => {
        const without = p.answer([square()]);
        return [p.name, count >= 3 && p.at === place ? ['h', ...without] : without];
      }),
    );
    expect(answers([sparse(count, place), square()])).toEqual(expected);
  });

  // A group chosen in its panel can still select one: then it shows no handle, and no condition.
  test.each([1, 2].map((count) => ({ name: COUNTS[count], count })))('selected with $name, it shows no handle, and its edge no condition', ({ count }) => {
    const hidden = sparse(count, 'empty');
    const rec = drawn((r) => {
      const overlay = { box: null, selected: [hidden], hoveredEdge: { regionId: 'h', index: 0 }, hoveredVertex: null, draggedVertex: null };
      renderSelectOverlay(r.ctx, view, overlay, noTheme);
      new GeometryRenderer(noTheme).renderBCEdges(r.ctx, view, [hidden], [condition('bc1', [edge('h', 0)])], true);
    });
    expect(rec.calls).toEqual([]);
  });
});
