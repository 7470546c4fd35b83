// A pass over the DXF group stream before dxf-parser sees it. The import reads only the ENTITIES
// section, so only that section is handed on, and in it two inputs that make the parser hang or
// exhaust memory are mended:
// - an LWPOLYLINE's vertex count (code 90) makes it push one empty vertex per missing vertex, so a
//   count of 2·10⁹ runs out of memory: the count is clamped to the vertices present;
// - a POLYLINE whose VERTEX run is not closed by SEQEND makes it loop for ever: SEQEND is supplied.
// The tables and blocks are dropped because their readers loop for ever on some truncated tables.

/** Entity types of the ENTITIES section as the file names them, with their numbers. */
export type EntityCounts = Map<string, number>;

export interface GuardedDxf {
  text: string;
  entityTypes: EntityCounts;
}

interface Group {
  code: number;
  value: string;
  codeLine: string;
  valueLine: string;
}

/** Pairs of lines as the parser reads them: the code (an integer), then the value (trimmed). */
function groupsOf(lines: readonly string[]): Group[] {
  const groups: Group[] = [];
  for (let i = 0; i + 1 < lines.length; i += 2) {
    groups.push({ code: parseInt(lines[i], 10), value: lines[i + 1].trim(), codeLine: lines[i], valueLine: lines[i + 1] });
  }
  return groups;
}

const isMarker = (group: Group, value: string): boolean => group.code === 0 && group.value === value;

/** Writes one LWPOLYLINE's groups with every vertex count no larger than the vertices it holds. */
function lwpolylineLines(groups: readonly Group[]): string[] {
  const present = groups.filter((group) => group.code === 10).length;
  return groups.flatMap((group) => {
    if (group.code !== 90 || present === 0) return [group.codeLine, group.valueLine];
    const declared = parseInt(group.value, 10);
    return [group.codeLine, declared > present ? String(present) : group.valueLine];
  });
}

export function guardDxfText(source: string): GuardedDxf {
  const lines = source.split(/\r\n|\r|\n/g);
  const groups = groupsOf(lines);
  const out: string[] = [];
  const entityTypes: EntityCounts = new Map();
  let i = 0;

  const skipSection = () => {
    while (i < groups.length && !isMarker(groups[i], 'ENDSEC') && !isMarker(groups[i], 'EOF')) i++;
    if (i < groups.length && isMarker(groups[i], 'ENDSEC')) i++;
  };

  const entitiesSection = () => {
    let inPolyline = false;
    while (i < groups.length) {
      const group = groups[i];
      if (group.code !== 0) {
        out.push(group.codeLine, group.valueLine);
        i++;
        continue;
      }
      if (inPolyline && group.value !== 'VERTEX') {
        inPolyline = false;
        if (group.value === 'SEQEND') {
          out.push(group.codeLine, group.valueLine);
          i++;
          continue;
        }
        out.push('0', 'SEQEND');
      }
      if (group.value === 'ENDSEC' || group.value === 'EOF') return;
      if (group.value !== 'VERTEX' || !inPolyline) entityTypes.set(group.value, (entityTypes.get(group.value) ?? 0) + 1);
      let end = i + 1;
      while (end < groups.length && groups[end].code !== 0) end++;
      const entity = groups.slice(i, end);
      out.push(...(group.value === 'LWPOLYLINE' ? lwpolylineLines(entity) : entity.flatMap((g) => [g.codeLine, g.valueLine])));
      if (group.value === 'POLYLINE') inPolyline = true;
      i = end;
    }
  };

  while (i < groups.length) {
    const group = groups[i];
    if (isMarker(group, 'EOF')) {
      out.push(group.codeLine, group.valueLine);
      break;
    }
    if (isMarker(group, 'SECTION') && groups[i + 1]?.code === 2 && groups[i + 1].value === 'ENTITIES') {
      out.push(group.codeLine, group.valueLine, groups[i + 1].codeLine, groups[i + 1].valueLine);
      i += 2;
      entitiesSection();
      if (i < groups.length && isMarker(groups[i], 'ENDSEC')) {
        out.push(groups[i].codeLine, groups[i].valueLine);
        i++;
      }
      continue;
    }
    if (isMarker(group, 'SECTION')) {
      i++;
      skipSection();
      continue;
    }
    i++;
  }
  return { text: out.join('\n'), entityTypes };
}
