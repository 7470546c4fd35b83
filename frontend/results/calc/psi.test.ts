import { describe, expect, it } from 'vitest';
import type { PsiComponent } from '../../model/types';
import {
  computeGroupPsi,
  computePsiValue,
  formatAppliedU,
  newPsiComponent,
  parseComponentNumber,
  parseGroupComponentNumber,
  removePsiComponent,
  updatePsiComponent,
} from './psi';

const bc = (tag: string, temperature: number) => ({ tag, temperature });
const wall = [{ uValue: 0.3, length: 1000 }, { uValue: 1.2, length: 500 }]; // 0.3 + 0.6 W/(m·K)

describe('ψ of the main calculation and of a group', () => {
  // [case, Q, conditions, components, main ψ, group ψ]
  it.each([
    ['both tags, components', 18, [bc('interior', 20), bc('exterior', 0)], wall, 18 / 20 - 0.9, 18 / 20 - 0.9],
    ['first of each tag counts', 18, [bc('exterior', -10), bc('interior', 20), bc('interior', 5), bc('exterior', 0)], wall, 18 / 30 - 0.9, 18 / 30 - 0.9],
    ['no components', 18, [bc('interior', 20), bc('exterior', 0)], [], 18 / 20, null],
    ['equal temperatures: ΔT = 1 for the main run only', 0.5, [bc('interior', 20), bc('exterior', 20)], wall, 0.5 - 0.9, null],
    ['ΔT of exactly 0.01 is a real difference for the main run', 0.02, [bc('interior', 0.01), bc('exterior', 0)], [], 2, null],
    ['no exterior tag', 18, [bc('interior', 20), bc('adiabatic', 0)], wall, null, null],
    ['no interior tag', 18, [bc('', 20), bc('exterior', 0)], wall, null, null],
    ['reversed difference', -18, [bc('interior', 0), bc('exterior', 20)], [], 18 / 20, null],
  ])('%s', (_name, q, bcs, components, mainPsi, groupPsi) => {
    const main = computePsiValue(q, bcs, components);
    const group = computeGroupPsi(q, bcs, components);
    for (const [value, expected] of [[main, mainPsi], [group, groupPsi]] as const) {
      if (expected === null) expect(value).toBeNull();
      else expect(value).toBeCloseTo(expected, 12);
    }
  });
});

describe('ψ components by id', () => {
  const list: PsiComponent[] = [
    { id: 'psi-1', name: 'Wall', uValue: 0.3, length: 1000 },
    { id: 'psi-2', name: 'Floor', uValue: 0.2, length: 800 },
  ];

  it('edits and removes the component with the id, wherever it now stands', () => {
    const reordered = [list[1], list[0]];
    expect(updatePsiComponent(reordered, 'psi-1', { uValue: 0.5 })).toEqual([list[1], { ...list[0], uValue: 0.5 }]);
    expect(removePsiComponent(reordered, 'psi-1')).toEqual([list[1]]);
  });

  it('leaves the list itself when the id is gone (undo, replaced project)', () => {
    expect(updatePsiComponent(list, 'psi-9', { name: 'x' })).toBe(list);
    expect(removePsiComponent(list, 'psi-9')).toBe(list);
  });

  it('names a new component after the current count and never repeats an id', () => {
    const afterRemoval = removePsiComponent([...list, { id: 'psi-3', name: 'C', uValue: 1, length: 1 }], 'psi-2');
    const added = newPsiComponent(afterRemoval, 3);
    expect(added).toEqual({ id: 'psi-4', name: 'Component 3', uValue: 0.3, length: 1000 });
    const burst = [newPsiComponent([], 7)];
    burst.push(newPsiComponent(burst, 7));
    expect(new Set(burst.map((c) => c.id)).size).toBe(2);
  });

  it.each([
    ['0.13', 0.13, 0.13], ['0', 0, 0], ['-1', null, -1], ['abc', null, 0], ['', null, 0], ['Infinity', null, 0],
  ])('typed %j: editor %s, group card %s', (text, editor, card) => {
    expect(parseComponentNumber(text)).toBe(editor);
    expect(parseGroupComponentNumber(text)).toBe(card);
  });

  it.each([[0.374531835, '0.3745'], [0.3, '0.3'], [1.00004, '1'], [2, '2']])('an applied U of %s shows %j', (u, text) => {
    expect(formatAppliedU(u)).toBe(text);
  });
});
