import { describe, expect, it, vi } from 'vitest';
import { createDefaultProject } from '../model/defaults';
import { rect, region } from '../model/testing/fixtures';
import { seededRandom } from '../model/testing/seeded-random';
import type { Project } from '../model/types';
import { PointerRouter, type MouseLike, type PointerHost, type TouchPoint } from './pointer-router';
import { ToolManager, type Tool, type ToolContext } from './tool-manager';
import { Viewport } from './viewport';

const ORIGIN = { left: 10, top: 20 };

function recordingTool(calls: string[]): Tool {
  return {
    name: 'select',
    onMouseDown: (_c, b) => calls.push(`down:${b}`),
    onMouseMove: () => calls.push('move'),
    onMouseUp: (_c, b) => calls.push(`up:${b}`),
    onKeyDown: () => {},
    render: () => {},
    reset: () => {},
  };
}

function setUp(project: Project = createDefaultProject()) {
  let clock = 10_000;
  const calls: string[] = [];
  const viewport = new Viewport();
  viewport.resize(800, 600);
  const host = {
    viewport,
    project,
    toolManager: new ToolManager([recordingTool(calls)]),
    spaceHeld: false as boolean,
    canvasOrigin: () => ORIGIN,
    getToolContext: (e: MouseLike): ToolContext => ({
      worldPos: viewport.screenToWorld(e.clientX - ORIGIN.left, e.clientY - ORIGIN.top),
      screenPos: { x: e.clientX - ORIGIN.left, y: e.clientY - ORIGIN.top },
      snappedPos: null,
      shiftKey: e.shiftKey,
    }),
    getHoverContext(e: MouseLike) {
      calls.push('hover');
      return this.getToolContext(e);
    },
    pointerMoved: () => calls.push('moved'),
  } satisfies PointerHost & { spaceHeld: boolean };
  const router = new PointerRouter(host, () => clock);
  return {
    host,
    router,
    calls,
    viewport,
    advance: (ms: number) => {
      clock += ms;
    },
  };
}

const mouse = (button: number, clientX = 100, clientY = 100): MouseLike => ({ button, clientX, clientY, shiftKey: false });

describe('panning', () => {
  it.each([
    { name: 'middle button', button: 1, space: false },
    { name: 'left button with Space held', button: 0, space: true },
  ])('pans with the $name and tells the tool nothing', ({ button, space }) => {
    const { host, router, calls, viewport } = setUp();
    host.spaceHeld = space;
    router.mouseDown(mouse(button, 100, 100));
    router.mouseMove(mouse(button, 130, 80));
    router.mouseUp(mouse(button, 130, 80));
    expect([viewport.offsetX, viewport.offsetY]).toEqual([-30, -20]);
    expect(calls).toEqual([]);
    router.mouseMove(mouse(0, 140, 80));
    expect(viewport.offsetX).toBe(-30);
    expect(calls).toEqual(['hover', 'move', 'moved']);
  });

  it('passes a right release during a pan to the tool and keeps panning', () => {
    const { router, calls, viewport } = setUp();
    router.mouseDown(mouse(1));
    router.mouseUp(mouse(2));
    expect(calls).toEqual(['up:2']);
    router.mouseMove(mouse(1, 110, 100));
    expect(viewport.offsetX).toBe(-10);
  });

  it('passes left and right presses to the tool without Space', () => {
    const { router, calls } = setUp();
    router.mouseDown(mouse(0));
    router.mouseUp(mouse(0));
    router.mouseDown(mouse(2));
    expect(calls).toEqual(['down:0', 'up:0', 'down:2']);
  });
});

describe('double middle press', () => {
  const project = { ...createDefaultProject(), regions: [] } as Project;
  const withSquare: Project = {
    ...project,
    regions: [region('r1', rect(0, 0, 1000, 1000), { name: 'A' })],
  };

  it.each([
    { gap: 399, fits: true },
    { gap: 400, fits: false },
  ])('two presses $gap ms apart fit: $fits', ({ gap, fits }) => {
    const { router, viewport, advance } = setUp(withSquare);
    router.mouseDown(mouse(1));
    router.mouseUp(mouse(1));
    advance(gap);
    router.mouseDown(mouse(1));
    expect(viewport.zoom).toBe(fits ? 0.5 : 1);
    expect(router.isPanning).toBe(!fits);
  });

  it('forgets the press after a fit, so a third quick press pans', () => {
    const { router, viewport, advance } = setUp(withSquare);
    router.mouseDown(mouse(1));
    advance(100);
    router.mouseDown(mouse(1));
    viewport.zoom = 2;
    advance(100);
    router.mouseDown(mouse(1));
    expect(viewport.zoom).toBe(2);
    expect(router.isPanning).toBe(true);
  });
});

describe('wheel', () => {
  it.each([
    { deltaY: -120, zoom: 1.1 },
    { deltaY: 120, zoom: 1 / 1.1 },
    { deltaY: 0, zoom: 1 / 1.1 },
  ])('delta $deltaY zooms to $zoom about the cursor and stops the page scroll', ({ deltaY, zoom }) => {
    const { router, viewport } = setUp();
    const preventDefault = vi.fn();
    const cursor = viewport.screenToWorld(250 - ORIGIN.left, 170 - ORIGIN.top);
    router.wheel({ deltaY, clientX: 250, clientY: 170, preventDefault });
    expect(viewport.zoom).toBeCloseTo(zoom, 12);
    const after = viewport.screenToWorld(250 - ORIGIN.left, 170 - ORIGIN.top);
    expect(after.x).toBeCloseTo(cursor.x, 9);
    expect(after.y).toBeCloseTo(cursor.y, 9);
    expect(preventDefault).toHaveBeenCalled();
  });
});

describe('touch', () => {
  const t = (identifier: number, clientX: number, clientY: number): TouchPoint => ({ identifier, clientX, clientY });
  const touch = (touches: TouchPoint[], changed: TouchPoint[] = touches) => ({
    touches,
    changedTouches: changed,
    preventDefault: vi.fn(),
  });

  it('pans with one finger', () => {
    const { router, viewport } = setUp();
    router.touchStart(touch([t(1, 100, 100)]));
    router.touchMove(touch([t(1, 120, 90)]));
    router.touchMove(touch([t(1, 130, 90)]));
    expect([viewport.offsetX, viewport.offsetY]).toEqual([-30, -10]);
  });

  it('pinches about the midpoint by the ratio of distances', () => {
    const { router, viewport } = setUp();
    const a = t(1, 110, 220);
    const b0 = t(2, 210, 220);
    router.touchStart(touch([a]));
    router.touchStart(touch([a, b0], [b0]));
    const mid = viewport.screenToWorld(160 - ORIGIN.left, 220 - ORIGIN.top);
    const b1 = t(2, 310, 220);
    const a1 = t(1, 10, 220);
    router.touchMove(touch([a1, b1]));
    expect(viewport.zoom).toBeCloseTo(3, 12);
    const after = viewport.screenToWorld(160 - ORIGIN.left, 220 - ORIGIN.top);
    expect(after.x).toBeCloseTo(mid.x, 9);
    expect(after.y).toBeCloseTo(mid.y, 9);
  });

  it('after a finger lifts, the other pans from where it is, without a jump', () => {
    const { router, viewport } = setUp();
    const a = t(1, 100, 100);
    const b = t(2, 200, 100);
    router.touchStart(touch([a, b]));
    router.touchMove(touch([t(1, 90, 100), t(2, 210, 100)]));
    const zoom = viewport.zoom;
    router.touchEnd(touch([t(1, 95, 100)], [t(2, 210, 100)]));
    const before = [viewport.offsetX, viewport.offsetY];
    router.touchMove(touch([t(1, 95, 100)]));
    expect([viewport.offsetX, viewport.offsetY]).toEqual(before);
    expect(viewport.zoom).toBe(zoom);
    // A new second finger starts a fresh pinch rather than using the old distance.
    router.touchStart(touch([t(1, 95, 100), t(3, 95, 100)], [t(3, 95, 100)]));
    router.touchMove(touch([t(1, 95, 100), t(3, 96, 100)]));
    expect(Number.isFinite(viewport.zoom) && viewport.zoom >= 0.01).toBe(true);
  });

  it('keeps the zoom within its bounds through a seeded stream of odd touch events', () => {
    const random = seededRandom(12345);
    const { router, viewport } = setUp();
    const pick = (): TouchPoint[] =>
      Array.from({ length: Math.floor(random() * 4) }, () =>
        t(Math.floor(random() * 3), random() < 0.1 ? Number.NaN : random() * 1000, random() * 1000),
      );
    for (let i = 0; i < 500; i++) {
      const event = touch(pick(), pick());
      const kind = Math.floor(random() * 3);
      if (kind === 0) router.touchStart(event);
      else if (kind === 1) router.touchMove(event);
      else router.touchEnd(event);
    }
    expect(viewport.zoom).toBeGreaterThanOrEqual(0.01);
    expect(viewport.zoom).toBeLessThanOrEqual(1000);
  });
});
