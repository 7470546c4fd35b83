import { describe, expect, it } from 'vitest';
import { parseDxf } from './parse-dxf';
import { arc, circle, dxfText, line, lwpolyline, polyline, square, type Groups } from './testing/dxf-text';

describe('regions and lines from entities', () => {
  it('turns a closed square into one concrete region on the given layer', () => {
    const { regions, lines, skipped } = parseDxf(dxfText(square()), 'layer-3');
    expect(lines).toEqual([]);
    expect(skipped).toEqual({});
    expect(regions).toHaveLength(1);
    expect(regions[0]).toMatchObject({ name: 'DXF Region 1', materialId: 'concrete', layerId: 'layer-3' });
    expect(regions[0].vertices).toEqual([{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }, { x: 0, y: 10 }]);
    expect(regions[0].id).toMatch(/^r\d+$/);
  });

  it('drops the closing vertex of a closed polyline that repeats its first, keeping the ring open', () => {
    const closedTwice = lwpolyline([[0, 0], [10, 0], [10, 10], [0, 0]], true);
    const { regions } = parseDxf(dxfText(closedTwice, polyline([[0, 0], [5, 0], [5, 5], [0, 5], [0, 0]], true)));
    expect(regions.map((r) => r.vertices.length)).toEqual([3, 4]);
  });

  it('numbers regions by polyline and circle entities, whatever they made', () => {
    const { regions, lines } = parseDxf(
      dxfText(
        lwpolyline([[0, 0], [5, 0]], true), // two vertices: one line, counter 1
        polyline([[0, 0], [1, 0], [2, 1], [3, 1], [4, 0]], false), // open: four lines, counter 2
        circle(0, 0, 0), // no radius: nothing, counter 3
        line(0, 0, 1, 1),
        arc(0, 0, 5, 0, 90),
        square(),
        circle(0, 0, 10),
      ),
    );
    expect(regions.map((r) => r.name)).toEqual(['DXF Region 4', 'DXF Region 5']);
    expect(lines).toHaveLength(1 + 4 + 1 + 8);
    expect(lines.slice(1, 5)).toEqual([
      { x1: 0, y1: 0, x2: 1, y2: 0 },
      { x1: 1, y1: 0, x2: 2, y2: 1 },
      { x1: 2, y1: 1, x2: 3, y2: 1 },
      { x1: 3, y1: 1, x2: 4, y2: 0 },
    ]);
  });

  it('makes a circle a 32-vertex ring, counter-clockwise from the +x side', () => {
    const [region] = parseDxf(dxfText(circle(0, 0, 10))).regions;
    expect(region.vertices).toHaveLength(32);
    expect(region.vertices[0]).toEqual({ x: 10, y: 0 });
    expect(Math.atan2(region.vertices[1].y, region.vertices[1].x)).toBeCloseTo((11.25 * Math.PI) / 180, 12);
  });

  it.each([
    [0, 90, 8],
    [0, 180, 16],
    [350, 10, 8],
    [0, 360, 32],
    [45, 45, 32],
    [0, 270, 24],
    [0, 3.6e12, 32],
  ])('an arc from %d° to %d° has %i chords', (start, end, chords) => {
    const { lines } = parseDxf(dxfText(arc(2, 3, 5, start, end)));
    expect(lines).toHaveLength(chords);
    // Chords run on from one to the next and stay on the circle.
    lines.forEach((l, k) => {
      expect(Math.hypot(l.x1 - 2, l.y1 - 3)).toBeCloseTo(5, 9);
      if (k > 0) expect([l.x1, l.y1]).toEqual([lines[k - 1].x2, lines[k - 1].y2]);
    });
    const first = (start * Math.PI) / 180;
    expect(lines[0].x1).toBeCloseTo(2 + 5 * Math.cos(first), 9);
  });

  it('reads bulged polylines as straight edges', () => {
    const bulged = lwpolyline([[0, 0], [10, 0], [10, 10]], true, []);
    const withBulge = [...bulged.slice(0, 6), [42, 0.5] as const, ...bulged.slice(6)];
    expect(parseDxf(dxfText(withBulge)).regions[0].vertices).toEqual([{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }]);
  });
});

describe('what is skipped', () => {
  it('counts entity types it does not convert, also those inside no section it reads', () => {
    const text = [
      '0', 'SECTION', '2', 'BLOCKS', '0', 'BLOCK', '2', 'B1', ...dxfText(square()).split('\n').slice(4, -4), '0', 'ENDBLK', '0', 'ENDSEC',
      ...dxfText([[0, 'INSERT'], [2, 'B1'], [10, 0], [20, 0]], [[0, 'SPLINE'], [10, 0], [20, 0]], [[0, 'HATCH'], [10, 0], [20, 0]], [[0, 'SPLINE']], [[0, 'TEXT'], [1, 'x']]).split('\n'),
    ].join('\n');
    expect(parseDxf(text)).toEqual({ regions: [], lines: [], skipped: { INSERT: 1, SPLINE: 2, HATCH: 1, TEXT: 1 } });
  });

  it('skips and counts entities with a missing or non-finite coordinate', () => {
    const { regions, lines, skipped } = parseDxf(
      dxfText(
        lwpolyline([[0, 0], ['NaN', 0], [10, 10]], true),
        lwpolyline([[0, 0], [1e999, 0], [10, 10]], true),
        circle('1e999', 0, 3),
        circle(0, 0, 1e308 * 10),
        arc(0, 0, 5, 'x', 90),
        line('nan', 0, 1, 1),
        [[0, 'LINE'], [10, 1], [20, 1]],
        square(),
      ),
    );
    expect(lines).toEqual([]);
    expect(regions.map((r) => r.name)).toEqual(['DXF Region 5']);
    expect(skipped).toEqual({ LWPOLYLINE: 2, CIRCLE: 2, ARC: 1, LINE: 2 });
  });

  it('reads the rest of the drawing whatever its polylines\' vertex counts, counting a polyline it cannot read', () => {
    const withCount = (groups: Groups, count: string | number | null): Groups =>
      groups.flatMap((group) => (group[0] !== 90 ? [group] : count === null ? [] : [[90, count] as const]));
    const { regions, lines, skipped } = parseDxf(
      dxfText(
        withCount(lwpolyline([[7, 7]], true), null), // one vertex
        withCount(lwpolyline([[0, 0], [10, 0]], false), 'x'),
        [[0, 'LWPOLYLINE'], [90, -1], [70, 1], [10, 0], [10, 1], [20, 0]], // an x without its y
        [[0, 'LWPOLYLINE'], [90, 0], [70, 1]], // no vertices
        withCount(square(10, 20), 'NaN'),
        line(0, 0, 1, 1),
        circle(0, 0, 1),
      ),
    );
    expect(regions.map((r) => r.vertices.length)).toEqual([4, 32]);
    expect(regions[0].vertices).toEqual([{ x: 20, y: 0 }, { x: 30, y: 0 }, { x: 30, y: 10 }, { x: 20, y: 10 }]);
    expect(lines).toEqual([{ x1: 0, y1: 0, x2: 10, y2: 0 }, { x1: 0, y1: 0, x2: 1, y2: 1 }]);
    expect(skipped).toEqual({ LWPOLYLINE: 3 });
  });

  it('reads a drawing without an ENTITIES section as empty', () => {
    expect(parseDxf('0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n0\nEOF')).toEqual({ regions: [], lines: [], skipped: {} });
  });
});

describe('refusals', () => {
  it.each([
    ['', 'Not a readable DXF file: the file is empty'],
    ['<?xml version="1.0"?>\n<THERM-XML/>', 'Not a readable DXF file: no DXF section or end of file found'],
    [dxfText(square()).replace(/\n0\nENDSEC\n0\nEOF$/, ''), /^Not a readable DXF file: Unexpected end of input/],
  ])('refuses %j', (text, message) => {
    expect(() => parseDxf(text)).toThrow(message);
  });

  it('reads a vertex count of 2·10⁹ as the vertices present', () => {
    const huge = lwpolyline([[0, 0], [1, 0], [1, 1]], true).map(([c, v]) => (c === 90 ? ([90, 2e9] as const) : ([c, v] as const)));
    expect(parseDxf(dxfText(huge)).regions[0].vertices).toHaveLength(3);
  });

  // Large enough that any step which spreads the vertex list into one call overflows the stack.
  // The test takes about 6 s on two busy cores; its limit leaves room for a machine loaded many
  // times over (how the reading time grows with the vertex count: bench/dxf.bench-run.ts).
  it('reads a polyline of 200 000 vertices', { timeout: 60_000 }, () => {
    const ring = Array.from({ length: 200_000 }, (_, k): [number, number] => [Math.cos(k / 1e4), Math.sin(k / 1e4)]);
    expect(parseDxf(dxfText(lwpolyline(ring, true))).regions[0].vertices).toHaveLength(200_000);
  });
});
