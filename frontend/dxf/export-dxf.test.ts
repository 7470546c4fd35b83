import DxfParser from 'dxf-parser';
import { describe, expect, it } from 'vitest';
import { createDefaultProject } from '../model/defaults';
import type { Project, Results } from '../model/types';
import { twoRegionProject } from '../thmx/testing/projects';
import { exportDxf } from './export-dxf';
import { parseDxf } from './parse-dxf';

interface ParsedEntity {
  type: string;
  layer: string;
  colorIndex?: number;
  text?: string;
  vertices?: { x: number; y: number }[];
  shape?: boolean;
}

function parseBack(text: string) {
  const dxf = new DxfParser().parseSync(text) as unknown as {
    header: Record<string, unknown>;
    entities: ParsedEntity[];
    tables: { layer: { layers: Record<string, { colorIndex: number }> } };
  };
  return dxf;
}

/** The code/value pairs of the ENTITIES section, one list per entity. */
function entityGroups(text: string): [string, string][][] {
  const lines = text.split('\n');
  const start = lines.findIndex((line, i) => line === 'ENTITIES' && lines[i - 1] === '2');
  const entities: [string, string][][] = [];
  for (let i = start + 1; i + 1 < lines.length; i += 2) {
    const code = lines[i].trim();
    const value = lines[i + 1];
    if (code === '0' && value === 'ENDSEC') break;
    if (code === '0') entities.push([]);
    entities[entities.length - 1].push([code, value]);
  }
  return entities;
}

/** A 22 mm square split in two triangles, 0 °C on its left side and 22 °C on its right. */
function squareResults(): Results {
  const nodes = [{ x: 0, y: 0 }, { x: 22, y: 0 }, { x: 22, y: 22 }, { x: 0, y: 22 }];
  return {
    temperatures: [0, 22, 22, 0],
    mesh: { nodes, triangles: [{ n0: 0, n1: 1, n2: 2, region_index: 0 }, { n0: 0, n1: 2, n2: 3, region_index: 0 }] },
    min_temp: 0,
    max_temp: 22,
  } as unknown as Results;
}

describe('exportDxf', () => {
  it('writes an empty project as an AC1021 drawing without units, the five layers and no entities', () => {
    const text = exportDxf(createDefaultProject(), null);
    const dxf = parseBack(text);
    expect(dxf.header.$ACADVER).toBe('AC1021');
    expect(dxf.header.$INSUNITS).toBe(0);
    expect(Object.entries(dxf.tables.layer.layers).map(([name, layer]) => [name, layer.colorIndex])).toEqual([
      ['0', 7], ['GEOMETRY', 7], ['BOUNDARY_CONDITIONS', 4], ['ISOTHERMS', 5], ['LABELS', 3],
    ]);
    expect(dxf.entities).toEqual([]);
  });

  it('writes outlines, labels, coloured edges and isotherms in that order, colour only on edges', () => {
    const project: Project = {
      ...twoRegionProject(),
      resultsDisplay: { ...createDefaultProject().resultsDisplay, isothermCount: 10, decimalPlaces: 2 },
    };
    project.boundaryConditions.push({ ...project.boundaryConditions[0], id: 'bc9', type: 'combined', edges: [{ regionId: 'r2', edgeIndex: 2 }] });
    project.materials[0].name = 'Pine\r\nframe';
    const text = exportDxf(project, squareResults());
    const entities = parseBack(text).entities;
    const summary = entities.map((e) => [e.type, e.layer, e.colorIndex ?? null, e.text ?? null]);
    expect(summary.slice(0, 8)).toEqual([
      ['LWPOLYLINE', 'GEOMETRY', null, null],
      ['LWPOLYLINE', 'GEOMETRY', null, null],
      ['TEXT', 'LABELS', null, 'Pine  frame'],
      ['TEXT', 'LABELS', null, 'Glazing'], // library material, not owned: the region's own name
      ['LINE', 'BOUNDARY_CONDITIONS', 4, null],
      ['LINE', 'BOUNDARY_CONDITIONS', 1, null], // edges to a missing region and to edge 4 of 4 are left out
      ['LINE', 'BOUNDARY_CONDITIONS', 8, null],
      ['LINE', 'BOUNDARY_CONDITIONS', 8, null],
    ]);
    expect(summary[8]).toEqual(['LINE', 'BOUNDARY_CONDITIONS', 6, null]);
    expect(entities[0].shape).toBe(true);
    expect(entities[0].vertices!.map((v) => [v.x, v.y])).toEqual([[0, 0], [60.125, 0], [60.125, 40], [0, 40]]);

    // Each level: its two segments (one per triangle), then its label at the middle segment.
    const isotherms = summary.slice(9);
    const labels = isotherms.filter(([type]) => type === 'TEXT').map(([, , , value]) => value);
    expect(labels).toEqual(['2.00°C', '4.00°C', '6.00°C', '8.00°C', '10.00°C', '12.00°C', '14.00°C', '16.00°C', '18.00°C', '20.00°C']);
    expect(isotherms.slice(0, 3)).toEqual([
      ['LWPOLYLINE', 'ISOTHERMS', null, null],
      ['LWPOLYLINE', 'ISOTHERMS', null, null],
      ['TEXT', 'LABELS', null, '2.00°C'],
    ]);
    const firstLevel = entities[9];
    expect(firstLevel.shape).toBe(false);
    expect(firstLevel.vertices).toHaveLength(2);

    // Code 62 appears once in every edge and nowhere else.
    for (const groups of entityGroups(text)) {
      const colours = groups.filter(([code]) => code === '62').length;
      expect(colours, groups[0][1]).toBe(groups[0][1] === 'LINE' ? 1 : 0);
    }
  });

  it('writes no isotherms for a uniform field or a count of 0, and sizes labels on all vertices', () => {
    const project = twoRegionProject();
    const uniform = { ...squareResults(), max_temp: 0 } as Results;
    expect(parseBack(exportDxf(project, uniform)).entities.filter((e) => e.layer === 'ISOTHERMS')).toEqual([]);
    const none = { ...project, resultsDisplay: { ...project.resultsDisplay, isothermCount: 0 } };
    expect(parseBack(exportDxf(none, squareResults())).entities.filter((e) => e.layer === 'ISOTHERMS')).toEqual([]);

    const thin: Project = { ...project, regions: [...project.regions, { id: 'r3', name: 'Far', materialId: 'x', layerId: 'layer-1', vertices: [{ x: 0, y: 0 }, { x: 0, y: 1000 }] }] };
    const text = parseBack(exportDxf(thin, null)).entities.find((e) => e.type === 'TEXT') as unknown as { textHeight: number };
    expect(text.textHeight).toBeCloseTo(20, 9);
  });

  it('reads back every outline through the DXF import', () => {
    const project = twoRegionProject();
    const { regions } = parseDxf(exportDxf(project, squareResults()));
    expect(regions.map((r) => r.vertices)).toEqual(project.regions.map((r) => r.vertices));
  });
});
