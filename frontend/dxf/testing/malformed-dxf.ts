// DXF texts that a reader must answer with a result or its own clear error, never another throw
// or a hang. Shared by the Node test and the browser test.
import { circle, dxfText, lwpolyline, polyline, square } from './dxf-text';
import { mutations, vertexCountMutations } from './seeded-mutations';

/** A DXF text given one code or value per blank-separated word. */
const words = (text: string): string => text.split(' ').join('\n');

/**
 * Closed outlines that the reader of LWPOLYLINE vertices would misread: vertices carrying groups it
 * does not expect, and vertex counts (code 90) that are missing, not a number, too low or placed
 * after the first vertex. Each must come in as the triangle (0, 0), (1, 0), (1, 1).
 */
export const misreadOutlineCases: readonly (readonly [string, string])[] = [
  ['a vertex identifier after each vertex', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 3 70 1 10 0 20 0 91 1 10 1 20 0 91 2 10 1 20 1 91 3 0 ENDSEC 0 EOF')],
  ['a z after each vertex', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 8 0 90 3 70 1 10 0 20 0 30 0 10 1 20 0 30 0 10 1 20 1 30 0 0 ENDSEC 0 EOF')],
  ['z, widths, bulge and identifier', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 3 70 1 10 0 20 0 30 5 40 0 41 0 42 0 91 7 10 1 20 0 30 5 91 8 10 1 20 1 30 5 42 0 91 9 0 ENDSEC 0 EOF')],
  ['an identifier after the last vertex only', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 3 70 1 10 0 20 0 10 1 20 0 10 1 20 1 91 3 210 0 220 0 230 1 0 ENDSEC 0 EOF')],
  ['a width between two vertices', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 3 70 1 10 0 20 0 43 0 10 1 20 0 10 1 20 1 0 ENDSEC 0 EOF')],
  ['no vertex count', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 8 0 70 1 10 0 20 0 10 1 20 0 10 1 20 1 0 ENDSEC 0 EOF')],
  ['a vertex count that is not a number', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 three 70 1 10 0 20 0 10 1 20 0 10 1 20 1 0 ENDSEC 0 EOF')],
  ['a vertex count of 0', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 0 70 1 10 0 20 0 10 1 20 0 10 1 20 1 0 ENDSEC 0 EOF')],
  ['a negative vertex count', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 -3 70 1 10 0 20 0 10 1 20 0 10 1 20 1 0 ENDSEC 0 EOF')],
  ['a vertex count of 1', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 1 70 1 10 0 20 0 10 1 20 0 10 1 20 1 0 ENDSEC 0 EOF')],
  ['a vertex count one short', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 2 70 1 10 0 20 0 10 1 20 0 10 1 20 1 0 ENDSEC 0 EOF')],
  ['vertices before their count', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 70 1 10 0 20 0 90 3 10 1 20 0 10 1 20 1 0 ENDSEC 0 EOF')],
  ['two vertex counts', words('0 SECTION 2 ENTITIES 0 LWPOLYLINE 90 1 70 1 10 0 20 0 10 1 20 0 90 1 10 1 20 1 0 ENDSEC 0 EOF')],
];

const withIdentifiers = lwpolyline([[0, 0], [4, 0], [4, 4]], true).flatMap((group, k) => (group[0] === 20 ? [group, [91, k] as const] : [group]));
/** Four regions (two of them LWPOLYLINEs) and a line. */
export const goodDxf = dxfText(square(), polyline([[0, 0], [5, 0], [5, 5]], true), circle(3, 3, 2), [[0, 'LINE'], [10, 0], [20, 0], [11, 1], [21, 1]], withIdentifiers);

export const malformedDxfCases: readonly (readonly [string, string])[] = [
  ['empty text', ''],
  ['blank lines', '\n\n\n'],
  ['truncated', goodDxf.slice(0, Math.floor(goodDxf.length / 2))],
  ['no EOF', goodDxf.replace(/\n0\nEOF$/, '')],
  ['an odd line at the end', `${goodDxf}\n0`],
  ['huge vertex count', dxfText(lwpolyline([[0, 0], [1, 0], [1, 1]], true).map(([c, v]) => (c === 90 ? [90, 2e9] as const : [c, v] as const)))],
  ['vertex count without vertices', dxfText([[0, 'LWPOLYLINE'], [90, 3000000], [70, 1]])],
  ['POLYLINE without SEQEND', dxfText(polyline([[0, 0], [5, 0], [5, 5]], true, false), square())],
  ['POLYLINE at the section end', dxfText(polyline([[0, 0], [5, 0]], true, false))],
  ['truncated LAYER table', '0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n0\nENDSEC\n' + goodDxf],
  ['truncated VPORT table', '0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n0\nVPORT\n2\n*Active\n0\nENDSEC\n' + goodDxf],
  ['header point without x', '0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n20\n5\n0\nENDSEC\n' + goodDxf],
  ['NaN and 1e999 coordinates', dxfText(lwpolyline([[0, 0], ['NaN', 0], [1, '1e999']], true), circle('1e999', 0, 1))],
  ['SPLINE, INSERT and HATCH only', dxfText([[0, 'SPLINE'], [10, 0], [20, 0]], [[0, 'INSERT'], [2, 'B'], [10, 0], [20, 0]], [[0, 'HATCH'], [10, 0], [20, 0]])],
  ['not a number where a code belongs', 'x\ny\n' + goodDxf],
  ['embedded object without end', dxfText([[0, 'LINE'], [101, 'Embedded Object'], [10, 0], [20, 0]])],
  ...misreadOutlineCases,
  ['a THERM file', '<?xml version="1.0"?>\n<THERM-XML>\n</THERM-XML>'],
  ...mutations(goodDxf, 300, 20261215).map((text, i) => [`seeded damage ${i}`, text] as const),
  ...vertexCountMutations(goodDxf, 60, 20261216).map((text, i) => [`seeded vertex count damage ${i}`, text] as const),
];
