// A pass over the DXF group stream before dxf-parser sees it. The import converts five entity
// types of the ENTITIES section, so only those are handed on; the parser's readers of the other
// sections, tables and entity types are never reached, and several of them loop for ever on
// truncated input. In what is handed on, the inputs that make the parser hang, exhaust memory or
// lose data are mended or dropped:
// - an LWPOLYLINE's vertex count (code 90) makes it push one empty vertex per missing vertex, so a
//   count of 2·10⁹ runs out of memory: the count is clamped to the vertices present;
// - an LWPOLYLINE vertex x (code 10) not followed by its y (code 20) sends the vertex reader back
//   onto that x for ever: such an entity is dropped, and counted;
// - a vertex identifier (code 91) or a z (code 30) among an LWPOLYLINE's vertices ends the vertex
//   reader early, and it starts again at the next x, so only the last vertex is kept: both are
//   removed (the import reads x and y only);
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
const LWPOLYLINE_VERTEX_EXTRAS = new Set([30, 91]);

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
  const kept: number[] = [];
  let inVertices = false;
  for (let g = start; g < end; g++) {
    const code = stream.code(g);
    inVertices ||= code === 10;
    if (!(inVertices && LWPOLYLINE_VERTEX_EXTRAS.has(code))) kept.push(g);
  }
  let present = 0;
  for (let k = 0; k < kept.length; k++) {
    if (stream.code(kept[k]) !== 10) continue;
    if (k + 1 >= kept.length || stream.code(kept[k + 1]) !== 20) return false;
    present++;
  }
  for (const g of kept) {
    const clamped = stream.code(g) === 90 && present > 0 && parseInt(stream.value(g), 10) > present;
    out.push(stream.lines[2 * g], clamped ? String(present) : stream.lines[2 * g + 1]);
  }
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
