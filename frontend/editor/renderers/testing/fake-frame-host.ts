// A frame host of plain fields around a recording context, with a log that the
// spied layers write their names into, in drawing order.

import { createDefaultProject } from '../../../model/defaults';
import type { Project } from '../../../model/types';
import type { MeshLayer } from '../../../results/drawing/mesh-layer';
import { RecordingContext } from '../../../results/testing/recording-context';
import { fixedTransform, noTheme } from '../../../results/testing/fixtures';
import type { FrameHost } from '../frame-host';
import { FrameRenderer } from '../frame-renderer';
import { GeometryRenderer } from '../geometry-renderer';
import { GridRenderer } from '../grid-renderer';

type Mutable<T> = { -readonly [K in keyof T]: T[K] };

export interface FrameFixture {
  host: Mutable<FrameHost>;
  renderer: FrameRenderer;
  rec: RecordingContext;
  /** Layer names in the order they were drawn. */
  log: string[];
  meshView: MeshLayer & { initialized: boolean; lastArgs: unknown[] };
}

function spy<T extends object>(log: string[], target: T, methods: Partial<Record<keyof T, string>>): void {
  for (const [method, name] of Object.entries(methods) as [keyof T & string, string][]) {
    const original = (target[method] as (...args: unknown[]) => unknown).bind(target);
    (target as Record<string, unknown>)[method] = (...args: unknown[]) => {
      log.push(name);
      return original(...args);
    };
  }
}

export function frameFixture(project: Project = createDefaultProject()): FrameFixture {
  const log: string[] = [];
  const rec = new RecordingContext();
  const meshView = {
    initialized: true,
    lastArgs: [] as unknown[],
    renderResults: (...args: unknown[]) => {
      log.push('gpu results');
      meshView.lastArgs = args;
    },
    renderMeshPreview: (...args: unknown[]) => {
      log.push('gpu preview');
      meshView.lastArgs = args;
    },
    clear: () => log.push('gpu clear'),
  };
  const host: Mutable<FrameHost> = {
    project,
    results: null,
    previewMesh: null,
    showMeshQuality: false,
    overlaps: [],
    activeTab: 'geometry',
    showDimensions: false,
    currentSnap: null,
    mouseWorldPos: { x: 0, y: 0 },
    mouseScreenPos: { x: 0, y: 0 },
    overlapCount: 0,
    canvas: rec.canvas,
    ctx: rec.ctx,
    viewport: fixedTransform(),
    meshView,
    gridRenderer: new GridRenderer(noTheme),
    geometryRenderer: new GeometryRenderer(noTheme),
    selection: { getSelectedRegionIds: () => new Set<string>() },
    toolManager: { render: () => log.push('tool') },
  };
  const renderer = new FrameRenderer(host, { theme: noTheme, requestFrame: () => {} });
  spy(log, rec, { clearRect: 'clear 2-D' } as never);
  spy(log, host.gridRenderer, { render: 'grid' });
  spy(log, host.geometryRenderer, {
    render: 'geometry',
    renderDimensions: 'dimensions',
    renderGroups: 'groups',
    renderOverlaps: 'overlaps',
    renderOverlapBadge: 'badge',
  });
  spy(log, renderer, { renderFrsiMarker: 'frsi', renderProbeTooltip: 'probe' });
  spy(log, renderer.resultsRenderer, { render: '2-D map', renderLegend: 'legend' });
  spy(log, renderer.isothermRenderer, { render: 'isotherms' });
  spy(log, renderer.fluxRenderer, { render: 'arrows' });
  spy(log, renderer.snapRenderer, { render: 'snap' });
  return { host, renderer, rec, log, meshView };
}
