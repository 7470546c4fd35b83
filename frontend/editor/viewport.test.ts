import { describe, expect, it, vi } from 'vitest';
import { rect } from '../model/testing/fixtures';
import { Viewport } from './viewport';

function viewport(width = 800, height = 600, zoom = 1, offsetX = 0, offsetY = 0): Viewport {
  const v = new Viewport();
  v.resize(width, height);
  Object.assign(v, { zoom, offsetX, offsetY });
  return v;
}

const square = (x: number, y: number, w: number, h: number) => ({ vertices: rect(x, y, w, h) });

describe('Viewport transform', () => {
  it.each([
    // world, zoom, offset → screen
    { world: [0, 0], zoom: 1, offset: [0, 0], screen: [400, 300] },
    { world: [10, 10], zoom: 2, offset: [0, 0], screen: [420, 280] },
    { world: [15, -5], zoom: 4, offset: [5, 5], screen: [440, 340] },
  ])('puts $world at $screen (zoom $zoom, offset $offset), y up, and back', ({ world, zoom, offset, screen }) => {
    const v = viewport(800, 600, zoom, offset[0], offset[1]);
    expect(v.worldToScreen(world[0], world[1])).toEqual({ x: screen[0], y: screen[1] });
    expect(v.screenToWorld(screen[0], screen[1])).toEqual({ x: world[0], y: world[1] });
  });

  it('pans with the pointer: content follows the drag', () => {
    const v = viewport(800, 600, 2);
    const before = v.worldToScreen(10, 10);
    v.pan(30, -20);
    const after = v.worldToScreen(10, 10);
    expect(after.x - before.x).toBeCloseTo(30);
    expect(after.y - before.y).toBeCloseTo(-20);
  });
});

describe('zoomAt', () => {
  it.each([
    { at: [100, 50], factor: 1.1, zoom: 1, expected: 1.1 },
    { at: [700, 590], factor: 1 / 1.1, zoom: 3, expected: 3 / 1.1 },
    { at: [0, 0], factor: 5, zoom: 900, expected: 1000 },
    { at: [800, 600], factor: 1e-6, zoom: 1, expected: 0.01 },
    { at: [123, 456], factor: 0, zoom: 1, expected: 0.01 },
  ])('at $at by $factor from $zoom: zoom $expected, the cursor point fixed', ({ at, factor, zoom, expected }) => {
    const v = viewport(800, 600, zoom, 12, -7);
    const onZoomChange = vi.fn();
    v.onZoomChange = onZoomChange;
    const before = v.screenToWorld(at[0], at[1]);
    v.zoomAt(at[0], at[1], factor);
    expect(v.zoom).toBeCloseTo(expected, 12);
    const after = v.screenToWorld(at[0], at[1]);
    expect(after.x).toBeCloseTo(before.x, 6);
    expect(after.y).toBeCloseTo(before.y, 6);
    expect(onZoomChange).toHaveBeenCalledTimes(1);
  });

  it('stops at exactly 1000', () => {
    const v = viewport();
    for (let i = 0; i < 200; i++) v.zoomAt(10, 10, 1.1);
    expect(v.zoom).toBe(1000);
  });
});

describe('zoomToFit', () => {
  it('fits a 1 m square in 800 × 600 at 0.5 and centres it', () => {
    const v = viewport();
    const onZoomChange = vi.fn();
    v.onZoomChange = onZoomChange;
    v.zoomToFit([square(-200, 100, 1000, 1000)]);
    expect(v.zoom).toBe(0.5);
    expect([v.offsetX, v.offsetY]).toEqual([300, 600]);
    expect(onZoomChange).toHaveBeenCalledTimes(1);
  });

  it('fits a segment of zero height by its width, over every region', () => {
    const v = viewport();
    v.zoomToFit([
      { vertices: [{ x: 0, y: 5 }] },
      { vertices: [{ x: 400, y: 5 }] },
    ]);
    expect(v.zoom).toBeCloseTo(800 / 480, 12);
    expect([v.offsetX, v.offsetY]).toEqual([200, 5]);
  });

  it('does not apply the zoom clamp', () => {
    const v = viewport();
    v.zoomToFit([square(0, 0, 0.01, 0.01)]);
    expect(v.zoom).toBeGreaterThan(1000);
  });

  it.each([
    { name: 'no regions', regions: [] },
    { name: 'one point', regions: [{ vertices: [{ x: 3, y: 4 }] }] },
    { name: 'regions without vertices', regions: [{ vertices: [] }] },
    { name: 'a NaN vertex', regions: [{ vertices: [{ x: Number.NaN, y: 0 }, { x: 10, y: 10 }] }] },
    { name: 'an extent past the float range', regions: [{ vertices: [{ x: -1e308, y: 0 }, { x: 1e308, y: 10 }] }] },
  ])('leaves the view alone for $name', ({ regions }) => {
    const v = viewport(800, 600, 3, 1, 2);
    const onZoomChange = vi.fn();
    v.onZoomChange = onZoomChange;
    v.zoomToFit(regions);
    expect([v.zoom, v.offsetX, v.offsetY]).toEqual([3, 1, 2]);
    expect(onZoomChange).not.toHaveBeenCalled();
  });

  it('leaves the view alone on a hidden canvas, so later zooms stay finite', () => {
    const v = viewport(0, 0, 3);
    v.zoomToFit([square(0, 0, 100, 100)]);
    expect(v.zoom).toBe(3);
    v.zoomAt(10, 10, 1.1);
    expect(Number.isFinite(v.offsetX) && Number.isFinite(v.offsetY)).toBe(true);
  });

  it('resetZoom returns to zoom 1 at the origin', () => {
    const v = viewport(800, 600, 7, 50, 60);
    const onZoomChange = vi.fn();
    v.onZoomChange = onZoomChange;
    v.resetZoom();
    expect([v.zoom, v.offsetX, v.offsetY]).toEqual([1, 0, 0]);
    expect(onZoomChange).toHaveBeenCalledTimes(1);
  });
});
