// THERM XML text into a project: materials, polygons as regions, boundary conditions, and the
// boundary segments as edge assignments. What cannot be used is skipped and counted by kind.

import { createDefaultProject } from '../model/defaults';
import { newBCId, newRegionId, resyncBCIds, resyncRegionIds } from '../model/ids';
import type { BoundaryCondition, Material, Point2D, Project, Region } from '../model/types';
import {
  categoryFromName,
  colorFromName,
  colorFromRgb,
  conditionTag,
  conditionType,
  leadingInteger,
  leadingNumber,
  refinementFromMeshLevel,
  uniqueSlug,
  unitFactor,
} from './thmx-rules';
import { descendants, elementsNamed, parentTag, parseThermRoot, ThmxError, type XmlElement, type XmlParser } from './xml-document';

/** How many of each kind the reader left out: "material", "polygon", "boundaryCondition", "segment", "repeatedEdge", "number". */
export type ThmxSkipped = Record<string, number>;

export interface ThmxImport {
  project: Project;
  skipped: ThmxSkipped;
}

/** Both end points of a segment within this distance of an edge's ends, in x and in y, mm. */
const MATCH_TOLERANCE = 0.1;

class Reading {
  readonly skipped: ThmxSkipped = {};

  skip(kind: string): void {
    this.skipped[kind] = (this.skipped[kind] ?? 0) + 1;
  }

  /** A number attribute: `fallback` when missing; also when unreadable, which is counted. */
  number(element: XmlElement, name: string, fallback: number): number {
    const text = element.getAttribute(name);
    if (text === null) return fallback;
    const value = leadingNumber(text);
    if (value !== null) return value;
    this.skip('number');
    return fallback;
  }
}

const text = (element: XmlElement, name: string): string => element.getAttribute(name) ?? '';

function readMaterials(reading: Reading, all: XmlElement[], ids: Set<string>): Material[] {
  const materials: Material[] = [];
  const names = new Set<string>();
  for (const element of all) {
    if (element.tagName !== 'Material') continue;
    const parent = parentTag(element);
    if (parent !== 'Materials' && parent !== 'THERM-XML') continue;
    const name = text(element, 'Name');
    if (name === '' || names.has(name)) {
      reading.skip('material');
      continue;
    }
    names.add(name);
    const side = (attribute: string, older: string) =>
      reading.number(element, element.hasAttribute(attribute) ? attribute : older, 0.9);
    const type = reading.number(element, 'Type', 0);
    materials.push({
      id: uniqueSlug(name, ids),
      name,
      conductivity: reading.number(element, 'Conductivity', 1),
      emissivity: (side('EmissivityFront', 'EmissivityIn') + side('EmissivityBack', 'EmissivityOut')) / 2,
      category: type === 1 ? 'gas' : categoryFromName(name),
      color: colorFromRgb(element.getAttribute('RGBColor')) ?? colorFromName(name),
    });
  }
  return materials;
}

function pointsOf(reading: Reading, element: XmlElement, factor: number): Point2D[] {
  return elementsNamed(element, 'Point').map((point) => ({
    x: reading.number(point, 'x', 0) * factor,
    y: reading.number(point, 'y', 0) * factor,
  }));
}

interface ReadRegions {
  regions: Region[];
  byNumber: Map<number, Region>;
}

function readRegions(reading: Reading, polygons: XmlElement[], modelFactor: number, materials: Material[], ids: Set<string>, layerId: string): ReadRegions {
  const regions: Region[] = [];
  const byNumber = new Map<number, Region>();
  polygons.forEach((polygon, index) => {
    const position = index + 1;
    const materialName = text(polygon, 'Material');
    let material = materials.find((m) => m.name === materialName);
    if (!material && materialName !== '') {
      material = {
        id: uniqueSlug(materialName, ids),
        name: materialName,
        conductivity: 1,
        emissivity: 0.9,
        category: categoryFromName(materialName),
        color: colorFromName(materialName),
      };
      materials.push(material);
    }
    const number = reading.number(polygon, 'ID', position);
    const vertices = pointsOf(reading, polygon, unitFactor(text(polygon, 'units'), modelFactor));
    if (vertices.length < 3) {
      reading.skip('polygon');
      return;
    }
    const region: Region = {
      id: newRegionId(),
      name: materialName || `Region ${position}`,
      materialId: material ? material.id : `region_${position}`,
      vertices,
      layerId,
    };
    regions.push(region);
    byNumber.set(number, region);
  });
  return { regions, byNumber };
}

function readConditions(reading: Reading, all: XmlElement[]): BoundaryCondition[] {
  const conditions: BoundaryCondition[] = [];
  for (const element of all) {
    if (element.tagName !== 'BoundaryCondition') continue;
    const parent = parentTag(element);
    if (parent !== 'BoundaryConditions' && parent !== 'THERM-XML') continue;
    const name = text(element, 'Name');
    if (name === '' || conditions.some((c) => c.name === name)) {
      reading.skip('boundaryCondition');
      continue;
    }
    const filmCoefficient = reading.number(element, 'H', 0);
    const temperature = reading.number(element, 'Temperature', 0);
    const eiChild = elementsNamed(element, 'Ei')[0];
    const ei = element.getAttribute('Ei') ?? eiChild?.textContent ?? '0.9';
    const emissivity = leadingNumber(ei) || 0.9;
    const type = conditionType({
      type: element.hasAttribute('Type') ? leadingInteger(element.getAttribute('Type')) : undefined,
      name,
      filmCoefficient,
      temperature,
      heatFlux: reading.number(element, 'HeatFlux', 0),
    });
    conditions.push({
      id: newBCId(),
      name,
      type,
      temperature,
      filmCoefficient,
      emissivity,
      tag: conditionTag(name, type, temperature),
      edges: [],
    });
  }
  return conditions;
}

const near = (a: Point2D, b: Point2D): boolean => Math.abs(a.x - b.x) < MATCH_TOLERANCE && Math.abs(a.y - b.y) < MATCH_TOLERANCE;

/** Index of the first edge of the ring whose ends are p and q, in either direction; -1 for none. */
export function matchingEdge(vertices: readonly Point2D[], p: Point2D, q: Point2D): number {
  const n = vertices.length;
  for (let i = 0; i < n; i++) {
    const a = vertices[i];
    const b = vertices[(i + 1) % n];
    if ((near(p, a) && near(q, b)) || (near(p, b) && near(q, a))) return i;
  }
  return -1;
}

function readSegments(reading: Reading, all: XmlElement[], modelFactor: number, conditions: BoundaryCondition[], found: ReadRegions): void {
  // An edge belongs to one condition at most: the first segment that names it wins.
  const assigned = new Set<string>();
  for (const segment of all) {
    if (segment.tagName !== 'BCPolygon') continue;
    const condition = conditions.find((c) => c.name === text(segment, 'BC'));
    if (!condition) {
      reading.skip('segment');
      continue;
    }
    const emissivity = leadingNumber(segment.getAttribute('Emissivity'));
    if (emissivity !== null && emissivity > 0) condition.emissivity = emissivity;
    const points = pointsOf(reading, segment, unitFactor(text(segment, 'units'), modelFactor));
    if (points.length < 2) {
      reading.skip('segment');
      continue;
    }
    const p = points[0];
    const q = points[points.length - 1];
    const preferred = segment.hasAttribute('PolygonID') ? found.byNumber.get(reading.number(segment, 'PolygonID', NaN)) : undefined;
    let match: { regionId: string; edgeIndex: number } | null = null;
    for (const region of preferred ? [preferred, ...found.regions] : found.regions) {
      const edgeIndex = matchingEdge(region.vertices, p, q);
      if (edgeIndex >= 0) {
        match = { regionId: region.id, edgeIndex };
        break;
      }
    }
    if (!match) {
      reading.skip('segment');
      continue;
    }
    const key = `${match.regionId}\u0000${match.edgeIndex}`;
    if (assigned.has(key)) {
      reading.skip('repeatedEdge');
      continue;
    }
    assigned.add(key);
    condition.edges.push(match);
  }
}

function modelUnits(root: XmlElement, all: XmlElement[]): string {
  const units = all.find((element) => element.tagName === 'Units');
  const fromElement = (units?.textContent ?? '').trim().toLowerCase();
  return fromElement || (root.getAttribute('units') ?? '').toLowerCase();
}

/**
 * Reads a THERM XML model. Throws `ThmxError` for text that is not well-formed XML or whose root
 * is not `THERM-XML`; any content it cannot use is skipped and counted in `skipped`.
 */
export function readThmx(source: string, parser?: XmlParser): ThmxImport {
  const root = parseThermRoot(source, parser);
  const all = descendants(root);
  const reading = new Reading();
  const project = createDefaultProject();
  const units = modelUnits(root, all);
  const modelFactor = units === 'inches' || units === 'inch' ? 25.4 : 1;

  const meshControl = all.find((element) => element.tagName === 'MeshControl');
  if (meshControl) {
    project.meshSettings.refinementLevel = refinementFromMeshLevel(reading.number(meshControl, 'MeshLevel', 7));
  }
  const ids = new Set<string>();
  const materials = readMaterials(reading, all, ids);
  const polygons = all.filter((element) => element.tagName === 'Polygon');
  const found = readRegions(reading, polygons, modelFactor, materials, ids, project.activeLayerId);
  const conditions = readConditions(reading, all);
  readSegments(reading, all, modelFactor, conditions, found);

  project.materials = materials;
  project.regions = found.regions;
  project.boundaryConditions = conditions;
  resyncRegionIds(project.regions);
  resyncBCIds(project.boundaryConditions);
  return { project, skipped: reading.skipped };
}

/** The project of a THERM XML model (see `readThmx`). */
export function parseThmx(source: string, parser?: XmlParser): Project {
  return readThmx(source, parser).project;
}

/**
 * The reading that replaces the current project: a model without a single region is refused as
 * well, so that a wrong file cannot swap the user's work for an empty project.
 */
export function readThmxForImport(source: string, parser?: XmlParser): ThmxImport {
  const result = readThmx(source, parser);
  if (result.project.regions.length === 0) throw new ThmxError('The THERM XML file holds no polygon that could be read');
  return result;
}
