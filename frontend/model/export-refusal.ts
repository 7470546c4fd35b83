// An export writes each coordinate as it stands, and one that is not a number (a file's null) has
// no text in either format: DXF would get a vertex without its x group, THERM XML no Point at all.
// Such an export is refused before anything is written, naming the first region that holds one.
import { translate } from '../ui/i18n';
import { hasFiniteVertices } from './geometry';
import type { Region } from './types';

/** Throws the refusal when a region has a vertex that is not a number; names it by id when it has no name. */
export function refuseVertexNotNumber(regions: readonly Region[]): void {
  const region = regions.find((r) => !hasFiniteVertices(r.vertices));
  if (!region) return;
  throw new Error(
    region.name
      ? translate('export.vertexNotNumber', region.name, region.id)
      : translate('export.vertexNotNumberUnnamed', region.id),
  );
}
