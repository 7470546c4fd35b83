// The tool strip's region operations: their preconditions, the partner
// region, and an alert for every refusal or failure. Nothing changes unless
// the operation itself goes through.
import type { EditorApi } from '../editor/editor-api';
import type { OpOutcome, OpRefusal } from '../editor/ops/types';
import { hasOutline, isFinitePoint, polygonsOverlap } from '../model/geometry';
import type { Point2D, Region } from '../model/types';
import { translate } from '../ui/i18n';

export type BooleanAction = 'union' | 'subtract' | 'split';
export type RegionAction = BooleanAction | 'unmerge';

type ActionEditor = Pick<
  EditorApi,
  'project' | 'getSelectedRegion' | 'mergeRegions' | 'subtractRegions' | 'splitRegions' | 'unmergeRegion'
>;

const REFUSAL_KEYS: Readonly<Record<OpRefusal, string>> = {
  'missing-region': 'alert.selectRegionFirst',
  'not-merged': 'alert.notMergeResult',
  'several-pieces': 'regionOp.severalPieces',
  holes: 'regionOp.resultHasHole',
  'vertex-not-a-number': 'regionOp.vertexNotNumber',
};

/**
 * Runs the operation and alerts when it changed nothing. The clipping library
 * can still throw on degenerate input; the project is unchanged then too.
 */
function attempt(operation: () => OpOutcome, say: (text: string) => void): void {
  let outcome: OpOutcome;
  try {
    outcome = operation();
  } catch (error) {
    say(`${translate('regionOp.failed')}\n${error instanceof Error ? error.message : String(error)}`);
    return;
  }
  if (!outcome.done) say(translate(REFUSAL_KEYS[outcome.reason]));
}

export function runRegionAction(editor: ActionEditor, action: RegionAction, say: (text: string) => void = alert): void {
  if (action === 'unmerge') {
    const region = editor.getSelectedRegion();
    if (!region) return say(translate('alert.selectMergedRegion'));
    if (!region.isMerged || !region.children) return say(translate('alert.notMergeResult'));
    return attempt(() => editor.unmergeRegion(region.id), say);
  }
  const regions = editor.project.regions;
  if (regions.length < 2) return say(translate('alert.needTwoRegions'));
  const selected = editor.getSelectedRegion();
  if (!selected) return say(translate('alert.selectRegionFirst'));
  // The search leaves out what the hit tests do: a vertex that is not a number, and a region
  // without an outline, which the user can neither see nor mean. The operation itself then refuses
  // a partner with a vertex that is not a number with its own reason.
  const known = (region: Region): Point2D[] => region.vertices.filter(isFinitePoint);
  const partner = regions.find((r) => r.id !== selected.id && hasOutline(r.vertices) && polygonsOverlap(known(selected), known(r)));
  if (!partner) return say(translate('alert.noOverlap'));
  const operations: Record<BooleanAction, (a: string, b: string) => OpOutcome> = {
    union: (a, b) => editor.mergeRegions(a, b),
    subtract: (a, b) => editor.subtractRegions(a, b),
    split: (a, b) => editor.splitRegions(a, b),
  };
  attempt(() => operations[action](selected.id, partner.id), say);
}
