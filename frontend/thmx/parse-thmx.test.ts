import { describe, expect, it } from 'vitest';
import { newRegionId } from '../model/ids';
import { parseThmx, readThmx, readThmxForImport } from './parse-thmx';
import { nodeXmlParser } from './testing/node-xml';

const read = (text: string) => readThmx(text, nodeXmlParser);

const square = (x0: number, y0: number, size: number, attrs = '') =>
  `<Polygon ${attrs}>` +
  [[x0, y0], [x0 + size, y0], [x0 + size, y0 + size], [x0, y0 + size]].map(([x, y], i) => `<Point index="${i}" x="${x}" y="${y}"/>`).join('') +
  '</Polygon>';

const segment = (bc: string, p: [number, number], q: [number, number], attrs = '') =>
  `<BCPolygon BC="${bc}" ${attrs}><Point x="${p[0]}" y="${p[1]}"/><Point x="${(p[0] + q[0]) / 2}" y="${(p[1] + q[1]) / 2}"/><Point x="${q[0]}" y="${q[1]}"/></BCPolygon>`;

const model = (body: string, rootAttrs = '') => `<?xml version="1.0"?><THERM-XML ${rootAttrs}>${body}</THERM-XML>`;

describe('reading a model', () => {
  it('reads materials, regions, conditions and edges under a default namespace, ignoring what it does not know', () => {
    const { project, skipped } = read(
      model(
        `<ThermVersion>7</ThermVersion><Units>SI</Units><MeshControl MeshLevel="6" Other="x"/>
         <Materials><Material Name="Pine" Type="0" Conductivity="0.14" EmissivityFront="0.8" EmissivityBack="0.6" RGBColor="0x8b6914"/>
           <Material Name="Cavity" Type="1" Conductivity="0.05" EmissivityIn="0.25" EmissivityOut="0.75"/></Materials>
         <Results><Material Name="Not a material"/></Results>
         <BoundaryConditions><BoundaryCondition Name="Room" Type="1" H="7.7" Temperature="20" HeatFLux="5"><Ei>0.84</Ei></BoundaryCondition>
           <BoundaryCondition Name="Adiabatic" Type="0" H="0" Temperature="0"/></BoundaryConditions>
         <Polygons>${square(0, 0, 10, 'ID="4" Material="Pine"')}${square(10, 0, 10, 'Material="Cavity"')}</Polygons>
         <Boundaries>${segment('Room', [20, 0], [20, 10])}${segment('Adiabatic', [0, 10], [0, 0])}</Boundaries>`,
        'xmlns="urn:example:therm"',
      ),
    );
    expect(project.meshSettings.refinementLevel).toBe(3);
    expect(project.units).toBe('mm');
    expect(project.materials).toEqual([
      { id: 'pine', name: 'Pine', conductivity: 0.14, emissivity: 0.7, category: 'solid', color: '#8B6914' },
      { id: 'cavity', name: 'Cavity', conductivity: 0.05, emissivity: 0.5, category: 'gas', color: '#999999' },
    ]);
    expect(project.regions.map((r) => [r.name, r.materialId, r.layerId, r.vertices.length])).toEqual([
      ['Pine', 'pine', 'layer-1', 4],
      ['Cavity', 'cavity', 'layer-1', 4],
    ]);
    const [room, adiabatic] = project.boundaryConditions;
    expect(room).toMatchObject({ type: 'convective', tag: 'interior', temperature: 20, filmCoefficient: 7.7, emissivity: 0.84 });
    expect(room.edges).toEqual([{ regionId: project.regions[1].id, edgeIndex: 1 }]);
    expect(adiabatic).toMatchObject({ type: 'adiabatic', tag: 'adiabatic', emissivity: 0.9 });
    expect(adiabatic.edges).toEqual([{ regionId: project.regions[0].id, edgeIndex: 3 }]);
    expect(skipped).toEqual({});
    // The counters continue after the ids the reader handed out.
    expect(newRegionId()).toBe(`r${Number(project.regions[1].id.slice(1)) + 1}`);
  });

  it('multiplies inch models by 25.4 and lets a polygon override the unit', () => {
    const { project } = read(
      model(`<Units>Inches</Units><Polygons>${square(10, 0, 1)}${square(10, 0, 1, 'units="mm"')}</Polygons>`),
    );
    expect(project.regions[0].vertices[0]).toEqual({ x: 254, y: 0 });
    expect(project.regions[1].vertices[0]).toEqual({ x: 10, y: 0 });
    expect(project.units).toBe('mm');
    const byRoot = read(model(`<Polygons>${square(1, 1, 1)}</Polygons>`, 'units="inch"')).project;
    expect(byRoot.regions[0].vertices[0]).toEqual({ x: 25.4, y: 25.4 });
  });

  it('creates a material for an unknown polygon material once, and names no material for an empty one', () => {
    const { project } = read(
      model(`<Polygons>${square(0, 0, 1, 'Material="Brick wall"')}${square(1, 0, 1, 'Material="Brick wall"')}${square(2, 0, 1)}</Polygons>`),
    );
    expect(project.materials).toEqual([
      { id: 'brick_wall', name: 'Brick wall', conductivity: 1, emissivity: 0.9, category: 'solid', color: '#999999' },
    ]);
    expect(project.regions.map((r) => [r.name, r.materialId])).toEqual([
      ['Brick wall', 'brick_wall'],
      ['Brick wall', 'brick_wall'],
      ['Region 3', 'region_3'],
    ]);
  });

  it('gives two materials of one slug distinct ids, so each keeps its conductivity', () => {
    const { project } = read(
      model(
        `<Materials><Material Name="Air Gap" Conductivity="0.025"/><Material Name="air-gap" Conductivity="0.3"/></Materials>
         <Polygons>${square(0, 0, 1, 'Material="Air Gap"')}${square(1, 0, 1, 'Material="air-gap"')}</Polygons>`,
      ),
    );
    expect(project.materials.map((m) => [m.id, m.conductivity])).toEqual([['air_gap', 0.025], ['air_gap_2', 0.3]]);
    expect(project.regions.map((r) => r.materialId)).toEqual(['air_gap', 'air_gap_2']);
  });

  it('matches segments to edges in either direction within 0.1 mm, trying the named polygon first', () => {
    const { project, skipped } = read(
      model(
        `<BoundaryConditions><BoundaryCondition Name="A" Type="1" H="8" Temperature="20"/></BoundaryConditions>
         <Polygons>${square(0, 0, 10, 'ID="1"')}${square(0, 0, 10, 'ID="2"')}</Polygons>
         <Boundaries>
           ${segment('A', [10.09, 0.09], [0, 0])}
           ${segment('A', [0, 10], [10, 10], 'PolygonID="2"')}
           ${segment('A', [0, 0.1], [0, 10])}
           ${segment('A', [5, 0], [5, 10])}
         </Boundaries>`,
      ),
    );
    const [first, second] = project.regions;
    expect(project.boundaryConditions[0].edges).toEqual([
      { regionId: first.id, edgeIndex: 0 },
      { regionId: second.id, edgeIndex: 2 },
    ]);
    expect(skipped).toEqual({ segment: 2 });
  });

  it('assigns an edge once: a repeat in the same or another condition is skipped and counted', () => {
    const { project, skipped } = read(
      model(
        `<BoundaryConditions><BoundaryCondition Name="A" Type="1" H="8" Temperature="20"/><BoundaryCondition Name="B" Type="1" H="25" Temperature="0"/></BoundaryConditions>
         <Polygons>${square(0, 0, 10)}</Polygons>
         <Boundaries>${segment('A', [0, 0], [10, 0])}${segment('A', [10, 0], [0, 0])}${segment('B', [0, 0], [10, 0])}${segment('B', [10, 0], [10, 10])}</Boundaries>`,
      ),
    );
    expect(project.boundaryConditions.map((c) => c.edges.map((e) => e.edgeIndex))).toEqual([[0], [1]]);
    expect(skipped).toEqual({ repeatedEdge: 2 });
  });

  it('takes a segment emissivity above 0 before any other test, and leaves -1 alone', () => {
    const { project } = read(
      model(
        `<BoundaryConditions><BoundaryCondition Name="A" Type="1" H="8" Temperature="20" Ei="0.5"/><BoundaryCondition Name="B" Type="1" H="8" Temperature="20" Ei="0.5"/></BoundaryConditions>
         <Boundaries>${segment('A', [0, 0], [1, 0], 'Emissivity="0.9"')}${segment('B', [0, 0], [1, 0], 'Emissivity="-1"')}</Boundaries>`,
      ),
    );
    expect(project.boundaryConditions.map((c) => c.emissivity)).toEqual([0.9, 0.5]);
  });

  it('counts what it leaves out by kind and reads unreadable numbers as their defaults', () => {
    const { project, skipped } = read(
      model(
        `<Materials><Material Conductivity="1"/><Material Name="M" Conductivity="2"/><Material Name="M" Conductivity="3"/><Material Name="N" Conductivity="1e999"/></Materials>
         <BoundaryConditions><BoundaryCondition Name="A" Type="1" H="NaN" Temperature="20"/><BoundaryCondition Name="A"/><BoundaryCondition/></BoundaryConditions>
         <Polygons><Polygon><Point x="0" y="0"/><Point x="1" y="0"/></Polygon>${square(0, 0, 1, 'Material="M"')}</Polygons>
         <Boundaries>${segment('Z', [0, 0], [1, 0])}<BCPolygon BC="A"><Point x="0" y="0"/></BCPolygon></Boundaries>`,
      ),
    );
    expect(project.materials.map((m) => [m.name, m.conductivity])).toEqual([['M', 2], ['N', 1]]);
    expect(project.boundaryConditions).toHaveLength(1);
    expect(project.boundaryConditions[0].filmCoefficient).toBe(0);
    expect(skipped).toEqual({ material: 2, boundaryCondition: 2, polygon: 1, segment: 2, number: 2 });
  });

  it('reads HeatFLux (capital L) as no heat flux', () => {
    const bc = (flux: string) =>
      parseThmx(model(`<BoundaryConditions><BoundaryCondition Name="Q" H="0" Temperature="5" ${flux}/></BoundaryConditions>`), nodeXmlParser)
        .boundaryConditions[0].type;
    expect(bc('HeatFLux="3"')).toBe('adiabatic');
    expect(bc('HeatFlux="3"')).toBe('fixed_temp');
  });
});

describe('refusals', () => {
  it.each([
    ['truncated XML', '<THERM-XML><Polygons><Polygon', /not well-formed XML/],
    ['an empty text', '', /not well-formed XML/],
    ['HTML', '<!DOCTYPE html><html><body><p>x<br></body></html>', /not well-formed XML/],
    ['another root', '<project><Polygon/></project>', /root element is <project>, not <THERM-XML>/],
  ])('refuses %s', (_, text, message) => {
    expect(() => read(text)).toThrow(message);
  });

  it('imports as a project only a model with a region', () => {
    expect(() => readThmxForImport(model('<Units>SI</Units>'), nodeXmlParser)).toThrow('The THERM XML file holds no polygon that could be read');
    expect(readThmxForImport(model(`<Polygons>${square(0, 0, 1)}</Polygons>`), nodeXmlParser).project.regions).toHaveLength(1);
  });
});
