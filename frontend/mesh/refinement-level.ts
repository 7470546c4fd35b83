// Maximum edge length (mm) of each coarse refinement level; shared by the
// worker and the mesh panel.
const EDGE_BY_LEVEL: Readonly<Record<number, number>> = { 1: 20, 2: 10, 3: 5, 4: 2.5, 5: 1 };
const DEFAULT_EDGE = 5;

/** Only the table's own levels count: a level such as "constructor" must not reach Object's members. */
export function refinementLevelToEdge(level: number | undefined): number {
  return level !== undefined && Object.hasOwn(EDGE_BY_LEVEL, level) ? EDGE_BY_LEVEL[level] : DEFAULT_EDGE;
}
