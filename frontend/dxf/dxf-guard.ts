// A pass over the DXF group stream before dxf-parser sees it. The import converts five entity
// types of the ENTITIES section, so only those are handed on; the parser's readers of the other
// sections, tables and entity types are never reached, and several of them loop for ever on
// truncated input. In what is handed on, the inputs that make the parser hang or exhaust memory
// are mended or dropped:
// - an LWPOLYLINE's vertex count (code 90) makes it push one empty vertex per missing vertex, so a
//   count of 2·10⁹ runs out of memory: the count is clamped to the vertices present;
// - an LWPOLYLINE vertex x (code 10) not followed by its y (code 20) sends the vertex reader back
//   onto that x for ever: such an entity is dropped, and counted;
// - a POLYLINE whose VERTEX run is not closed by SEQEND makes it loop for ever: SEQEND is supplied.

/** Entity type as the file names it → how many were not handed on. */
export type DroppedEntities = Record<string, number>;

export interface GuardedDxf {
  text: string;
  dropped: DroppedEntities;
}

interface Group {
  code: number;
  value: string;
  codeLine: string;
  valueLine: string;
}

const HANDED_ON = new Set(['LINE', 'LWPOLYLINE', 'POLYLINE', 'CIRCLE', 'ARC']);

/** Pairs of lines as the parser reads them: the code (an integer), then the value (trimmed). */
function groupsOf(lines: readonly string[]): Group[] {
  const groups: Group[] = [];
  for (let i = 0; i + 1 < lines.length; i += 2) {
    groups.push({ code: parseInt(lines[i], 10), value: lines[i + 1].trim(), codeLine: lines[i], valueLine: lines[i + 1] });
  }
  return groups;
}

const isMarker = (group: Group | undefined, value: string): boolean => group?.code === 0 && group.value === value;

/** Appends without spreading: an entity of a million groups would overflow the argument list. */
function append(out: string[], groups: readonly Group[]): void {
  for (const group of groups) out.push(group.codeLine, group.valueLine);
}

/** One LWPOLYLINE's groups with its vertex count clamped, or null when a vertex lacks its y. */
function guardedLwpolyline(groups: readonly Group[]): Group[] | null {
  for (let k = 0; k < groups.length; k++) {
    if (groups[k].code === 10 && groups[k + 1]?.code !== 20) return null;
  }
  const present = groups.filter((group) => group.code === 10).length;
  return groups.map((group) =>
    group.code === 90 && present > 0 && parseInt(group.value, 10) > present ? { ...group, valueLine: String(present) } : group,
  );
}

export function guardDxfText(source: string): GuardedDxf {
  const groups = groupsOf(source.split(/\r\n|\r|\n/g));
  const out: string[] = [];
  const dropped: DroppedEntities = {};
  const drop = (type: string) => (dropped[type] = (dropped[type] ?? 0) + 1);
  let i = 0;

  /** From the group after an entity's start to the next code 0. */
  const entityEnd = (start: number) => {
    let end = start + 1;
    while (end < groups.length && groups[end].code !== 0) end++;
    return end;
  };

  const entitiesSection = () => {
    let inPolyline = false;
    while (i < groups.length) {
      const group = groups[i];
      if (group.code !== 0) {
        i++; // stray groups between entities carry nothing the import reads
        continue;
      }
      if (inPolyline && group.value !== 'VERTEX') {
        inPolyline = false;
        out.push('0', 'SEQEND');
        if (group.value === 'SEQEND') {
          i = entityEnd(i);
          continue;
        }
      }
      if (group.value === 'ENDSEC' || group.value === 'EOF') return;
      const end = entityEnd(i);
      const entity = groups.slice(i, end);
      i = end;
      if (inPolyline) {
        append(out, entity);
      } else if (!HANDED_ON.has(group.value)) {
        drop(group.value);
      } else if (group.value === 'LWPOLYLINE') {
        const guarded = guardedLwpolyline(entity);
        if (guarded) append(out, guarded);
        else drop(group.value);
      } else {
        append(out, entity);
        inPolyline = group.value === 'POLYLINE';
      }
    }
  };

  while (i < groups.length) {
    const group = groups[i];
    if (isMarker(group, 'EOF')) {
      out.push('0', 'EOF');
      break;
    }
    i++;
    if (!isMarker(group, 'SECTION')) continue;
    if (groups[i]?.code === 2 && groups[i].value === 'ENTITIES') {
      out.push('0', 'SECTION', '2', 'ENTITIES');
      i++;
      entitiesSection();
      if (isMarker(groups[i], 'ENDSEC')) {
        out.push('0', 'ENDSEC');
        i++;
      }
    } else {
      while (i < groups.length && !isMarker(groups[i], 'ENDSEC') && !isMarker(groups[i], 'EOF')) i++;
      if (isMarker(groups[i], 'ENDSEC')) i++;
    }
  }
  return { text: out.join('\n'), dropped };
}
