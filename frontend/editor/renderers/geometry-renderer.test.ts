import { describe, expect, test } from 'vitest';
import { createDefaultTabViewSettings } from '../../model/defaults';
import * as fixtures from '../../model/testing/fixtures';
import type { BoundaryCondition, Layer, Material, Region, TabId } from '../../model/types';
import { CHAR_WIDTH, RecordingContext } from '../../results/testing/recording-context';
import { fixedTransform, noTheme } from '../../results/testing/fixtures';
import { toHexColor } from './canvas-color';
import { dimensionLabel } from './dimensions';
import { GeometryRenderer } from './geometry-renderer';

const view = fixedTransform();
const layer = (id: string, color: string, visible = true): Layer => ({ id, name: id, visible, calcActive: true, color, materialId: 'm' });
const material = (id: string, color: string, conductivity = 1): Material => ({ id, name: id.toUpperCase(), conductivity, emissivity: 0.9, category: 'solid', color });
const region = (id: string, materialId: string, layerId = 'L', x = 0, size = 10): Region =>
  fixtures.region(id, fixtures.rect(x, 0, size, size), { name: `name ${id}`, materialId, layerId });
const bc = (id: string, edges: [string, number][], extra: Partial<BoundaryCondition> = {}): BoundaryCondition =>
  fixtures.condition(id, edges.map(([regionId, edgeIndex]) => fixtures.edge(regionId, edgeIndex)), { name: `bc ${id}`, filmCoefficient: 8, ...extra });

interface Scene {
  regions?: Region[];
  materials?: Material[];
  bcs?: BoundaryCondition[];
  layers?: Layer[];
  tab?: TabId;
  selected?: string[];
  showEdges?: boolean;
  showLabels?: boolean;
}

function draw(scene: Scene, visibility = scene.tab ? createDefaultTabViewSettings(scene.tab) : undefined) {
  const rec = new RecordingContext();
  new GeometryRenderer(noTheme).render(
    rec.ctx,
    view,
    scene.regions ?? [],
    scene.materials ?? [],
    new Set(scene.selected ?? []),
    scene.bcs ?? [],
    scene.showEdges ?? true,
    scene.showLabels ?? false,
    scene.layers ?? [layer('L', '#00ff00')],
    scene.tab,
    visibility,
  );
  return rec;
}

const regionFills = (rec: RecordingContext) => rec.only('fill').map((c) => c.fillStyle);

describe('region colours', () => {
  test('material colour, else layer colour, else grey, at alpha 0x88', () => {
    const rec = draw({
      regions: [region('a', 'm1'), region('b', 'lib-only'), region('c', 'none', 'nolayer')],
      materials: [material('m1', '#112233')],
    });
    expect(regionFills(rec)).toEqual(['rgba(17, 34, 51, 0.533)', 'rgba(0, 255, 0, 0.533)', 'rgba(85, 85, 85, 0.533)'].map(fromRgba));
  });

  // A colour the canvas cannot parse is ignored by it, so the region used to take the previous fill.
  test.each([
    ['unparsable text falls back to the layer colour', 'not a colour', '#00ff00'],
    ['"#" without six digits falls back', '#12345', '#00ff00'],
    ['a named colour is converted', 'red', '#ff0000'],
    ['short hex is converted', '#abc', '#aabbcc'],
    ['a translucent colour keeps its hue', 'rgba(0, 0, 255, 0.5)', '#0000ff'],
  ])('%s', (_, color, hex) => {
    const rec = draw({ regions: [region('a', 'm0'), region('b', 'm1')], materials: [material('m0', '#ff00ff'), material('m1', color)] });
    expect(regionFills(rec)).toEqual([`${'#ff00ff'}88`, `${hex}88`].map(fromHexAlpha));
  });

  test('the same fault in a boundary colour falls back to the tag colour', () => {
    const rec = draw({
      regions: [region('a', 'm')],
      bcs: [bc('1', [['a', 0]], { color: '#0000ff' }), bc('2', [['a', 1]], { color: 'bogus', tag: 'exterior' })],
    });
    expect(rec.only('stroke').slice(-2).map((c) => c.strokeStyle)).toEqual(['#0000ff', '#4488ff']);
  });

  test('toHexColor tells parsed from ignored whatever style was set before', () => {
    const rec = new RecordingContext();
    rec.ctx.fillStyle = '#000000';
    expect(toHexColor(rec.ctx, 'black')).toBe('#000000');
    rec.ctx.fillStyle = '#ffffff';
    expect(toHexColor(rec.ctx, 'white')).toBe('#ffffff');
    expect(toHexColor(rec.ctx, 'xyz')).toBeNull();
    expect(toHexColor(rec.ctx, 42)).toBeNull();
    expect(rec.ctx.fillStyle).toBe('#ffffff');
  });
});

describe('regions', () => {
  test('regions with fewer than 3 vertices or on hidden layers are skipped; unknown layers are drawn', () => {
    const thin = { ...region('t', 'm'), vertices: [{ x: 0, y: 0 }, { x: 1, y: 1 }] };
    const rec = draw({ regions: [thin, region('h', 'm', 'H'), region('u', 'm', 'unknown')], layers: [layer('L', '#00ff00'), layer('H', '#ff0000', false)] });
    expect(rec.only('fill')).toHaveLength(1);
  });

  test('outline #CCCCCC 1 px, selected #FFFFFF 2 px, and a 4 px square per vertex', () => {
    const rec = draw({ regions: [region('a', 'm'), region('b', 'm', 'L', 20)], selected: ['b'] });
    expect(rec.only('stroke').map((c) => [c.strokeStyle, c.lineWidth])).toEqual([['#cccccc', 1], ['#ffffff', 2]]);
    const squares = rec.only('fillRect');
    expect(squares).toHaveLength(8);
    expect(squares[0].args).toEqual([398, 298, 4, 4]);
  });

  test('labels at the vertex mean on a box, only with the flag; fills and outlines follow their flags', () => {
    const flags = { ...createDefaultTabViewSettings('geometry'), regionLabels: true, regionFills: false, regionOutlines: false };
    const rec = draw({ regions: [region('a', 'm')], tab: 'geometry' }, flags);
    expect(rec.only('fill', 'stroke')).toEqual([]);
    const [text] = rec.only('fillText');
    expect(text.args).toEqual(['name a', 405, 295]);
    expect([text.font, text.fillStyle]).toEqual(['10px monospace', '#e0e0f0']);
    expect(rec.only('fillRect')[0].args).toEqual([405 - 18 - 2, 288, 6 * CHAR_WIDTH + 4, 14]);
  });
});

describe('boundary edges', () => {
  test('bad references are skipped: missing region, index out of range, negative, fractional, hidden layer', () => {
    const rec = draw({
      regions: [region('a', 'm'), region('h', 'm', 'H')],
      layers: [layer('L', '#00ff00'), layer('H', '#ff0000', false)],
      bcs: [bc('1', [['a', 3], ['gone', 0], ['a', 4], ['a', -1], ['a', 1.5], ['h', 0]])],
      showLabels: true,
    });
    const edgeStrokes = rec.only('stroke').filter((c) => c.lineWidth === 3);
    expect(edgeStrokes).toHaveLength(1);
    // Edge 3 runs from vertex 3 (0, 10) back to vertex 0.
    expect(rec.only('moveTo', 'lineTo').slice(-2).map((c) => c.args)).toEqual([[400, 290], [400, 300]]);
    expect(rec.texts()).toEqual(['bc 1']);
    expect(rec.only('fillText')[0].fillStyle).toBe('#ff4444');
  });

  test('on the Boundary tab unassigned edges are dashed grey, then the condition edges, then the legend', () => {
    const rec = draw({ regions: [region('a', 'm')], bcs: [bc('1', [['a', 0], ['a', 2]]), bc('empty', [])], tab: 'boundary' });
    const dashed = rec.only('stroke').find((c) => c.lineDash.length > 0)!;
    expect([dashed.strokeStyle, dashed.lineWidth, dashed.lineDash]).toEqual(['#666666', 1.5, [4, 4]]);
    expect(rec.only('moveTo').filter((c) => c.lineDash.length > 0)).toHaveLength(2);
    // The legend lists only conditions with edges.
    expect(rec.texts()).toEqual(['bc 1']);
    const box = rec.only('roundRect')[0];
    const height = 20 + 20;
    expect(box.args).toEqual([10, 600 - height - 10, 36 + 4 * CHAR_WIDTH + 10, height, 6]);
  });

  test('no legend when no condition has edges', () => {
    expect(draw({ regions: [region('a', 'm')], bcs: [bc('1', [])], tab: 'boundary' }).only('roundRect')).toEqual([]);
  });
});

describe('material legend', () => {
  test('project materials used by drawn regions, in list order; library-only and hidden ones left out', () => {
    const rec = draw({
      regions: [region('a', 'm2'), region('b', 'm1'), region('c', 'lib'), region('h', 'm3', 'H')],
      materials: [material('m1', '#111111', 0.5), material('m2', '#222222', 160), material('m3', '#333333')],
      layers: [layer('L', '#00ff00'), layer('H', '#ff0000', false)],
      tab: 'materials',
    });
    expect(rec.texts()).toEqual(['Materials', 'M1 (0.5 W/mK)', 'M2 (160 W/mK)']);
    const box = rec.only('roundRect')[0];
    expect(box.args).toEqual([10, 600 - 80 - 10, 30 + 13 * CHAR_WIDTH + 10, 80, 6]);
    const swatches = rec.only('fill').slice(-2);
    expect(swatches.map((c) => c.fillStyle)).toEqual(['#111111', '#222222']);
  });

  test.each<[TabId, boolean]>([
    ['materials', true],
    ['geometry', false],
  ])('without a visibility record the legend shows on the %s tab: %s', (tab, shown) => {
    const rec = draw({ regions: [region('a', 'm1')], materials: [material('m1', '#111111')], tab }, undefined);
    expect(rec.texts().includes('Materials')).toBe(shown);
  });
});

describe('dimensions', () => {
  test.each([
    [999.96, '1000.0 mm'],
    [1000, '1.0 m'],
    [12.345, '12.3 mm'],
    [2549, '2.5 m'],
  ])('%s mm reads "%s"', (length, label) => {
    expect(dimensionLabel(length)).toBe(label);
  });

  test('labels 14 px outside the region; tiny edges are skipped', () => {
    const rec = new RecordingContext();
    const r = { ...region('a', 'm', 'L', 0, 100), vertices: [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 100, y: 100 }, { x: 100.05, y: 100 }, { x: 0, y: 100 }] };
    new GeometryRenderer(noTheme).renderDimensions(rec.ctx, view, [r, region('x', 'm')], new Set(['a']));
    const labels = rec.only('fillText');
    expect(labels.map((c) => c.args[0])).toEqual(['100.0 mm', '100.0 mm', '100.0 mm', '100.0 mm']);
    // The bottom edge (y = 0 → screen 300) is labelled below it.
    expect(labels[0].args.slice(1)).toEqual([450, 314]);
    expect(rec.only('strokeText')[0].lineWidth).toBe(3);
  });
});

describe('overlays', () => {
  test('group boxes grow 4 mm about existing members; a group without members is skipped', () => {
    const rec = new RecordingContext();
    const groups = [
      { id: 'g', name: 'Frame', regionIds: ['a', 'gone'], bcIds: [], origin: { x: 0, y: 0 }, sourceFile: '' },
      { id: 'e', name: 'Empty', regionIds: ['gone'], bcIds: [], origin: { x: 0, y: 0 }, sourceFile: '' },
    ];
    new GeometryRenderer(noTheme).renderGroups(rec.ctx, view, groups, [region('a', 'm')]);
    const box = rec.only('strokeRect')[0];
    expect(box.args).toEqual([396, 286, 18, 18]);
    expect([box.strokeStyle, box.lineDash]).toEqual(['#ffaa00', [6, 4]]);
    expect(rec.only('fillText').map((c) => c.args)).toEqual([['Frame', 400, 277]]);
  });

  test('overlap polygons under 3 points are skipped; others are filled, hatched inside a clip and outlined', () => {
    const rec = new RecordingContext();
    new GeometryRenderer(noTheme).renderOverlaps(rec.ctx, view, [
      { regionA: 'a', regionB: 'b', overlapArea: 0, overlapPolygon: [{ x: 0, y: 0 }, { x: 1, y: 1 }] },
      { regionA: 'a', regionB: 'b', overlapArea: 100, overlapPolygon: region('x', 'm').vertices },
    ]);
    expect(rec.only('fill', 'clip', 'stroke', 'restore').map((c) => c.op)).toEqual(['fill', 'clip', 'stroke', 'restore', 'stroke']);
    expect(rec.only('stroke').at(-1)!.strokeStyle).toBe('#ff3333');
  });

  test('a huge overlap is hatched only across the canvas, so the line count stays bounded', () => {
    const rec = new RecordingContext();
    const huge = [{ x: -1e12, y: -1e12 }, { x: 1e12, y: -1e12 }, { x: 0, y: 1e12 }];
    new GeometryRenderer(noTheme).renderOverlaps(rec.ctx, view, [{ regionA: 'a', regionB: 'b', overlapArea: 1, overlapPolygon: huge }]);
    const hatch = rec.only('moveTo').filter((c) => c.strokeStyle === 'rgba(255, 50, 50, 0.6)');
    expect(hatch.length).toBeLessThanOrEqual((800 + 600) / 6 + 2);
    expect(hatch.length).toBeGreaterThan(100);
  });

  test('the overlap badge: count and ×, boxed beside the cursor', () => {
    const rec = new RecordingContext();
    new GeometryRenderer(noTheme).renderOverlapBadge(rec.ctx, { x: 100, y: 100 }, 3);
    expect(rec.only('fillText')[0].args).toEqual(['3×', 116, 83]);
    expect(rec.only('fillRect')[0].args).toEqual([113, 75, 2 * CHAR_WIDTH + 6, 16]);
  });
});

/** The recording context stores translucent colours as "rgba(…)"; these turn the expectations into that form. */
function fromHexAlpha(hex8: string): string {
  const [r, g, b, a] = [1, 3, 5, 7].map((i) => parseInt(hex8.slice(i, i + 2), 16));
  return `rgba(${r}, ${g}, ${b}, ${a / 255})`;
}
function fromRgba(text: string): string {
  const [r, g, b] = text.match(/\d+/g)!.map(Number);
  return `rgba(${r}, ${g}, ${b}, ${0x88 / 255})`;
}
