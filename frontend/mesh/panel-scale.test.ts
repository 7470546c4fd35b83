import { describe, expect, it } from 'vitest';
import { createDefaultMeshSettings } from '../model/defaults';
import { rect } from '../model/testing/fixtures';
import {
  edgeToSlider,
  estimateText,
  initialThumbs,
  moveThumb,
  parseMaxArea,
  parseMinAngle,
  sliderToEdge,
  SLIDER_STEPS,
} from './panel-scale';

const square = (side: number) => ({ vertices: rect(0, 0, side, side) });

describe('edge-length scale', () => {
  it.each([
    [0, 0.5], [10, 0.6], [20, 0.8], [30, 1], [50, 1.5], [70, 2.5],
    [100, 5], [130, 10], [150, 16], [160, 20], [199, 49], [200, 50],
  ])('position %i is %s mm', (position, mm) => {
    expect(sliderToEdge(position)).toBe(mm);
  });

  it('offers 64 distinct lengths, each rounded to its band', () => {
    const lengths = new Set<number>();
    for (let s = 0; s <= SLIDER_STEPS; s++) lengths.add(sliderToEdge(s));
    expect(lengths.size).toBe(64);
    for (const mm of lengths) {
      const unit = mm >= 10 ? 1 : mm >= 1 ? 0.5 : 0.1;
      expect(Math.abs(mm / unit - Math.round(mm / unit))).toBeLessThan(1e-9);
    }
  });

  it('maps the refinement levels to positions that map back to them', () => {
    for (const [mm, position] of [[20, 160], [10, 130], [5, 100], [2.5, 70], [1, 30]]) {
      expect(edgeToSlider(mm)).toBe(position);
      expect(sliderToEdge(position)).toBe(mm);
    }
  });

  it('clamps lengths outside 0.5..50 mm to the ends of the track', () => {
    expect([edgeToSlider(0), edgeToSlider(-3), edgeToSlider(500)]).toEqual([0, 0, 200]);
  });
});

describe('thumbs', () => {
  it('start at 0.5 mm and the refinement level for a new project, else at the stored lengths', () => {
    expect(initialThumbs(createDefaultMeshSettings())).toEqual({ min: 0, max: 100 });
    expect(initialThumbs({ ...createDefaultMeshSettings(), refinementLevel: 1 })).toEqual({ min: 0, max: 160 });
    expect(initialThumbs({ ...createDefaultMeshSettings(), minEdgeLength: 1, maxEdgeLength: 20 })).toEqual({ min: 30, max: 160 });
  });

  it('meet but never cross', () => {
    expect(moveThumb({ min: 30, max: 100 }, 'min', 150)).toEqual({ min: 100, max: 100 });
    expect(moveThumb({ min: 30, max: 100 }, 'max', 10)).toEqual({ min: 30, max: 30 });
    expect(moveThumb({ min: 30, max: 100 }, 'max', 160)).toEqual({ min: 30, max: 160 });
  });
});

describe('typed settings', () => {
  it.each([
    ['40', 20], ['0', 0], ['34', 34], ['-1', 20], ['abc', 20], ['', 20], ['12.5', 12.5], ['12,5', 12.5],
  ])('minimum angle %j stores %s', (text, stored) => expect(parseMinAngle(text)).toBe(stored));

  it.each([
    ['-1', 0], ['', 0], ['abc', 0], ['2.5', 2.5], ['1,5', 1.5], ['Infinity', 0],
  ])('maximum area %j stores %s', (text, stored) => expect(parseMaxArea(text)).toBe(stored));
});

describe('element estimate', () => {
  const twoRegions = [square(10), square(10)];
  it.each([
    [twoRegions, 5, '~19'],
    [twoRegions, 50, '~4'],
    [[], 5, '—'],
    [[{ vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 20, y: 0 }] }], 5, '—'],
  ])('%#: %s', (regions, maxEdge, text) => expect(estimateText(regions, maxEdge)).toBe(text));

  it('counts clockwise outlines by their absolute area', () => {
    const clockwise = { vertices: [...square(10).vertices].reverse() };
    expect(estimateText([clockwise, square(10)], 5)).toBe('~19');
  });
});
