// The model view's animation-frame loop: per frame it decides from the active
// tab's visibility flags what to draw, and draws it in a fixed order.

import { createDefaultTabViewSettings } from '../../model/defaults';
import type { Point2D, Results, TabViewSettings } from '../../model/types';
import { FIXED_FRSI_COLORS, drawFrsiMarker } from '../../results/drawing/frsi-marker';
import { FluxArrowRenderer } from '../../results/drawing/flux-arrow-renderer';
import { IsothermRenderer } from '../../results/drawing/isotherm-renderer';
import { interpolateTemperature, renderProbeTooltip } from '../../results/drawing/probe';
import { colorRange, scaleOptionsOf, type ScaleOptions } from '../../results/drawing/scale-options';
import { TemperatureMapRenderer } from '../../results/drawing/temperature-map-renderer';
import { documentTheme, themeColor, type ThemeReader } from '../../ui/canvas/theme-colors';
import type { ViewTransform } from '../../ui/canvas/view-transform';
import type { FrameHost } from './frame-host';
import { SnapRenderer } from './snap-renderer';

const FLUX_SCALES: Record<string, number> = { small: 1, medium: 2, large: 4 };
const PANEL_FALLBACK = '#1a1a2e';

export interface FrameRendererOptions {
  theme?: ThemeReader;
  requestFrame?: (callback: () => void) => unknown;
}

export class FrameRenderer {
  readonly snapRenderer = new SnapRenderer();
  readonly resultsRenderer: TemperatureMapRenderer;
  readonly isothermRenderer: IsothermRenderer;
  readonly fluxRenderer = new FluxArrowRenderer();

  showTempMap = true;
  showIsotherms = true;
  showFlux = false;
  showMesh = true;
  showTempProbe = true;
  fluxScale = 2;
  probeTemp: number | null = null;

  private readonly theme: ThemeReader;
  private readonly requestFrame: (callback: () => void) => unknown;

  constructor(
    readonly host: FrameHost,
    options: FrameRendererOptions = {},
  ) {
    this.theme = options.theme ?? documentTheme;
    this.requestFrame = options.requestFrame ?? ((callback) => requestAnimationFrame(callback));
    this.resultsRenderer = new TemperatureMapRenderer(this.theme);
    this.isothermRenderer = new IsothermRenderer();
  }

  /** The next frame is asked for before this one draws, so one failing frame does not end the loop. */
  startRenderLoop(): void {
    const tick = (): void => {
      this.requestFrame(tick);
      this.renderFrame();
    };
    this.requestFrame(tick);
  }

  getTabVisibility(): TabViewSettings {
    return this.host.project.viewSettings[this.host.activeTab] ?? createDefaultTabViewSettings('geometry');
  }

  renderFrame(): void {
    const host = this.host;
    const { ctx, viewport, project, canvas } = host;
    const results = host.results;
    const v = this.getTabVisibility();
    const display = project.resultsDisplay;
    const scale = scaleOptionsOf(display);
    const resultsShown = host.activeTab === 'results' && results !== null;
    const mapOn = resultsShown && this.showTempMap && v.temperatureMap;
    const preview = host.previewMesh;
    const previewOn = preview !== null && host.activeTab === 'mesh' && results === null && v.meshWireframe;

    if (mapOn) {
      const [min, max] = colorRange(results, scale);
      host.meshView.renderResults(results.mesh.nodes, results.mesh.triangles, results.temperatures, viewport, min, max, this.showMesh);
    } else if (previewOn) {
      const quality = host.showMeshQuality && preview.triMinAngles !== undefined;
      host.meshView.renderMeshPreview(preview.nodes, preview.triangles, viewport, preview.triMinAngles, quality);
    } else {
      host.meshView.clear();
    }

    ctx.clearRect(0, 0, canvas.width, canvas.height);
    if (!mapOn && !previewOn) {
      ctx.fillStyle = themeColor(this.theme, '--bg-panel', PANEL_FALLBACK);
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    if (mapOn && !host.meshView.initialized) this.resultsRenderer.render(ctx, viewport, results, scale, this.showMesh, false);

    if (v.grid) host.gridRenderer.render(ctx, viewport, project.grid.size, project.grid.visible, v.axes);
    if (mapOn && v.frsiPoint) this.renderFrsiMarker(ctx, viewport, results, scale);

    const selected = host.selection.getSelectedRegionIds();
    const geometry = host.geometryRenderer;
    geometry.render(ctx, viewport, project.regions, project.materials, selected, project.boundaryConditions, v.bcEdges, v.bcLabels, project.layers, host.activeTab, v);
    if (host.showDimensions) geometry.renderDimensions(ctx, viewport, project.regions, selected, project.layers);
    if (project.groups.length > 0) geometry.renderGroups(ctx, viewport, project.groups, project.regions);
    if (host.overlaps.length > 0 && host.activeTab === 'geometry') geometry.renderOverlaps(ctx, viewport, host.overlaps);

    if (resultsShown && this.showIsotherms && v.isotherms) {
      this.isothermRenderer.render(ctx, viewport, results, display.isothermCount, display.showIsothermValues, display.decimalPlaces);
    }
    if (resultsShown && this.showFlux && v.heatFluxArrows) {
      const fluxScale = Object.hasOwn(FLUX_SCALES, display.fluxArrowScale) ? FLUX_SCALES[display.fluxArrowScale] : this.fluxScale;
      this.fluxRenderer.render(ctx, viewport, results, fluxScale, display.fluxArrowDensity);
    }

    host.toolManager.render(ctx);
    if (host.overlapCount > 1) geometry.renderOverlapBadge(ctx, host.mouseScreenPos, host.overlapCount);
    this.snapRenderer.render(ctx, viewport, host.currentSnap);
    if (mapOn) this.resultsRenderer.renderLegend(ctx, canvas.width, canvas.height, results, scale);
    if (this.probeTemp !== null) this.renderProbeTooltip(ctx);
  }

  updateProbeTemp(worldPos: Point2D): void {
    const host = this.host;
    this.probeTemp =
      host.activeTab === 'results' && host.results !== null && this.showTempProbe ? this.interpolateTemperature(worldPos) : null;
  }

  getProbeTemp(): number | null {
    return this.probeTemp;
  }

  interpolateTemperature(point: Point2D): number | null {
    return interpolateTemperature(this.host.results, point);
  }

  renderFrsiMarker(ctx: CanvasRenderingContext2D, viewport: ViewTransform, results: Results, scaleOptions: ScaleOptions): void {
    drawFrsiMarker(ctx, viewport, results, scaleOptions.decimalPlaces, FIXED_FRSI_COLORS);
  }

  renderProbeTooltip(ctx: CanvasRenderingContext2D): void {
    if (this.probeTemp === null) return;
    const host = this.host;
    renderProbeTooltip(ctx, host.viewport, host.mouseWorldPos, this.probeTemp, host.project.resultsDisplay.decimalPlaces, this.theme);
  }
}
