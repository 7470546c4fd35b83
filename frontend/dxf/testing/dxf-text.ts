// DXF text for the tests, written group by group: each entity is a list of [code, value] pairs.

export type Groups = readonly (readonly [number, string | number])[];

const lines = (groups: Groups): string[] => groups.flatMap(([code, value]) => [String(code), String(value)]);

/** A drawing with only an ENTITIES section (as many small writers produce), ended by EOF. */
export function dxfText(...entities: Groups[]): string {
  return [...lines([[0, 'SECTION'], [2, 'ENTITIES']]), ...entities.flatMap(lines), ...lines([[0, 'ENDSEC'], [0, 'EOF']])].join('\n');
}

export const lwpolyline = (points: readonly (readonly [number | string, number | string])[], closed: boolean, extra: Groups = []): Groups => [
  [0, 'LWPOLYLINE'],
  [8, '0'],
  [90, points.length],
  [70, closed ? 1 : 0],
  ...extra,
  ...points.flatMap(([x, y]): [number, string | number][] => [[10, x], [20, y]]),
];

export const polyline = (points: readonly (readonly [number, number])[], closed: boolean, seqend = true): Groups => [
  [0, 'POLYLINE'],
  [8, '0'],
  [66, 1],
  [70, closed ? 1 : 0],
  ...points.flatMap(([x, y]): [number, number | string][] => [[0, 'VERTEX'], [8, '0'], [10, x], [20, y], [30, 0]]),
  ...(seqend ? ([[0, 'SEQEND']] as const) : []),
];

export const circle = (cx: number | string, cy: number, r: number): Groups => [[0, 'CIRCLE'], [8, '0'], [10, cx], [20, cy], [30, 0], [40, r]];

export const arc = (cx: number, cy: number, r: number, startDeg: number | string, endDeg: number): Groups => [
  [0, 'ARC'], [8, '0'], [10, cx], [20, cy], [30, 0], [40, r], [50, startDeg], [51, endDeg],
];

export const line = (x1: number | string, y1: number, x2: number, y2: number): Groups => [
  [0, 'LINE'], [8, '0'], [10, x1], [20, y1], [30, 0], [11, x2], [21, y2], [31, 0],
];

export const square = (size = 10, x0 = 0) => lwpolyline([[x0, 0], [x0 + size, 0], [x0 + size, size], [x0, size]], true);
