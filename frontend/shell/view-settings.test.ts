import { afterEach, describe, expect, test, vi } from 'vitest';
import { createDefaultProject, createDefaultViewSettings } from '../model/defaults';
import type { Project } from '../model/types';
import { memoryStorage, throwingStorage } from '../ui/testing/memory-storage';
import { loadViewSettings, mergeStoredViewSettings, saveViewSettings, VIEW_SETTINGS_KEY } from './view-settings';

afterEach(() => vi.unstubAllGlobals());

const stored = (value: string) => vi.stubGlobal('localStorage', memoryStorage({ [VIEW_SETTINGS_KEY]: value }));

describe('stored view settings', () => {
  test('round trip of the whole record', () => {
    vi.stubGlobal('localStorage', memoryStorage());
    const settings = createDefaultViewSettings();
    settings.results.heatFluxArrows = true;
    saveViewSettings(settings);
    expect(loadViewSettings()).toEqual(settings);
  });

  test.each([
    ['absent', null],
    ['not JSON', '{grid'],
    ['a list', '[{"grid":true}]'],
    ['a number', '3'],
  ])('%s reads as none', (_case, text) => {
    if (text === null) vi.stubGlobal('localStorage', memoryStorage());
    else stored(text);
    expect(loadViewSettings()).toBeNull();
  });

  test('only boolean flags of known tabs count', () => {
    stored(
      JSON.stringify({
        results: { grid: false, axes: 'false', isotherms: 0, frsiPoint: null, bogus: true },
        mesh: 'on',
        kitchen: { grid: false },
        geometry: { regionLabels: true },
      }),
    );
    expect(loadViewSettings()).toEqual({ results: { grid: false }, geometry: { regionLabels: true } });
  });

  test('a store that throws loads none and saves silently', () => {
    vi.stubGlobal('localStorage', throwingStorage());
    expect(loadViewSettings()).toBeNull();
    expect(() => saveViewSettings(createDefaultViewSettings())).not.toThrow();
  });
});

describe('start-up merge', () => {
  test('overlays stored flags on the tabs the project has and ignores the others', () => {
    const project = createDefaultProject() as Project;
    delete (project.viewSettings as Partial<Project['viewSettings']>).sheets;
    const before = structuredClone(project.viewSettings);
    mergeStoredViewSettings(project, { results: { heatFluxArrows: true, grid: false }, sheets: { grid: false } });
    expect(project.viewSettings.results).toEqual({ ...before.results, heatFluxArrows: true, grid: false });
    expect(project.viewSettings.geometry).toEqual(before.geometry);
    expect(project.viewSettings.sheets).toBeUndefined();
  });
});
