import { afterEach, describe, expect, test, vi } from 'vitest';
import { loadPanelState, PANEL_STATE_KEY, updatePanelState } from './panel-state';
import { memoryStorage, throwingStorage } from '../ui/testing/memory-storage';

afterEach(() => vi.unstubAllGlobals());

const DEFAULTS = { leftExpanded: false, rightCollapsed: false, rightWidth: 280 };

describe('stored panel state', () => {
  test.each([
    ['nothing stored', null, DEFAULTS],
    ['not JSON', '{leftExpanded: true', DEFAULTS],
    ['a JSON array', '[true, true, 300]', DEFAULTS],
    ['a JSON number', '42', DEFAULTS],
    ['all fields valid', '{"leftExpanded":true,"rightCollapsed":true,"rightWidth":350}', { leftExpanded: true, rightCollapsed: true, rightWidth: 350 }],
    ['mistyped flags keep the valid width', '{"leftExpanded":"true","rightCollapsed":1,"rightWidth":210}', { ...DEFAULTS, rightWidth: 210 }],
    ['width as text', '{"leftExpanded":true,"rightWidth":"300"}', { ...DEFAULTS, leftExpanded: true }],
    ['width below 200', '{"rightCollapsed":true,"rightWidth":199}', { ...DEFAULTS, rightCollapsed: true }],
    ['width above 500', '{"rightWidth":501}', DEFAULTS],
    ['width not whole', '{"rightWidth":300.5}', DEFAULTS],
    ['bounds themselves', '{"rightWidth":500}', { ...DEFAULTS, rightWidth: 500 }],
  ])('%s', (_, stored, expected) => {
    vi.stubGlobal('localStorage', memoryStorage(stored === null ? {} : { [PANEL_STATE_KEY]: stored }));
    expect(loadPanelState()).toEqual(expected);
  });

  test('a change of one field keeps the others and repairs an unreadable record', () => {
    vi.stubGlobal('localStorage', memoryStorage({ [PANEL_STATE_KEY]: '{"leftExpanded":true,"rightWidth":"x"}' }));
    updatePanelState({ rightCollapsed: true });
    expect(JSON.parse(localStorage.getItem(PANEL_STATE_KEY)!)).toEqual({ leftExpanded: true, rightCollapsed: true, rightWidth: 280 });
    updatePanelState({ rightWidth: 420 });
    expect(loadPanelState()).toEqual({ leftExpanded: true, rightCollapsed: true, rightWidth: 420 });
  });

  test('a store that throws reads as defaults and takes no writes', () => {
    vi.stubGlobal('localStorage', throwingStorage());
    expect(updatePanelState({ leftExpanded: true })).toEqual({ ...DEFAULTS, leftExpanded: true });
    expect(loadPanelState()).toEqual(DEFAULTS);
  });
});
