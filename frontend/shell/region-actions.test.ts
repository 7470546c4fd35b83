import { describe, expect, test, vi } from 'vitest';
import type { OpOutcome } from '../editor/ops/types';
import { createDefaultProject } from '../model/defaults';
import { rect, region } from '../model/testing/fixtures';
import type { Region } from '../model/types';
import { runRegionAction } from './region-actions';

const NOT_A_NUMBER = null as unknown as number;

const square = (id: string, x: number, extra: Partial<Region> = {}): Region =>
  region(id, rect(x, 0), { materialId: 'concrete', ...extra });

function fakeEditor(regions: Region[], selected: string | null, outcome: () => OpOutcome = () => ({ done: true })) {
  const op = vi.fn(outcome);
  return {
    editor: {
      project: { ...createDefaultProject(), regions },
      getSelectedRegion: () => regions.find((r) => r.id === selected) ?? null,
      mergeRegions: op,
      subtractRegions: op,
      splitRegions: op,
      unmergeRegion: op,
    },
    op,
  };
}

describe('region actions', () => {
  test('the partner is the first overlapping region in project order, the selection first', () => {
    // c does not touch b; h is not drawn, its two vertices that are numbers inside b; a and d both
    // overlap b, a comes first.
    const hidden = region('h', [{ x: 2, y: 2 }, { x: 8, y: 8 }, { x: NOT_A_NUMBER, y: NOT_A_NUMBER }]);
    const regions = [square('c', 100), hidden, square('a', 5), square('b', 0), square('d', -5)];
    const { editor, op } = fakeEditor(regions, 'b');
    const say = vi.fn();
    runRegionAction(editor, 'subtract', say);
    expect(op).toHaveBeenCalledWith('b', 'a');
    expect(say).not.toHaveBeenCalled();
  });

  test.each([
    ['several-pieces', 'The result would fall into several pieces; nothing was changed.'],
    ['holes', 'The result would have a hole; nothing was changed.'],
    ['vertex-not-a-number', 'A vertex of one of the two regions is not a number; nothing was changed.'],
  ] as const)('a refusal for %s is alerted', (reason, text) => {
    const { editor } = fakeEditor([square('a', 0), square('b', 5)], 'a', () => ({ done: false, reason }));
    const say = vi.fn();
    runRegionAction(editor, 'union', say);
    expect(say).toHaveBeenCalledWith(text);
  });

  test("the clipping library's own error is alerted, not thrown", () => {
    const { editor } = fakeEditor([square('a', 0), square('b', 5)], 'a', () => {
      throw new Error('Unable to find segment #12 in SweepLine tree');
    });
    const say = vi.fn();
    expect(() => runRegionAction(editor, 'split', say)).not.toThrow();
    expect(say).toHaveBeenCalledWith(
      'The region operation failed; nothing was changed.\nUnable to find segment #12 in SweepLine tree',
    );
  });

  test('unmerge needs a merge result with its pieces', () => {
    const merged = square('m', 0, { isMerged: true, children: [square('p', 0)] });
    const onlyFlag = square('f', 0, { isMerged: true });
    const say = vi.fn();
    const flagged = fakeEditor([onlyFlag], 'f');
    runRegionAction(flagged.editor, 'unmerge', say);
    expect(say).toHaveBeenCalledWith('This region is not a merge result. Only merged regions can be unmerged.');
    expect(flagged.op).not.toHaveBeenCalled();
    const real = fakeEditor([merged], 'm');
    runRegionAction(real.editor, 'unmerge', say);
    expect(real.op).toHaveBeenCalledWith('m');
  });
});
