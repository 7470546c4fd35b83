// Parsed project file → Project. Accepts the current form and the older form of the shipped
// examples in any mix, fills every missing value from the defaults, and moves the id counters past
// the read project's numbers.

import { createDefaultLayers, createDefaultProject, createDefaultTabViewSettings, TAB_IDS } from './defaults';
import { resyncAllIds } from './ids';
import { field, finiteJsonCopy, isFiniteNumber, isMissing, isObject, isPresent, isSet, type JsonObject } from './json-value';
import { FALLBACK_MATERIAL_ID, findLibraryMaterial } from './materials';
import type {
  BoundaryCondition,
  EdgeRef,
  Group,
  Layer,
  Material,
  Project,
  PsiComponent,
  Region,
  Sheet,
  ViewSettings,
} from './types';

/** A number, or null: the saved form of one that was not finite. */
const isNumberOrNull = (v: unknown): boolean => v === null || typeof v === 'number';

/**
 * Ranges the settings panels allow. Values outside them would drive loops or number formatting
 * (isotherm levels, decimals, mesher limits, solver iterations), so they fall back to the default,
 * as does a setting of another type: no setting is taken from a text.
 */
const accepts = {
  size: isNumberOrNull,
  snapTolerance: isNumberOrNull,
  convergenceTolerance: isNumberOrNull,
  minTemp: isNumberOrNull,
  maxTemp: isNumberOrNull,
  // The levels of the mesh panel's table; anything else would not name an edge length.
  refinementLevel: (v: unknown) => Number.isInteger(v) && (v as number) >= 1 && (v as number) <= 5,
  minAngle: (v: unknown) => isFiniteNumber(v) && v >= 0 && v <= 34,
  maxArea: (v: unknown) => isFiniteNumber(v) && v >= 0,
  maxIterations: (v: unknown) => Number.isSafeInteger(v) && (v as number) > 0,
  isothermCount: (v: unknown) => Number.isInteger(v) && (v as number) >= 0 && (v as number) <= 50,
  decimalPlaces: (v: unknown) => Number.isInteger(v) && (v as number) >= 1 && (v as number) <= 4,
};

const oneOf =
  <T extends string>(...allowed: T[]) =>
  (v: unknown): v is T =>
    allowed.includes(v as T);

const isColorScale = oneOf('auto', 'manual');
const isArrowScale = oneOf('small', 'medium', 'large');
const isArrowDensity = oneOf('low', 'medium', 'high');
const isDimensionSystem = oneOf('internal', 'external', 'overall');

function fail(message: string): never {
  throw new Error(`Invalid project file: ${message}`);
}

/**
 * Far deeper than any document the writer produces. Values nested thousands deep could not be
 * written back (serialising recurses), so a document past this fixed depth is refused.
 */
const MAX_DEPTH = 64;

/** The solutions are the results readers' concern; this reader never looks at them. */
const RESULT_KEYS = new Set(['results', 'groupResults']);

/**
 * The file with non-finite numbers as null, so that what is read is what a save writes and a
 * second read finds the same values; refused when nested too deep to be written again.
 */
function normalised(file: JsonObject): JsonObject {
  const project: JsonObject = {};
  for (const key of Object.keys(file)) {
    if (RESULT_KEYS.has(key)) continue;
    Object.defineProperty(project, key, { value: file[key], enumerable: true, writable: true, configurable: true });
  }
  const copy = finiteJsonCopy(project, MAX_DEPTH);
  if (!copy) fail(`values are nested deeper than ${MAX_DEPTH} levels`);
  return copy.value as JsonObject;
}

function checkShape(file: unknown): asserts file is JsonObject {
  if (!isObject(file)) fail('expected a JSON object');
  const regions = field(file, 'regions');
  if (isPresent(regions) && !Array.isArray(regions)) fail('"regions" must be an array');
  const materials = field(file, 'materials');
  if (isPresent(materials) && !Array.isArray(materials) && !isObject(materials)) {
    fail('"materials" must be an array or object');
  }
  const conditions = field(file, 'boundaryConditions');
  if (isPresent(conditions) && !Array.isArray(conditions)) fail('"boundaryConditions" must be an array');
}

/** The entries of a list the fill must walk; anything else is a malformed file. */
function entriesOf(value: unknown, what: string): JsonObject[] {
  if (!Array.isArray(value)) fail(`${what} must be a list`);
  return value.map((entry, i) => (isObject(entry) ? entry : fail(`${what} entry ${i + 1} is not an object`)));
}

/** How an error names a value that is not a number. */
function describeValue(value: unknown): string {
  if (typeof value === 'string') return `the text ${JSON.stringify(value.length > 32 ? `${value.slice(0, 32)}…` : value)}`;
  if (Array.isArray(value)) return 'a list';
  return isObject(value) ? 'an object' : String(value);
}

/**
 * A number of the model (a coordinate, a conductivity, a temperature...). Null and absence read as
 * before; any other type refuses the file, a numeric text too: the writer never writes one, and
 * carried as a text it would be joined rather than added in the editor and the mesh.
 */
function numberAt(value: unknown, what: string): number {
  if (isMissing(value) || typeof value === 'number') return value as number;
  fail(`${what} must be a number, not ${describeValue(value)}`);
}

function pairsOf(value: unknown, what: string): unknown[][] {
  if (!Array.isArray(value)) fail(`${what} must be a list of pairs`);
  return value.map((pair, i) => (Array.isArray(pair) ? pair : fail(`${what}: entry ${i + 1} is not a pair`)));
}

/** Copies each key of `from` that is present and accepted into `into`. */
function overlay<T extends object>(into: T, from: unknown, keys: (keyof T & string)[], accept?: Partial<Record<string, (v: unknown) => boolean>>): void {
  for (const key of keys) {
    const value = field(from, key);
    if (!isPresent(value)) continue;
    const test = accept?.[key];
    if (test && !test(value)) continue;
    (into as Record<string, unknown>)[key] = value;
  }
}

function readLayers(value: unknown): Layer[] | null {
  if (!isSet(value)) return null;
  const entries = entriesOf(value, '"layers"');
  if (entries.length === 0) return null;
  return entries.map((l) => ({
    id: l.id as string,
    name: l.name as string,
    // A layer without these switches is read as hidden and not calculation-active.
    visible: (l.visible ?? false) as boolean,
    calcActive: (l.calcActive ?? false) as boolean,
    color: l.color as string,
    materialId: (isMissing(l.materialId) ? FALLBACK_MATERIAL_ID : l.materialId) as string,
  }));
}

function readRegions(value: unknown, firstLayerId: string): Region[] {
  return entriesOf(value, '"regions"').map((r, i) => {
    const what = `region ${i + 1} polygon`;
    return {
      id: r.id as string,
      name: r.name as string,
      materialId: r.material as string,
      vertices: pairsOf(r.polygon, what).map(([x, y], j) => ({
        x: numberAt(x, `${what}: entry ${j + 1} x`),
        y: numberAt(y, `${what}: entry ${j + 1} y`),
      })),
      layerId: (isMissing(r.layerId) ? firstLayerId : r.layerId) as string,
    };
  });
}

function readMaterials(value: unknown): Material[] {
  if (Array.isArray(value)) {
    return entriesOf(value, '"materials"').map((m, i) => ({
      id: m.id as string,
      name: m.name as string,
      conductivity: numberAt(m.conductivity, `"materials" entry ${i + 1} conductivity`),
      emissivity: numberAt(m.emissivity, `"materials" entry ${i + 1} emissivity`),
      category: m.category as string,
      color: m.color as string,
    }));
  }
  // Older map form: id → { conductivity, emissivity }; the library completes the rest.
  return Object.keys(value as JsonObject).map((id) => {
    const props = (value as JsonObject)[id];
    if (!isObject(props)) fail(`material "${id}" is not an object`);
    const library = findLibraryMaterial(id);
    return {
      id,
      name: library?.name ?? id,
      conductivity: numberAt(props.conductivity, `material "${id}" conductivity`),
      emissivity: numberAt(props.emissivity, `material "${id}" emissivity`),
      category: library?.category ?? 'solid',
      color: library?.color ?? '#888888',
    };
  });
}

/** Library materials that regions use but the file does not hold, once per id, in region order. */
function completeFromLibrary(materials: Material[], regions: Region[]): Material[] {
  const known = new Set(materials.map((m) => m.id));
  const added: Material[] = [];
  for (const region of regions) {
    const library = findLibraryMaterial(region.materialId);
    if (!library || known.has(library.id)) continue;
    known.add(library.id);
    added.push({ ...library });
  }
  return [...materials, ...added];
}

/** "{tag} BC"; a tag that is no text does not name the condition. */
const fallbackName = (tag: unknown): string => (typeof tag === 'string' ? `${tag} BC` : 'BC');

function readBoundaryConditions(value: unknown): BoundaryCondition[] {
  const entries = entriesOf(value, '"boundaryConditions"');
  // A condition without id gets "bc" + its position, skipping any id the file already uses.
  // Positions rise and each fallback is above the one before, so the search resumes there.
  const used = new Set(entries.map((e) => e.id).filter((id) => !isMissing(id)));
  let next = 1;
  const fallbackId = (position: number): string => {
    let n = Math.max(position, next);
    while (used.has(`bc${n}`)) n++;
    next = n + 1;
    return `bc${n}`;
  };
  return entries.map((bc, i) => {
    const what = `"boundaryConditions" entry ${i + 1}`;
    const edges = `boundary condition ${i + 1} edges`;
    return {
      id: (isMissing(bc.id) ? fallbackId(i + 1) : bc.id) as string,
      name: (isMissing(bc.name) ? fallbackName(bc.tag) : bc.name) as string,
      type: bc.type as string,
      temperature: numberAt(bc.temperature, `${what} temperature`),
      filmCoefficient: numberAt(bc.h, `${what} h`),
      emissivity: isMissing(bc.emissivity) ? 0 : numberAt(bc.emissivity, `${what} emissivity`),
      tag: bc.tag as string,
      edges: pairsOf(bc.edges, edges).map(([regionId, edgeIndex], j): EdgeRef => ({
        regionId: regionId as string,
        edgeIndex: numberAt(edgeIndex, `${edges}: entry ${j + 1} edge index`),
      })),
    };
  });
}

function readPsiComponents(value: unknown, what: string): PsiComponent[] {
  return entriesOf(value, what).map((c, i) => ({
    id: c.id as string,
    name: c.name as string,
    uValue: numberAt(c.uValue, `${what} entry ${i + 1} uValue`),
    length: numberAt(c.length, `${what} entry ${i + 1} length`),
  }));
}

const isPositive = (v: unknown): boolean => isFiniteNumber(v) && v > 0;
const textOrEmpty = (v: unknown): string => (typeof v === 'string' ? v : '');

/** A viewport the sheet views can place and scale: finite numbers, a positive size and scale. */
function isUsableViewport(v: JsonObject): boolean {
  const center = v.modelCenter;
  return (
    isFiniteNumber(v.x) &&
    isFiniteNumber(v.y) &&
    isPositive(v.width) &&
    isPositive(v.height) &&
    isPositive(v.modelScale) &&
    isFiniteNumber(field(center, 'x')) &&
    isFiniteNumber(field(center, 'y'))
  );
}

const ANNOTATION_NUMBERS = ['x2', 'y2', 'offset'];
const ANNOTATION_TEXTS: Partial<Record<string, string>> = { text: 'text', arrow: 'label' };

/** The annotation with its texts made texts, or null when one of its numbers is unusable. */
function usableAnnotation(a: JsonObject): JsonObject | null {
  if (!isFiniteNumber(a.x) || !isFiniteNumber(a.y)) return null;
  const data: JsonObject = isObject(a.data) ? { ...a.data } : {};
  if (ANNOTATION_NUMBERS.some((key) => isPresent(data[key]) && !isFiniteNumber(data[key]))) return null;
  if (isPresent(data.fontSize) && !isPositive(data.fontSize)) return null;
  const textKey = typeof a.type === 'string' ? ANNOTATION_TEXTS[a.type] : undefined;
  if (textKey) data[textKey] = textOrEmpty(data[textKey]);
  return { ...a, data };
}

function readTitleBlock(value: unknown): JsonObject | null {
  if (!isObject(value)) return null;
  const block: JsonObject = { ...value };
  for (const key of ['company', 'project', 'author', 'date', 'scale', 'drawingNumber']) {
    block[key] = textOrEmpty(block[key]);
  }
  return block;
}

/**
 * Sheets are carried as they are, except for what the sheet views cannot draw or edit: viewports
 * and annotations with unusable numbers are dropped, texts that are not texts become empty, and the
 * lists the writer needs are completed, so a project read from such a file can still be saved.
 */
function readSheets(value: unknown): Sheet[] | null {
  if (!isSet(value)) return null;
  const entries = entriesOf(value, '"sheets"');
  if (entries.length === 0) return null;
  return entries.map((s) => ({
    ...s,
    viewports: Array.isArray(s.viewports) ? s.viewports.filter((v) => isObject(v) && isUsableViewport(v)) : [],
    annotations: Array.isArray(s.annotations)
      ? s.annotations.flatMap((a) => (isObject(a) ? (usableAnnotation(a) ?? []) : []))
      : [],
    titleBlock: readTitleBlock(s.titleBlock),
  })) as unknown as Sheet[];
}

function readGroups(value: unknown): Group[] | null {
  if (!isSet(value)) return null;
  const entries = entriesOf(value, '"groups"');
  if (entries.length === 0) return null;
  return entries.map((g, i) => ({
    id: g.id as string,
    name: g.name as string,
    regionIds: g.regionIds as string[],
    bcIds: g.bcIds as string[],
    // The writer needs an origin to save the project again.
    origin: isObject(g.origin)
      ? { x: numberAt(g.origin.x, `group ${i + 1} origin x`), y: numberAt(g.origin.y, `group ${i + 1} origin y`) }
      : { x: 0, y: 0 },
    sourceFile: g.sourceFile as string,
    ...(!isMissing(g.psiComponents) ? { psiComponents: readPsiComponents(g.psiComponents, `group ${i + 1} psiComponents`) } : {}),
  }));
}

function readViewSettings(value: unknown, defaults: ViewSettings): ViewSettings {
  if (!isSet(value) || !isObject(value)) return defaults;
  const settings = { ...defaults };
  for (const tab of TAB_IDS) {
    const stored = field(value, tab);
    // Keys outside the thirteen switches are carried along.
    if (isObject(stored)) settings[tab] = { ...createDefaultTabViewSettings(tab), ...stored };
  }
  return settings;
}

/** Validates a parsed project file and builds the project; throws on a malformed file. */
export function readProjectFile(parsed: unknown): Project {
  checkShape(parsed);
  const file = normalised(parsed);
  const project = createDefaultProject();

  if (isSet(file.version)) project.version = file.version as string;
  if (isSet(file.units)) project.units = file.units as string;
  if (isSet(file.grid)) overlay(project.grid, file.grid, ['size', 'visible', 'snap', 'snapTolerance'], accepts);
  overlay(project.meshSettings, file.meshSettings, ['refinementLevel', 'minAngle', 'maxArea'], accepts);
  if (isSet(file.solverSettings)) {
    overlay(project.solverSettings, file.solverSettings, ['maxIterations', 'convergenceTolerance'], accepts);
  }
  if (isSet(file.resultsDisplay)) {
    const display = project.resultsDisplay;
    overlay(display, file.resultsDisplay, ['minTemp', 'maxTemp', 'isothermCount', 'showIsothermValues', 'decimalPlaces'], accepts);
    const stored = file.resultsDisplay;
    const colorScale = field(stored, 'colorScale');
    if (isColorScale(colorScale)) display.colorScale = colorScale;
    const arrowScale = field(stored, 'fluxArrowScale');
    if (isArrowScale(arrowScale)) display.fluxArrowScale = arrowScale;
    const arrowDensity = field(stored, 'fluxArrowDensity');
    if (isArrowDensity(arrowDensity)) display.fluxArrowDensity = arrowDensity;
  }

  const layers = readLayers(file.layers);
  if (layers) {
    project.layers = layers;
    project.activeLayerId = (isMissing(file.activeLayerId) ? layers[0].id : file.activeLayerId) as string;
  } else {
    project.layers = createDefaultLayers();
    project.activeLayerId = project.layers[0].id;
  }

  if (isSet(file.regions)) project.regions = readRegions(file.regions, project.layers[0].id);
  if (isSet(file.materials)) project.materials = readMaterials(file.materials);
  project.materials = completeFromLibrary(project.materials, project.regions);
  if (isSet(file.boundaryConditions)) project.boundaryConditions = readBoundaryConditions(file.boundaryConditions);
  if (isSet(file.psiComponents)) project.psiComponents = readPsiComponents(file.psiComponents, '"psiComponents"');
  if (isDimensionSystem(file.psiDimensionSystem)) project.psiDimensionSystem = file.psiDimensionSystem;

  const sheets = readSheets(file.sheets);
  if (sheets) project.sheets = sheets;
  const groups = readGroups(file.groups);
  if (groups) project.groups = groups;
  project.viewSettings = readViewSettings(file.viewSettings, project.viewSettings);

  resyncAllIds(project);
  return project;
}
