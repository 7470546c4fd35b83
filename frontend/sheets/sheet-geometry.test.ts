import { describe, expect, test } from 'vitest';
import { createDefaultSheet } from '../model/defaults';
import { rect, region } from '../model/testing/fixtures';
import type { Sheet, SheetAnnotation, SheetViewport } from '../model/types';
import { viewport } from './testing/fixtures';
import { hitTest, marqueeSelection, nearestSnap, resizeHandleAt, resizeRect, snapCandidates } from './sheet-hit';
import { fitBox, gridExtent, gridLayout, hitTestGrid, modelToSheet } from './sheet-layout';

const text = (id: string, x: number, y: number): SheetAnnotation => ({ id, type: 'text', x, y, data: { text: id, fontSize: 12, bold: false, color: '#000000' } });

function sheetWith(viewports: SheetViewport[], annotations: SheetAnnotation[] = []): Sheet {
  return { ...createDefaultSheet(), viewports, annotations };
}

describe('the grid of sheets', () => {
  const papers = (...specs: [string, string][]) => specs.map(([paperSize, orientation]) => ({ paperSize, orientation }));

  test.each<[string, number, number, number, number]>([
    // sheets, canvas, expected columns and rows: the shape nearest half the canvas's aspect
    ['one sheet', 1, 1000, 500, 1],
    ['four sheets on a wide canvas: 3 × 2 beats 2 × 2', 4, 2000, 500, 3],
    ['three sheets, a tie between 2 and 3 columns: the first', 3, 2000, 500, 2],
    ['three sheets on a square canvas', 3, 600, 600, 1],
    ['six sheets on a very wide canvas', 6, 3000, 300, 6],
  ])('%s', (_, n, w, h, columns) => {
    const layout = gridLayout(papers(...Array.from({ length: n }, (): [string, string] => ['A4', 'landscape'])), w, h);
    expect(layout.columns).toBe(columns);
    expect(layout.rows).toBe(Math.ceil(n / columns));
  });

  test('cells take the largest paper of any sheet plus the 20 mm gap; fitting leaves a margin of 1.15', () => {
    const layout = gridLayout(papers(['A4', 'landscape'], ['A3', 'portrait'], ['A4', 'portrait']), 6000, 500);
    expect(layout.columns).toBe(3);
    expect([layout.maxPW, layout.maxPH]).toEqual([297, 420]);
    expect(layout.cells).toEqual([
      { x: 0, y: 0 },
      { x: 317, y: 0 },
      { x: 634, y: 0 },
    ]);
    expect(gridExtent(layout)).toEqual({ width: 3 * 297 + 40, height: 420 });
    expect(hitTestGrid(layout, 320, 410)).toBe(1);
    expect(hitTestGrid(layout, 305, 10)).toBe(-1);
    const fit = fitBox(931, 420, 2000, 500)!;
    expect(fit.center).toEqual({ x: 465.5, y: 210 });
    expect(fit.zoom).toBeCloseTo(Math.min(2000 / (1.15 * 931), 500 / (1.15 * 420)), 12);
  });

  test('zoom to fit needs a canvas with a size', () => {
    expect(fitBox(297, 210, 0, 0)).toBeNull();
    expect(fitBox(297, 210, 1150, 805)).toEqual({ center: { x: 148.5, y: 105 }, zoom: 805 / (1.15 * 210) });
  });
});

describe('model points on the sheet', () => {
  test('the model centre sits at the viewport centre, model y points up on the paper', () => {
    const vp = viewport('v', 10, 20, 100, 60, { modelCenter: { x: 500, y: 300 }, modelScale: 0.1 });
    expect(modelToSheet(vp, 500, 300)).toEqual({ x: 60, y: 50 });
    expect(modelToSheet(vp, 600, 400)).toEqual({ x: 70, y: 40 });
  });
});

describe('hit test', () => {
  test('an annotation over a viewport is found first, the latest drawn of overlapping ones wins', () => {
    const sheet = sheetWith([viewport('vp1', 0, 0, 100, 100), viewport('vp2', 50, 50, 100, 100)], [text('a1', 20, 20), text('a2', 25, 25)]);
    expect(hitTest(sheet, 30, 30)).toEqual({ kind: 'annotation', id: 'a2' });
    expect(hitTest(sheet, 19, 19)).toEqual({ kind: 'annotation', id: 'a1' });
    expect(hitTest(sheet, 60, 60)).toEqual({ kind: 'viewport', id: 'vp2' });
    expect(hitTest(sheet, 10, 60)).toEqual({ kind: 'viewport', id: 'vp1' });
    expect(hitTest(sheet, 160, 160)).toBeNull();
  });

  test('the click box of an annotation reaches 2 mm before and 20 mm after its anchor, edges included', () => {
    const sheet = sheetWith([], [text('a', 50, 50)]);
    for (const [x, y, hit] of [
      [48, 48, true],
      [70, 70, true],
      [47.9, 50, false],
      [50, 70.1, false],
    ] as const) {
      expect(hitTest(sheet, x, y) !== null, `${x}, ${y}`).toBe(hit);
    }
  });
});

describe('resize', () => {
  const rect = { x: 100, y: 100, width: 80, height: 40 };

  test.each<[number, number, string | null]>([
    [102, 98, 'nw'],
    [183, 100, 'ne'],
    [100, 143, 'sw'],
    [180, 140, 'se'],
    [140, 101, 'n'],
    [140, 141, 's'],
    [99, 120, 'w'],
    [181, 120, 'e'],
    [140, 96.9, null],
    [140, 120, null],
  ])('press at (%s, %s) takes handle %s', (x, y, handle) => {
    expect(resizeHandleAt(rect, x, y)).toBe(handle);
  });

  test('dragging "nw" past the far corner leaves 10 × 10 mm with the far corner fixed', () => {
    const r = resizeRect(rect, 'nw', 200, 200);
    expect(r).toEqual({ x: 170, y: 130, width: 10, height: 10 });
    expect([r.x + r.width, r.y + r.height]).toEqual([180, 140]);
  });

  test('each handle moves only its own edges', () => {
    expect(resizeRect(rect, 'e', 20, 99)).toEqual({ ...rect, width: 100 });
    expect(resizeRect(rect, 's', 99, -10)).toEqual({ ...rect, height: 30 });
    expect(resizeRect(rect, 'w', -20, 0)).toEqual({ ...rect, x: 80, width: 100 });
  });
});

describe('marquee', () => {
  const sheet = sheetWith([viewport('vp', 100, 100, 50, 50)], [text('t', 10, 10)]);

  test.each<[string, [number, number], [number, number], string[]]>([
    ['left to right over half the viewport takes nothing (window)', [90, 90], [125, 160], []],
    ['right to left over the same half takes it (crossing)', [125, 160], [90, 90], ['vp']],
    ['a window round everything takes viewports, then annotations', [0, 0], [200, 200], ['vp', 't']],
    ['the annotation box is 15 mm from its anchor', [0, 0], [24.9, 24.9], []],
    ['a window just holding that box takes it', [0, 0], [25, 25], ['t']],
    ['a marquee of 2 mm either way is a click', [300, 300], [302, 302], []],
  ])('%s', (_, start, end, ids) => {
    expect(marqueeSelection(sheet, { x: start[0], y: start[1] }, { x: end[0], y: end[1] })).toEqual(ids);
  });
});

describe('snap', () => {
  const square = region('r', rect(0, 0, 1000, 1000), { materialId: 'm', layerId: 'l' });

  test('region vertices count only inside their viewport, then annotation points and a dimension end', () => {
    const vp = viewport('vp', 0, 0, 100, 100, { modelCenter: { x: 0, y: 0 }, modelScale: 0.05 });
    const dim: SheetAnnotation = { id: 'd', type: 'dimension', x: 5, y: 6, data: { x2: 7, y2: 8, offset: 5 } };
    expect(snapCandidates(sheetWith([vp], [dim]), [square])).toEqual([
      { x: 50, y: 50 },
      { x: 100, y: 50 },
      { x: 100, y: 0 },
      { x: 50, y: 0 },
      { x: 5, y: 6 },
      { x: 7, y: 8 },
    ]);
  });

  test('the first of equally near candidates wins, and only strictly inside the radius', () => {
    const candidates = [
      { x: 10, y: 0 },
      { x: -10, y: 0 },
      { x: 0, y: 9 },
    ];
    expect(nearestSnap(candidates.slice(0, 2), 0, 0, 11)).toBe(candidates[0]);
    expect(nearestSnap(candidates, 0, 0, 11)).toBe(candidates[2]);
    expect(nearestSnap(candidates, 0, 0, 9)).toBeNull();
  });
});
