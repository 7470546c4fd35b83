// THERM XML texts that the reader must answer with a project or its own clear refusal, never
// another throw or a hang. Shared by the Node test and the browser test.
import { mutations } from '../../dxf/testing/seeded-mutations';

const good = `<?xml version="1.0"?>
<THERM-XML xmlns="urn:example">
<Units>SI</Units>
<MeshControl MeshLevel="6" />
<Materials>
<Material Name="Pine" Type="0" Conductivity="0.14" EmissivityFront="0.9" EmissivityBack="0.9" RGBColor="0x8B6914" />
</Materials>
<BoundaryConditions>
<BoundaryCondition Name="Room" Type="1" H="7.7" Temperature="20" Ei="0.9" />
</BoundaryConditions>
<Polygons>
<Polygon ID="1" Material="Pine" units="mm">
<Point index="0" x="0" y="0" />
<Point index="1" x="10" y="0" />
<Point index="2" x="10" y="10" />
</Polygon>
</Polygons>
<Boundaries>
<BCPolygon ID="1" BC="Room" PolygonID="1">
<Point index="0" x="10" y="0" />
<Point index="1" x="10" y="10" />
</BCPolygon>
</Boundaries>
</THERM-XML>`;

const entityBomb = (() => {
  let entities = '<!ENTITY e0 "lolololololololololo">';
  for (let i = 1; i <= 9; i++) entities += `<!ENTITY e${i} "${`&e${i - 1};`.repeat(10)}">`;
  return `<?xml version="1.0"?><!DOCTYPE THERM-XML [${entities}]><THERM-XML><Units>&e9;</Units></THERM-XML>`;
})();

export const malformedThmxCases: readonly (readonly [string, string])[] = [
  ['empty text', ''],
  ['truncated XML', good.slice(0, Math.floor(good.length / 2))],
  ['wrong root', '<?xml version="1.0"?><project><Polygon ID="1"/></project>'],
  ['HTML', '<!DOCTYPE html><html><head><title>x</title></head><body><p>Not a model<br></body></html>'],
  ['well-formed XHTML', '<html xmlns="http://www.w3.org/1999/xhtml"><body/></html>'],
  ['entity bomb', entityBomb],
  ['external entity', '<?xml version="1.0"?><!DOCTYPE t [<!ENTITY x SYSTEM "file:///etc/passwd">]><THERM-XML><Units>&x;</Units></THERM-XML>'],
  ['missing attributes', '<THERM-XML><Materials><Material/></Materials><Polygons><Polygon><Point/><Point/><Point/></Polygon></Polygons><Boundaries><BCPolygon><Point/><Point/></BCPolygon></Boundaries></THERM-XML>'],
  ['NaN and 1e999 coordinates', good.replace('x="10" y="0"', 'x="NaN" y="1e999"')],
  ['deep nesting', `<THERM-XML>${'<a>'.repeat(3000)}${'</a>'.repeat(3000)}</THERM-XML>`],
  ['a DXF file', '0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF'],
  ['binary noise', '\u0000\u0001\u00ff<\u0002>'],
  ...mutations(good, 300, 1217).map((text, i) => [`seeded damage ${i}`, text] as const),
];
