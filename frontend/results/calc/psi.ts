// Linear thermal transmittance ψ (W/(m·K)) of a solved junction, and the
// list operations of the ψ components, which address a component by its id
// so that an edit never lands on another component after undo or a reload.

import type { PsiComponent } from '../../model/types';
import { readTypedNumber } from '../../ui/typed-number';
import { taggedSides } from './tagged-sides';

/** Below this a temperature difference counts as none. */
const MIN_DIFFERENCE = 0.01;

interface SideCondition {
  tag: string;
  temperature: number;
}

/** Heat the one-dimensional parts carry on their own per kelvin, W/(m·K) (lengths in mm). */
export function componentsCoupling(components: readonly Pick<PsiComponent, 'uValue' | 'length'>[]): number {
  return components.reduce((sum, c) => sum + (c.uValue * c.length) / 1000, 0);
}

/** First interior minus first exterior temperature, or none when either tag is missing. */
function taggedDifference(bcs: readonly SideCondition[]): number | null {
  const { interior, exterior } = taggedSides(bcs);
  if (interior.length === 0 || exterior.length === 0) return null;
  return interior[0].temperature - exterior[0].temperature;
}

/** ψ of the main calculation; equal inside and outside temperatures are taken as ΔT = 1. */
export function computePsiValue(
  totalHeatFlow: number,
  bcs: readonly SideCondition[],
  components: readonly Pick<PsiComponent, 'uValue' | 'length'>[],
): number | null {
  let deltaT = taggedDifference(bcs);
  if (deltaT === null) return null;
  if (Math.abs(deltaT) < MIN_DIFFERENCE) deltaT = 1;
  return totalHeatFlow / deltaT - componentsCoupling(components);
}

/**
 * ψ of a group solve: none without a real temperature difference or without
 * components (a group's own empty list counts as its choice).
 */
export function computeGroupPsi(
  totalHeatFlow: number,
  groupBcs: readonly SideCondition[],
  components: readonly Pick<PsiComponent, 'uValue' | 'length'>[],
): number | null {
  const deltaT = taggedDifference(groupBcs);
  if (deltaT === null || !(Math.abs(deltaT) > MIN_DIFFERENCE) || components.length === 0) return null;
  return totalHeatFlow / deltaT - componentsCoupling(components);
}

/** "psi-" and the time in ms, moved on past ids already in the list (two adds in one millisecond). */
export function newPsiComponentId(existing: readonly Pick<PsiComponent, 'id'>[], nowMs: number): string {
  const taken = new Set(existing.map((c) => c.id));
  let stamp = Math.floor(nowMs);
  while (taken.has(`psi-${stamp}`)) stamp++;
  return `psi-${stamp}`;
}

/** A new component named after its place in the current list: {"Component n", 0.3, 1000}. */
export function newPsiComponent(existing: readonly PsiComponent[], nowMs: number, name = `Component ${existing.length + 1}`): PsiComponent {
  return { id: newPsiComponentId(existing, nowMs), name, uValue: 0.3, length: 1000 };
}

export type PsiComponentPatch = Partial<Pick<PsiComponent, 'name' | 'uValue' | 'length'>>;

/** The list with one component changed; the same list when no component has that id. */
export function updatePsiComponent(list: readonly PsiComponent[], id: string, patch: PsiComponentPatch): readonly PsiComponent[] {
  const index = list.findIndex((c) => c.id === id);
  if (index < 0) return list;
  const next = [...list];
  next[index] = { ...list[index], ...patch };
  return next;
}

export function removePsiComponent(list: readonly PsiComponent[], id: string): readonly PsiComponent[] {
  return list.some((c) => c.id === id) ? list.filter((c) => c.id !== id) : list;
}

/** U-value or length typed in the calculation's editor: a finite value from 0, else none (the stored value stays). */
export function parseComponentNumber(text: string): number | null {
  const value = readTypedNumber(text);
  return Number.isFinite(value) && value >= 0 ? value : null;
}

/** U-value or length typed on a group card: any number as it is, anything else 0. */
export function parseGroupComponentNumber(text: string): number {
  const value = readTypedNumber(text);
  return Number.isFinite(value) ? value : 0;
}

/** An applied U-value as its input shows it: 4 decimals without trailing zeros. */
export function formatAppliedU(u: number): string {
  return String(Number(u.toFixed(4)));
}
