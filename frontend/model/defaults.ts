// The values a new project starts with. Every function builds fresh records, so two projects never
// share a nested object.

import { newSheetId } from './ids';
import type {
  GridSettings,
  Layer,
  MeshSettings,
  Project,
  ResultsDisplay,
  Sheet,
  SolverSettings,
  TabId,
  TabViewSettings,
  ViewSettings,
} from './types';

export const TAB_IDS: readonly TabId[] = ['geometry', 'materials', 'boundary', 'mesh', 'calculate', 'results', 'sheets'];

export const createDefaultGrid = (): GridSettings => ({ size: 5, visible: true, snap: true, snapTolerance: 1 });

export const createDefaultMeshSettings = (): MeshSettings => ({ refinementLevel: 3, minAngle: 20, maxArea: 0 });

export const createDefaultSolverSettings = (): SolverSettings => ({
  maxIterations: 5000,
  convergenceTolerance: 1e-10,
  solver: 'cholesky',
});

export const createDefaultResultsDisplay = (): ResultsDisplay => ({
  colorScale: 'auto',
  minTemp: 0,
  maxTemp: 100,
  isothermCount: 10,
  showIsothermValues: false,
  showMesh: true,
  fluxArrowScale: 'medium',
  fluxArrowDensity: 'medium',
  decimalPlaces: 2,
});

export function createDefaultLayers(): Layer[] {
  const layer = (n: number, name: string, color: string, materialId: string): Layer => ({
    id: `layer-${n}`,
    name,
    visible: true,
    calcActive: true,
    color,
    materialId,
  });
  return [
    layer(1, 'Wood', '#8B6914', 'wood'),
    layer(2, 'Glass', '#88CCEE', 'glass'),
    layer(3, 'Insulation', '#FFD700', 'insulation'),
    layer(4, 'Air', '#D0E8FF', 'air'),
  ];
}

// One column of switches per tab, in TAB_IDS order; 1 = on.
const VIEW_SWITCHES: Record<keyof TabViewSettings, readonly number[]> = {
  grid: [1, 1, 1, 1, 1, 1, 1],
  axes: [1, 1, 1, 1, 1, 1, 1],
  regionFills: [1, 1, 1, 1, 1, 0, 0],
  regionOutlines: [1, 1, 1, 1, 1, 1, 1],
  regionLabels: [0, 0, 0, 0, 0, 0, 0],
  bcEdges: [0, 0, 1, 0, 1, 1, 0],
  bcLabels: [0, 0, 1, 0, 0, 0, 0],
  materialLegend: [0, 1, 0, 0, 0, 0, 0],
  meshWireframe: [0, 0, 0, 1, 1, 0, 0],
  temperatureMap: [0, 0, 0, 0, 0, 1, 0],
  isotherms: [0, 0, 0, 0, 0, 1, 0],
  heatFluxArrows: [0, 0, 0, 0, 0, 0, 0],
  frsiPoint: [0, 0, 0, 0, 0, 1, 0],
};

export function createDefaultTabViewSettings(tab: TabId): TabViewSettings {
  const column = TAB_IDS.indexOf(tab);
  const entries = Object.entries(VIEW_SWITCHES).map(([name, values]) => [name, values[column] === 1]);
  return Object.fromEntries(entries) as TabViewSettings;
}

export function createDefaultViewSettings(): ViewSettings {
  return Object.fromEntries(TAB_IDS.map((tab) => [tab, createDefaultTabViewSettings(tab)])) as ViewSettings;
}

export function createDefaultSheet(): Sheet {
  return {
    id: newSheetId(),
    name: 'Sheet 1',
    paperSize: 'A4',
    orientation: 'landscape',
    viewports: [],
    annotations: [],
    titleBlock: null,
  };
}

/** Width × height in millimetres, landscape. */
export const paperSizes: Readonly<Record<string, { width: number; height: number }>> = {
  A4: { width: 297, height: 210 },
  A3: { width: 420, height: 297 },
  A2: { width: 594, height: 420 },
};

export function getSheetPaperSize(sheet: Pick<Sheet, 'paperSize' | 'orientation'>): { width: number; height: number } {
  const size = Object.hasOwn(paperSizes, sheet.paperSize) ? paperSizes[sheet.paperSize] : paperSizes.A4;
  return sheet.orientation === 'portrait' ? { width: size.height, height: size.width } : { ...size };
}

export function createDefaultProject(): Project {
  const layers = createDefaultLayers();
  return {
    version: '1.0',
    units: 'mm',
    grid: createDefaultGrid(),
    meshSettings: createDefaultMeshSettings(),
    solverSettings: createDefaultSolverSettings(),
    resultsDisplay: createDefaultResultsDisplay(),
    layers,
    activeLayerId: layers[0].id,
    regions: [],
    materials: [],
    boundaryConditions: [],
    psiComponents: [],
    psiDimensionSystem: 'internal',
    sheets: [createDefaultSheet()],
    groups: [],
    viewSettings: createDefaultViewSettings(),
  };
}
