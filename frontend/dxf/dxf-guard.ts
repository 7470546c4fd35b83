// A pass over the DXF group stream before dxf-parser sees it. The import converts five entity
// types of the ENTITIES section, so only those are handed on; the parser's readers of the other
// sections, tables and entity types are never reached, and several of them loop for ever on
// truncated input. In what is handed on, the inputs that make the parser hang, exhaust memory or
// lose data are mended or dropped:
// - an LWPOLYLINE's vertex reader starts at the first x (code 10) and reads as many vertices as
//   the count (code 90) read before it says: a count that is missing, not a number or below 1
//   throws, which loses the whole file; one too low hands the vertices after it to a fresh reader
//   whose vertices replace the first one's, and one too high pushes an empty vertex per missing
//   vertex (2·10⁹ runs out of memory). The count is written from the x's present, ahead of them;
// - a group among the vertices that the vertex reader does not know (an identifier 91, a width 43)
//   ends it early, and the next x starts a fresh reader as above: the x's and y's are handed on in
//   one run, and the entity's other groups from the first x on follow it (the import reads x and
//   y only);
// - an LWPOLYLINE vertex x not followed by its y sends the vertex reader back onto that x for
//   ever when a group it does not know comes next: such an entity is dropped, and counted;
// - a POLYLINE whose VERTEX run is not closed by SEQEND makes it loop for ever: SEQEND is supplied.
//
// Groups are addressed by their index in the line list (group g is lines 2g and 2g + 1), so a
// drawing of a million vertices costs one number per group beside the lines it already is.

/** Entity type as the file names it → how many were not handed on. */
export type DroppedEntities = Record<string, number>;

export interface GuardedDxf {
  text: string;
  dropped: DroppedEntities;
}

const HANDED_ON = new Set(['LINE', 'LWPOLYLINE', 'POLYLINE', 'CIRCLE', 'ARC']);

/** Pairs of lines as the parser reads them: the code (an integer, NaN when none), then the value. */
class GroupStream {
  readonly count: number;
  private readonly codes: Float64Array;

  constructor(readonly lines: readonly string[]) {
    this.count = Math.floor(lines.length / 2);
    this.codes = new Float64Array(this.count);
    for (let g = 0; g < this.count; g++) this.codes[g] = parseInt(lines[2 * g], 10);
  }

  /** NaN past the end, so that no test of a code matches there. */
  code(g: number): number {
    return g < this.count ? this.codes[g] : NaN;
  }

  value(g: number): string {
    return this.lines[2 * g + 1].trim();
  }

  isMarker(g: number, value: string): boolean {
    return this.code(g) === 0 && this.value(g) === value;
  }

  /** From the group after an entity's start to the next code 0. */
  entityEnd(start: number): number {
    let end = start + 1;
    while (end < this.count && this.code(end) !== 0) end++;
    return end;
  }

  /** Appends groups one by one: an entity of a million groups would overflow a spread argument list. */
  append(out: string[], start: number, end: number): void {
    for (let g = start; g < end; g++) out.push(this.lines[2 * g], this.lines[2 * g + 1]);
  }
}

/** One LWPOLYLINE (groups start … end − 1) as handed on, or false when a vertex lacks its y. */
function appendLwpolyline(stream: GroupStream, start: number, end: number, out: string[]): boolean {
  const ahead: number[] = [];
  const vertices: number[] = [];
  const behind: number[] = [];
  for (let g = start + 1; g < end; g++) {
    const code = stream.code(g);
    if (code === 90) continue;
    if (code === 10 || (vertices.length > 0 && code === 20)) vertices.push(g);
    else (vertices.length > 0 ? behind : ahead).push(g);
  }
  let present = 0;
  for (let k = 0; k < vertices.length; k++) {
    if (stream.code(vertices[k]) !== 10) continue;
    if (k + 1 >= vertices.length || stream.code(vertices[k + 1]) !== 20) return false;
    present++;
  }
  out.push('0', 'LWPOLYLINE', '90', String(present));
  for (const run of [ahead, vertices, behind]) for (const g of run) out.push(stream.lines[2 * g], stream.lines[2 * g + 1]);
  return true;
}

export function guardDxfText(source: string): GuardedDxf {
  const stream = new GroupStream(source.split(/\r\n|\r|\n/g));
  const out: string[] = [];
  const dropped: DroppedEntities = {};
  const drop = (type: string) => (dropped[type] = (dropped[type] ?? 0) + 1);
  let i = 0;

  const entitiesSection = () => {
    let inPolyline = false;
    while (i < stream.count) {
      if (stream.code(i) !== 0) {
        i++; // stray groups between entities carry nothing the import reads
        continue;
      }
      const type = stream.value(i);
      if (inPolyline && type !== 'VERTEX') {
        inPolyline = false;
        out.push('0', 'SEQEND');
        if (type === 'SEQEND') {
          i = stream.entityEnd(i);
          continue;
        }
      }
      if (type === 'ENDSEC' || type === 'EOF') return;
      const start = i;
      i = stream.entityEnd(start);
      if (inPolyline) {
        stream.append(out, start, i);
      } else if (!HANDED_ON.has(type)) {
        drop(type);
      } else if (type === 'LWPOLYLINE') {
        if (!appendLwpolyline(stream, start, i, out)) drop(type);
      } else {
        stream.append(out, start, i);
        inPolyline = type === 'POLYLINE';
      }
    }
  };

  while (i < stream.count) {
    if (stream.isMarker(i, 'EOF')) {
      out.push('0', 'EOF');
      break;
    }
    const isSection = stream.isMarker(i, 'SECTION');
    i++;
    if (!isSection) continue;
    if (stream.code(i) === 2 && stream.value(i) === 'ENTITIES') {
      out.push('0', 'SECTION', '2', 'ENTITIES');
      i++;
      entitiesSection();
      if (stream.isMarker(i, 'ENDSEC')) {
        out.push('0', 'ENDSEC');
        i++;
      }
    } else {
      while (i < stream.count && !stream.isMarker(i, 'ENDSEC') && !stream.isMarker(i, 'EOF')) i++;
      if (stream.isMarker(i, 'ENDSEC')) i++;
    }
  }
  return { text: out.join('\n'), dropped };
}
