// Records of one cross-section model. Plain data only: snapshots are replaced, never changed in place.
// Lengths are model millimetres (x right, y up) unless a record says sheet millimetres (y down).


export interface Point2D {
  x: number;
  y: number;
}

export interface GridSettings {
  size: number;
  visible: boolean;
  snap: boolean;
  snapTolerance: number;
}

export interface MeshSettings {
  /** 1 (coarse) .. 5 (fine). */
  refinementLevel: number;
  /** Degrees. */
  minAngle: number;
  /** mm²; 0 means no limit. */
  maxArea: number;
  /** Run-time values of the mesh panel's sliders; never written to a file. */
  minEdgeLength?: number;
  maxEdgeLength?: number;
}

export type SolverChoice = 'cholesky' | 'cg' | 'cg-webgpu';

export interface SolverSettings {
  maxIterations: number;
  convergenceTolerance: number;
  /** Not written to files: a read project always has "cholesky". */
  solver: SolverChoice;
}

export type ColorScaleMode = 'auto' | 'manual';
export type FluxArrowScale = 'small' | 'medium' | 'large';
export type FluxArrowDensity = 'low' | 'medium' | 'high';

export interface ResultsDisplay {
  colorScale: ColorScaleMode;
  minTemp: number;
  maxTemp: number;
  isothermCount: number;
  showIsothermValues: boolean;
  showMesh: boolean;
  fluxArrowScale: FluxArrowScale;
  fluxArrowDensity: FluxArrowDensity;
  decimalPlaces: number;
}

export interface Layer {
  id: string;
  name: string;
  visible: boolean;
  calcActive: boolean;
  color: string;
  materialId: string;
}

export interface Region {
  id: string;
  name: string;
  materialId: string;
  /** Open ring, at least three vertices, either winding. */
  vertices: Point2D[];
  layerId: string;
  /** The two source regions of a union or difference; kept in the snapshot only. */
  children?: Region[];
  isMerged?: boolean;
}

export type MaterialCategory = 'solid' | 'glazing' | 'insulation' | 'gas';

export interface Material {
  id: string;
  name: string;
  conductivity: number;
  emissivity: number;
  /** One of MaterialCategory; imported texts outside it are carried unchanged. */
  category: MaterialCategory | string;
  color: string;
}

export type BoundaryType = 'convective' | 'adiabatic' | 'fixed_temp';
export type BoundaryTag = 'interior' | 'exterior' | 'adiabatic' | '';

export interface EdgeRef {
  regionId: string;
  /** Edge i runs from vertex i to vertex (i + 1) mod n. */
  edgeIndex: number;
}

export interface BoundaryCondition {
  id: string;
  name: string;
  /** One of BoundaryType; texts read from a file are carried unchanged. */
  type: BoundaryType | string;
  temperature: number;
  filmCoefficient: number;
  emissivity: number;
  tag: BoundaryTag | string;
  /** Chosen in the boundary panel; never written to a file. */
  color?: string;
  edges: EdgeRef[];
}

export type BoundaryPreset = Omit<BoundaryCondition, 'id' | 'edges' | 'color'>;

export interface PsiComponent {
  id: string;
  name: string;
  uValue: number;
  length: number;
}

export interface Group {
  id: string;
  name: string;
  regionIds: string[];
  bcIds: string[];
  origin: Point2D;
  sourceFile: string;
  psiComponents?: PsiComponent[];
}

export type TabId = 'geometry' | 'materials' | 'boundary' | 'mesh' | 'calculate' | 'results' | 'sheets';

export interface TabViewSettings {
  grid: boolean;
  axes: boolean;
  regionFills: boolean;
  regionOutlines: boolean;
  regionLabels: boolean;
  bcEdges: boolean;
  bcLabels: boolean;
  materialLegend: boolean;
  meshWireframe: boolean;
  temperatureMap: boolean;
  isotherms: boolean;
  heatFluxArrows: boolean;
  frsiPoint: boolean;
}

export type ViewSettings = Record<TabId, TabViewSettings>;

export type PaperSize = 'A4' | 'A3' | 'A2';
export type SheetOrientation = 'landscape' | 'portrait';

/** Boxes on a sheet are in sheet millimetres, y down. */
export interface SheetViewport {
  id: string;
  x: number;
  y: number;
  width: number;
  height: number;
  /** Model point shown at the box's centre. */
  modelCenter: Point2D;
  /** Sheet millimetres per model millimetre (2 is 2:1, 0.1 is 1:10). */
  modelScale: number;
  showGeometry: boolean;
  showMaterialFills: boolean;
  showMesh: boolean;
  showTemperatureMap: boolean;
  showIsotherms: boolean;
  showFlux: boolean;
  showBCs: boolean;
  showBorder: boolean;
}

export interface TextAnnotationData {
  text: string;
  fontSize: number;
  bold: boolean;
  color: string;
}

export interface DimensionAnnotationData {
  x2: number;
  y2: number;
  offset: number;
}

export interface ArrowAnnotationData {
  x2: number;
  y2: number;
  label: string;
}

export interface TableAnnotationData {
  tableType: 'results' | 'materials';
}

export interface LegendAnnotationData {
  legendType: 'materials' | 'temperature' | 'boundary';
}

interface AnnotationOf<T extends string, D> {
  id: string;
  type: T;
  x: number;
  y: number;
  data: D;
}

export type SheetAnnotation =
  | AnnotationOf<'text', TextAnnotationData>
  | AnnotationOf<'dimension', DimensionAnnotationData>
  | AnnotationOf<'arrow', ArrowAnnotationData>
  | AnnotationOf<'table', TableAnnotationData>
  | AnnotationOf<'legend', LegendAnnotationData>;

export type SheetAnnotationType = SheetAnnotation['type'];
export type SheetAnnotationData = SheetAnnotation['data'];

export interface TitleBlock {
  company: string;
  project: string;
  author: string;
  /** ISO calendar date, e.g. "2026-12-15". */
  date: string;
  scale: string;
  drawingNumber: string;
}

export interface Sheet {
  id: string;
  name: string;
  paperSize: PaperSize | string;
  orientation: SheetOrientation | string;
  viewports: SheetViewport[];
  annotations: SheetAnnotation[];
  titleBlock: TitleBlock | null;
}

export type PsiDimensionSystem = 'internal' | 'external' | 'overall';

export interface Project {
  version: string;
  units: string;
  grid: GridSettings;
  meshSettings: MeshSettings;
  solverSettings: SolverSettings;
  resultsDisplay: ResultsDisplay;
  layers: Layer[];
  activeLayerId: string;
  regions: Region[];
  materials: Material[];
  boundaryConditions: BoundaryCondition[];
  psiComponents: PsiComponent[];
  psiDimensionSystem: PsiDimensionSystem;
  sheets: Sheet[];
  groups: Group[];
  viewSettings: ViewSettings;
}

// ---- Solution records (kept by the editor, stored in the project file in their own form) ----

/** Heat-flux density −k·∇T of one triangle, W/m². */
export interface FluxVector {
  qx: number;
  qy: number;
}

/** A mesh node: the exact coordinates of the first triangulation vertex that opened it. */
export interface OutputPoint {
  x: number;
  y: number;
}

/** A mesh triangle: node indices counter-clockwise and the index into the caller's region list. */
export interface OutputTriangle {
  n0: number;
  n1: number;
  n2: number;
  region_index: number;
}

/** What the mesher returns (mesh/); also the shape of a result's mesh and of a stored mesh. */
export interface TriangulateResult {
  nodes: OutputPoint[];
  triangles: OutputTriangle[];
}

export interface PostProcessResult {
  temperatures: number[];
  heat_fluxes: FluxVector[];
  u_factor: number;
  min_temp: number;
  max_temp: number;
  total_heat_flow: number;
  mesh: TriangulateResult;
  frsi: number | null;
  frsi_point: Point2D | null;
  min_interior_surface_temp: number | null;
}

export interface Results extends PostProcessResult {
  psi_value: number | null;
}

/** Group id → the group's own solution. */
export type GroupResults = Record<string, Results>;

// ---- On-disk form of the project file ----

export interface FileRegion {
  id: string;
  name: string;
  material: string;
  polygon: [number, number][];
  layerId: string;
}

export interface FileBoundaryCondition {
  id: string;
  name: string;
  edges: [string, number][];
  type: string;
  h: number;
  temperature: number;
  emissivity: number;
  tag: string;
}

export interface FileSheet {
  id: string;
  name: string;
  paperSize: string;
  orientation: string;
  viewports: SheetViewport[];
  annotations: SheetAnnotation[];
  titleBlock: TitleBlock | null;
}

// A group is stored exactly as it is held.
export type FileGroup = Group;

export interface FileResults {
  temperatures: number[];
  heat_fluxes: [number, number][];
  u_factor: number;
  min_temp: number;
  max_temp: number;
  total_heat_flow: number;
  frsi: number | null;
  frsi_point: Point2D | null;
  min_interior_surface_temp: number | null;
  psi_value: number | null;
  mesh: {
    nodes: [number, number][];
    triangles: [number, number, number, number][];
  };
}

export interface ProjectFile {
  version: string;
  units: string;
  grid: GridSettings;
  /** A layer is stored as the page holds it. */
  layers: Layer[];
  activeLayerId: string;
  regions: FileRegion[];
  materials: Material[];
  boundaryConditions: FileBoundaryCondition[];
  meshSettings: { refinementLevel: number; minAngle: number; maxArea: number };
  solverSettings: { maxIterations: number; convergenceTolerance: number };
  resultsDisplay: ResultsDisplay;
  psiComponents: PsiComponent[];
  psiDimensionSystem: string;
  sheets: FileSheet[];
  viewSettings: ViewSettings;
  groups: FileGroup[];
  results?: FileResults;
  groupResults?: Record<string, FileResults>;
}

/** What opening a project file gives. */
export interface LoadedProject {
  project: Project;
  results: Results | null;
  groupResults: GroupResults | null;
}

/** One overlapping pair of regions (A earlier than B in the list examined). */
export interface RegionOverlap {
  regionA: string;
  regionB: string;
  /** mm², all pieces of the common part. */
  overlapArea: number;
  /** The largest piece. */
  overlapPolygon: Point2D[];
}
