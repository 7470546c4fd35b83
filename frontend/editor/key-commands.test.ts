import { describe, expect, it } from 'vitest';
import type { TabId } from '../model/types';
import { handleKeyDown, type KeyCommands, type KeyPress } from './key-commands';

function recorder(placedPoints = 0) {
  const calls: string[] = [];
  let points = placedPoints;
  const commands: KeyCommands = {
    holdSpace: () => calls.push('holdSpace'),
    undo: () => calls.push('undo'),
    redo: () => calls.push('redo'),
    copySelection: () => calls.push('copy'),
    pasteClipboard: () => calls.push('paste'),
    setTool: (name) => calls.push(`tool:${name}`),
    deleteSelectedRegion: () => calls.push('delete'),
    takeBackPoint: () => {
      if (points === 0) return false;
      points -= 1;
      calls.push('takeBack');
      return true;
    },
    toggleDimensions: () => calls.push('dimensions'),
    requestHelp: () => calls.push('help'),
    dispatchToTool: (key) => calls.push(`toTool:${key}`),
  };
  return { calls, commands };
}

interface PressSpec {
  key: string;
  ctrl?: boolean;
  meta?: boolean;
  shift?: boolean;
  target?: unknown;
}

function press({ key, ctrl = false, meta = false, shift = false, target = null }: PressSpec) {
  const state = { prevented: false };
  const event: KeyPress = {
    key,
    ctrlKey: ctrl,
    metaKey: meta,
    shiftKey: shift,
    target: target as EventTarget | null,
    preventDefault: () => {
      state.prevented = true;
    },
  };
  return { event, state };
}

function run(spec: PressSpec, tab: TabId = 'geometry', placedPoints = 0) {
  const { calls, commands } = recorder(placedPoints);
  const { event, state } = press(spec);
  handleKeyDown(event, tab, commands);
  return { calls, prevented: state.prevented };
}

describe('the key table', () => {
  it.each<[PressSpec, string[], boolean]>([
    [{ key: ' ' }, ['holdSpace'], true],
    [{ key: 'z', ctrl: true, shift: true }, ['redo'], true],
    [{ key: 'Z', ctrl: true, shift: true }, ['redo'], true],
    [{ key: 'z', meta: true, shift: true }, ['redo'], true],
    [{ key: 'z', ctrl: true }, ['undo'], true],
    // Caps Lock on: the key reports "Z" without Shift.
    [{ key: 'Z', ctrl: true }, ['undo'], true],
    [{ key: 'c', ctrl: true }, ['copy'], true],
    [{ key: 'V', meta: true }, ['paste'], true],
    [{ key: 'd', ctrl: true }, ['copy', 'paste'], true],
    [{ key: 'Escape' }, ['tool:select'], false],
    [{ key: 'Delete' }, ['delete'], false],
    [{ key: 'Backspace' }, ['delete'], false],
    [{ key: 'Tab' }, ['toTool:Tab'], true],
    [{ key: 'v' }, ['tool:select'], false],
    [{ key: 'P', shift: true }, ['tool:polygon'], false],
    [{ key: 'r' }, ['tool:rectangle'], false],
    [{ key: 'd' }, ['dimensions'], false],
    [{ key: '?', shift: true }, ['help'], false],
    [{ key: 'Enter' }, ['toTool:Enter'], false],
    [{ key: 'x', ctrl: true }, ['toTool:x'], false],
  ])('%o → %o (prevented: %s)', (spec, expected, prevented) => {
    expect(run(spec)).toEqual({ calls: expected, prevented });
  });

  it.each<[string, number, string[]]>([
    ['Backspace', 2, ['takeBack']],
    ['Backspace', 0, ['delete']],
    ['Delete', 2, ['delete']],
  ])('%s with %i placed points → %o', (key, points, expected) => {
    expect(run({ key }, 'geometry', points).calls).toEqual(expected);
  });

  it('ignores a key event without a key, as autofill sends them', () => {
    const { calls, commands } = recorder();
    const { event } = press({ key: 'x' });
    expect(() => handleKeyDown({ ...event, key: undefined as unknown as string }, 'geometry', commands)).not.toThrow();
    expect(calls).toEqual([]);
  });

  it.each<TabId>(['geometry', 'calculate', 'mesh'])('acts on the %s tab', (tab) => {
    expect(run({ key: 'z', ctrl: true }, tab).calls).toEqual(['undo']);
  });

  it.each<TabId>(['materials', 'boundary', 'results', 'sheets'])('does nothing at all on the %s tab, Space included', (tab) => {
    for (const key of [' ', 'Tab', 'Delete', '?']) expect(run({ key }, tab)).toEqual({ calls: [], prevented: false });
    expect(run({ key: 'z', ctrl: true }, tab)).toEqual({ calls: [], prevented: false });
  });
});

describe('focused fields', () => {
  const element = (tagName: string, extra: Record<string, unknown> = {}) => ({ tagName, ...extra });

  it('leaves Backspace, Space, "p" and Ctrl+Z in a text field to the field', () => {
    const target = element('INPUT', { type: 'text' });
    for (const spec of [{ key: 'Backspace' }, { key: ' ' }, { key: 'p' }, { key: 'z', ctrl: true }]) {
      expect(run({ ...spec, target })).toEqual({ calls: [], prevented: false });
    }
  });

  it.each(['checkbox', 'color', 'button'])('still acts while an input of type %s has the focus', (type) => {
    const target = element('INPUT', { type });
    expect(run({ key: 'z', ctrl: true, target }).calls).toEqual(['undo']);
    expect(run({ key: 'Delete', target }).calls).toEqual(['delete']);
  });
});
