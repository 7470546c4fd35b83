import { describe, expect, test } from 'vitest';
import { createDefaultProject, createDefaultTabViewSettings } from '../../model/defaults';
import type { Project, TabId, TabViewSettings } from '../../model/types';
import { squareResults } from '../../results/testing/fixtures';
import { FrameRenderer } from './frame-renderer';
import { frameFixture, type FrameFixture } from './testing/fake-frame-host';

const PANEL_FALLBACK = '#1a1a2e';

function withView(tab: TabId, flags: Partial<TabViewSettings>, base = createDefaultProject()): Project {
  return { ...base, viewSettings: { ...base.viewSettings, [tab]: { ...createDefaultTabViewSettings(tab), ...flags } } };
}

const preview = { nodes: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 1 }], triangles: [{ n0: 0, n1: 1, n2: 2 }], triMinAngles: [45] };
const square = { id: 'r1', name: 'a', materialId: 'm', layerId: 'layer-1', vertices: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }] };

function frame(setup: (f: FrameFixture) => void): FrameFixture {
  const fixture = frameFixture();
  setup(fixture);
  fixture.renderer.renderFrame();
  return fixture;
}

const panelFilled = (f: FrameFixture) => f.rec.only('fillRect').some((c) => c.fillStyle === PANEL_FALLBACK && c.args[2] === 800);

describe('frame order', () => {
  test.each<[string, (f: FrameFixture) => void, string[], boolean]>([
    ['geometry tab', () => {}, ['gpu clear', 'clear 2-D', 'grid', 'geometry', 'tool', 'snap'], true],
    [
      'geometry tab with dimensions, groups, overlaps and a badge',
      (f) => {
        f.host.showDimensions = true;
        f.host.project = { ...f.host.project, regions: [square], groups: [{ id: 'g', name: 'G', regionIds: ['r1'], bcIds: [], origin: { x: 0, y: 0 }, sourceFile: '' }] };
        f.host.overlaps = [{ regionA: 'r1', regionB: 'r2', overlapArea: 1, overlapPolygon: square.vertices }];
        f.host.overlapCount = 2;
      },
      ['gpu clear', 'clear 2-D', 'grid', 'geometry', 'dimensions', 'groups', 'overlaps', 'tool', 'badge', 'snap'],
      true,
    ],
    [
      'results tab, GPU view ready',
      (f) => {
        f.host.activeTab = 'results';
        f.host.results = squareResults([0, 1, 1, 0]);
      },
      ['gpu results', 'clear 2-D', 'grid', 'frsi', 'geometry', 'isotherms', 'tool', 'snap', 'legend'],
      false,
    ],
    [
      'results tab, GPU view not ready: the map on the 2-D canvas right after clearing',
      (f) => {
        f.host.activeTab = 'results';
        f.host.results = squareResults([0, 1, 1, 0]);
        f.meshView.initialized = false;
      },
      ['gpu results', 'clear 2-D', '2-D map', 'grid', 'frsi', 'geometry', 'isotherms', 'tool', 'snap', 'legend'],
      false,
    ],
    [
      'results tab with the map switched off: isotherms and arrows still, no marker or legend',
      (f) => {
        f.host.activeTab = 'results';
        f.host.project = withView('results', { heatFluxArrows: true });
        f.host.results = squareResults([0, 1, 1, 0]);
        f.renderer.showTempMap = false;
        f.renderer.showFlux = true;
      },
      ['gpu clear', 'clear 2-D', 'grid', 'geometry', 'isotherms', 'arrows', 'tool', 'snap'],
      true,
    ],
    [
      'results tab without results, overlaps not drawn off the geometry tab',
      (f) => {
        f.host.activeTab = 'results';
        f.host.overlaps = [{ regionA: 'r1', regionB: 'r2', overlapArea: 1, overlapPolygon: square.vertices }];
      },
      ['gpu clear', 'clear 2-D', 'grid', 'geometry', 'tool', 'snap'],
      true,
    ],
    [
      'mesh tab with a preview',
      (f) => {
        f.host.activeTab = 'mesh';
        f.host.previewMesh = preview;
      },
      ['gpu preview', 'clear 2-D', 'grid', 'geometry', 'tool', 'snap'],
      false,
    ],
    [
      'mesh tab with a preview while results exist',
      (f) => {
        f.host.activeTab = 'mesh';
        f.host.previewMesh = preview;
        f.host.results = squareResults([0, 1, 1, 0]);
      },
      ['gpu clear', 'clear 2-D', 'grid', 'geometry', 'tool', 'snap'],
      true,
    ],
    [
      'geometry tab with a preview and results: nothing of either',
      (f) => {
        f.host.previewMesh = preview;
        f.host.results = squareResults([0, 1, 1, 0]);
      },
      ['gpu clear', 'clear 2-D', 'grid', 'geometry', 'tool', 'snap'],
      true,
    ],
    [
      'a tab without a view-settings entry uses the geometry defaults (no map, no isotherms)',
      (f) => {
        const { results: _, ...rest } = f.host.project.viewSettings;
        f.host.project = { ...f.host.project, viewSettings: rest as Project['viewSettings'] };
        f.host.activeTab = 'results';
        f.host.results = squareResults([0, 1, 1, 0]);
      },
      ['gpu clear', 'clear 2-D', 'grid', 'geometry', 'tool', 'snap'],
      true,
    ],
    [
      'the probe tooltip comes last',
      (f) => {
        f.host.activeTab = 'results';
        f.host.results = squareResults([0, 1, 1, 0]);
        f.renderer.probeTemp = 3;
      },
      ['gpu results', 'clear 2-D', 'grid', 'frsi', 'geometry', 'isotherms', 'tool', 'snap', 'legend', 'probe'],
      false,
    ],
    [
      'the grid flag off',
      (f) => (f.host.project = withView('geometry', { grid: false })),
      ['gpu clear', 'clear 2-D', 'geometry', 'tool', 'snap'],
      true,
    ],
  ])('%s', (_, setup, order, panel) => {
    const f = frame(setup);
    expect(f.log).toEqual(order);
    expect(panelFilled(f)).toBe(panel);
  });

  test('the mesh preview has no 2-D stand-in while the GPU view is not ready', () => {
    const f = frame((fx) => {
      fx.host.activeTab = 'mesh';
      fx.host.previewMesh = preview;
      fx.meshView.initialized = false;
    });
    expect(f.log).toEqual(['gpu preview', 'clear 2-D', 'grid', 'geometry', 'tool', 'snap']);
    expect(f.rec.only('fill')).toEqual([]);
  });
});

describe('what the layers are given', () => {
  test('the GPU map gets the manual range, else the result range, and the mesh switch', () => {
    const results = squareResults([2, 8, 8, 2]);
    const auto = frame((f) => {
      f.host.activeTab = 'results';
      f.host.results = results;
      f.renderer.showMesh = false;
    });
    expect(auto.meshView.lastArgs.slice(4)).toEqual([2, 8, false]);
    const manual = frame((f) => {
      f.host.activeTab = 'results';
      f.host.results = results;
      f.host.project = { ...f.host.project, resultsDisplay: { ...f.host.project.resultsDisplay, colorScale: 'manual', minTemp: -5, maxTemp: 25 } };
    });
    expect(manual.meshView.lastArgs.slice(4)).toEqual([-5, 25, true]);
  });

  test.each([
    [true, [45], true],
    [false, [45], false],
    [true, undefined, false],
  ])('preview quality colours with the switch %s and angles %o: %s', (switchOn, angles, quality) => {
    const f = frame((fx) => {
      fx.host.activeTab = 'mesh';
      fx.host.previewMesh = { ...preview, triMinAngles: angles as number[] };
      fx.host.showMeshQuality = switchOn;
    });
    expect(f.meshView.lastArgs[4]).toBe(quality);
  });

  test.each([
    ['small', 1],
    ['medium', 2],
    ['large', 4],
    ['huge', 3],
  ])('arrow scale "%s" draws at %s', (word, scale) => {
    const f = frameFixture();
    let seen: unknown[] = [];
    f.renderer.fluxRenderer.render = (...args: unknown[]) => void (seen = args);
    f.host.activeTab = 'results';
    f.host.results = squareResults([0, 1, 1, 0]);
    f.host.project = withView('results', { heatFluxArrows: true });
    f.host.project = { ...f.host.project, resultsDisplay: { ...f.host.project.resultsDisplay, fluxArrowScale: word as 'small', fluxArrowDensity: 'high' } };
    f.renderer.showFlux = true;
    f.renderer.fluxScale = 3;
    f.renderer.renderFrame();
    expect(seen.slice(3)).toEqual([scale, 'high']);
  });
});

describe('the probe', () => {
  test('reads the field only on the Results tab with results and the probe on', () => {
    const f = frameFixture();
    f.host.results = squareResults([0, 10, 10, 0]);
    f.renderer.updateProbeTemp({ x: 50, y: 50 });
    expect(f.renderer.getProbeTemp()).toBeNull();
    f.host.activeTab = 'results';
    f.renderer.updateProbeTemp({ x: 50, y: 50 });
    expect(f.renderer.getProbeTemp()).toBeCloseTo(5);
    f.renderer.updateProbeTemp({ x: 500, y: 50 });
    expect(f.renderer.getProbeTemp()).toBeNull();
    f.renderer.showTempProbe = false;
    f.renderer.updateProbeTemp({ x: 50, y: 50 });
    expect(f.renderer.getProbeTemp()).toBeNull();
  });

  test('the tooltip uses the display decimals at the last cursor position', () => {
    const f = frame((fx) => {
      fx.host.activeTab = 'results';
      fx.host.results = squareResults([0, 10, 10, 0]);
      fx.host.mouseWorldPos = { x: 50, y: 50 };
      fx.renderer.updateProbeTemp(fx.host.mouseWorldPos);
    });
    expect(f.rec.texts().at(-1)).toBe('5.00 °C');
  });
});

describe('the loop', () => {
  test('asks for the next frame before drawing, so a failing frame does not stop it', () => {
    const f = frameFixture();
    const queued: (() => void)[] = [];
    const renderer = new FrameRenderer(f.host, { requestFrame: (cb) => queued.push(cb) });
    renderer.startRenderLoop();
    expect(queued).toHaveLength(1);
    f.host.toolManager = { render: () => { throw new Error('tool broke'); } };
    expect(() => queued.shift()!()).toThrow('tool broke');
    expect(queued).toHaveLength(1);
  });
});
