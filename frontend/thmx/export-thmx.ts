// A project as a THERM XML model: its materials (and the library materials its regions use),
// its boundary conditions, every region as a polygon and one segment per assigned edge.

import { refuseVertexNotNumber } from '../model/export-refusal';
import { findLibraryMaterial } from '../model/materials';
import type { BoundaryCondition, Material, Point2D, Project, Region } from '../model/types';
import { meshLevelFromRefinement } from './thmx-rules';

// Characters XML 1.0 cannot carry (C0 controls; tab and line breaks would be folded to blanks by
// any reader anyway), and unpaired surrogates, which no encoder can write.
const UNWRITABLE = /[\u0000-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

export function escapeXml(value: string): string {
  return value
    .replace(UNWRITABLE, ' ')
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

/** Shortest text that reads back to the same value (-18, 8.29, 0.024, 1e-7). */
const num = (value: number): string => String(value);

/** Two decimals from the stored double's exact value, an exact half away from zero (0.125 → 0.13, -0.001 → -0.00). */
export const coordinate = (value: number): string => value.toFixed(2);

const attributes = (pairs: readonly (readonly [string, string])[]): string =>
  pairs.map(([name, value]) => `${name}="${value}"`).join(' ');

/**
 * Names the reader keys by: an empty name would be skipped and a repeated one merged into the
 * first, so each gets a text of its own: "Name", "Name (2)", ...
 */
export function uniqueNames(names: readonly string[], fallback: string): string[] {
  const taken = new Set<string>();
  return names.map((raw) => {
    const written = raw.replace(UNWRITABLE, ' ');
    const base = written.trim() === '' ? fallback : written;
    let name = base;
    for (let n = 2; taken.has(name); n++) name = `${base} (${n})`;
    taken.add(name);
    return name;
  });
}

/** The project's own materials, then a copy of each library material a region uses that the project does not own. */
export function exportedMaterials(project: Pick<Project, 'materials' | 'regions'>): Material[] {
  const materials = [...project.materials];
  const ids = new Set(materials.map((m) => m.id));
  for (const region of project.regions) {
    if (ids.has(region.materialId)) continue;
    const library = findLibraryMaterial(region.materialId);
    if (!library) continue;
    ids.add(library.id);
    materials.push({ ...library });
  }
  return materials;
}

const emissivityOrDefault = (value: number): number => (value === 0 || !Number.isFinite(value) ? 0.9 : value);

const PROPERTY_LINES = ['Front', 'Back'].flatMap((side) =>
  ['Visible', 'Solar'].flatMap((range) =>
    ['Direct', 'Diffuse'].map(
      (specularity) => `      <Property ${attributes([['Side', side], ['Range', range], ['Specularity', specularity], ['T', '0'], ['R', '0']])} />`,
    ),
  ),
);

function materialLines(material: Material, name: string): string[] {
  const gas = material.category === 'gas';
  const color = typeof material.color === 'string' && material.color.length === 7 && material.color.startsWith('#')
    ? `0x${material.color.slice(1).toUpperCase()}`
    : '0x999999';
  const pairs: [string, string][] = [
    ['Name', escapeXml(name)],
    ['Type', gas ? '1' : '0'],
    ['Conductivity', num(material.conductivity)],
    ['Tir', '0'],
    ['EmissivityFront', num(material.emissivity)],
    ['EmissivityBack', num(material.emissivity)],
    ['RGBColor', escapeXml(color)],
    ['Absorptivity', '0.5'],
    ...(gas ? [['CavityModel', '4'] as [string, string]] : []),
    ['WindowDB', ''],
    ['WindowID', '-1'],
  ];
  if (gas) return [`    <Material ${attributes(pairs)} />`];
  return [`    <Material ${attributes(pairs)}>`, ...PROPERTY_LINES, '    </Material>'];
}

function conditionLine(condition: BoundaryCondition, name: string): string {
  const convective = condition.type === 'convective';
  const fixed = condition.type === 'fixed_temp';
  const flag = (on: boolean) => (on ? '1' : '0');
  return `    <BoundaryCondition ${attributes([
    ['Name', escapeXml(name)],
    ['Type', convective ? '1' : fixed ? '0' : '2'],
    ['H', num(condition.filmCoefficient)],
    ['HeatFlux', '0'],
    ['Temperature', num(condition.temperature)],
    ['RGBColor', '0xFF0000'],
    ['Tr', num(condition.temperature)],
    ['Hr', '50'],
    ['Ei', num(emissivityOrDefault(condition.emissivity))],
    ['Viewfactor', '1'],
    ['RadiationModel', convective ? '3' : '0'],
    ['ConvectionFlag', flag(convective)],
    ['FluxFlag', '0'],
    ['RadiationFlag', flag(convective)],
    ['ConstantTemperatureFlag', flag(fixed)],
    ['EmisModifier', '1'],
  ])} />`;
}

const pointLine = (index: number, point: Point2D): string =>
  `      <Point ${attributes([['index', String(index)], ['x', coordinate(point.x)], ['y', coordinate(point.y)]])} />`;

function polygonLines(region: Region, position: number, materialName: string | undefined): string[] {
  return [
    `    <Polygon ${attributes([
      ['ID', String(position)],
      ['Material', escapeXml(materialName ?? 'Unknown')],
      ['NSides', String(region.vertices.length)],
      ['Type', '1'],
      ['units', 'mm'],
    ])}>`,
    ...region.vertices.map((vertex, index) => pointLine(index, vertex)),
    '    </Polygon>',
  ];
}

/** Throws, writing nothing, when a region has a vertex that is not a number. */
export function exportThmx(project: Project): string {
  refuseVertexNotNumber(project.regions);
  const materials = exportedMaterials(project);
  const materialNames = uniqueNames(materials.map((m) => m.name), 'Material');
  const nameOfMaterial = new Map<string, string>();
  materials.forEach((material, i) => {
    if (!nameOfMaterial.has(material.id)) nameOfMaterial.set(material.id, materialNames[i]);
  });
  const conditionNames = uniqueNames(project.boundaryConditions.map((c) => c.name), 'Boundary Condition');
  const positionOf = new Map<string, number>();
  project.regions.forEach((region, i) => {
    if (!positionOf.has(region.id)) positionOf.set(region.id, i + 1);
  });

  const segments: string[] = [];
  let segmentId = 0;
  project.boundaryConditions.forEach((condition, c) => {
    for (const { regionId, edgeIndex } of condition.edges) {
      const position = positionOf.get(regionId);
      if (position === undefined) continue;
      const region = project.regions[position - 1];
      const n = region.vertices.length;
      if (!Number.isInteger(edgeIndex) || edgeIndex < 0 || edgeIndex >= n) continue;
      segmentId += 1;
      segments.push(
        `    <BCPolygon ${attributes([
          ['ID', String(segmentId)],
          ['BC', escapeXml(conditionNames[c])],
          ['units', 'mm'],
          ['PolygonID', String(position)],
          ['EnclosureID', '0'],
          ['UFactorTag', escapeXml(condition.tag ?? '')],
          ['Emissivity', num(emissivityOrDefault(condition.emissivity))],
          ['MaterialName', escapeXml(nameOfMaterial.get(region.materialId) ?? '')],
          ['MaterialSide', 'Front'],
          ['IlluminatedSurface', 'FALSE'],
        ])}>`,
        pointLine(0, region.vertices[edgeIndex]),
        pointLine(1, region.vertices[(edgeIndex + 1) % n]),
        '    </BCPolygon>',
      );
    }
  });

  const lines = [
    '<?xml version="1.0"?>',
    '<THERM-XML>',
    `  <Title>${escapeXml(String(project.version))}</Title>`,
    '  <CreatedBy>Vandrel</CreatedBy>',
    '  <Company></Company>',
    '  <Client></Client>',
    '  <CrossSectionType>Sill</CrossSectionType>',
    '  <Notes></Notes>',
    '  <Units>SI</Units>',
    `  <MeshControl MeshLevel="${meshLevelFromRefinement(project.meshSettings.refinementLevel)}" />`,
    '  <Materials>',
    ...materials.flatMap((material, i) => materialLines(material, materialNames[i])),
    '  </Materials>',
    '  <BoundaryConditions>',
    ...project.boundaryConditions.map((condition, i) => conditionLine(condition, conditionNames[i])),
    '  </BoundaryConditions>',
    '  <Polygons>',
    ...project.regions.flatMap((region, i) => polygonLines(region, i + 1, nameOfMaterial.get(region.materialId))),
    '  </Polygons>',
    '  <Boundaries>',
    ...segments,
    '  </Boundaries>',
    '</THERM-XML>',
  ];
  return `${lines.join('\n')}\n`;
}
