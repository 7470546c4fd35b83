import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { AUTOSAVE_KEY, autosaveProject } from './autosave';
import { createDefaultProject } from './defaults';
import {
  baseName,
  decodeHostText,
  installBrowserFiles,
  NO_FILE_SELECTED,
  openProject,
  pickTextFile,
  saveProject,
  type BrowserFiles,
} from './file-access';
import { formatProjectFile, writeProjectFile } from './project-file-writer';
import { brick } from './testing/fixtures';
import type { Project, Results } from './types';
import { memoryStorage } from '../ui/testing/memory-storage';

const encode = (text: string): number[] => [...new TextEncoder().encode(text)];

/** A host bridge that answers each command from a table and records every call. */
function fakeHost(answers: Record<string, (args: unknown) => unknown>) {
  const calls: { command: string; args: unknown; options: unknown }[] = [];
  const invoke = vi.fn(async (command: string, args?: unknown, options?: unknown) => {
    calls.push({ command, args, options });
    const answer = answers[command];
    if (!answer) throw new Error(`Command ${command} not found`);
    return answer(args);
  });
  vi.stubGlobal('__VANDREL_HOST__', { invoke });
  return calls;
}

function projectWithRegion(): Project {
  const project = createDefaultProject();
  project.regions.push(brick(project));
  return project;
}

const someResults = (): Results => ({
  temperatures: [0, 10, 20],
  heat_fluxes: [{ qx: 1, qy: 2 }],
  u_factor: 1.5,
  min_temp: 0,
  max_temp: 20,
  total_heat_flow: 12,
  mesh: { nodes: [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 0, y: 10 }], triangles: [{ n0: 0, n1: 1, n2: 2, region_index: 0 }] },
  frsi: 0.7,
  frsi_point: { x: 0, y: 10 },
  min_interior_surface_temp: 14,
  psi_value: null,
});

beforeEach(() => {
  vi.stubGlobal('localStorage', memoryStorage());
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('desktop: open', () => {
  test('asks the open dialog, reads the chosen path and reads project, results and group results', async () => {
    const file = formatProjectFile(writeProjectFile(projectWithRegion(), someResults(), null));
    const calls = fakeHost({
      'plugin:dialog|open': () => '/home/u/models/wall.vandra.json',
      'plugin:fs|read_text_file': () => encode(file),
    });
    const loaded = await openProject();
    expect(calls.map(({ command, args }) => [command, args])).toEqual([
      [
        'plugin:dialog|open',
        {
          options: {
            title: 'Open Vandra Project',
            multiple: false,
            filters: [{ name: 'Vandra JSON', extensions: ['vandra.json', 'json'] }],
          },
        },
      ],
      ['plugin:fs|read_text_file', { path: '/home/u/models/wall.vandra.json', options: {} }],
    ]);
    expect(loaded.project.regions.map((r) => r.name)).toEqual(['Brick']);
    expect(loaded.results?.u_factor).toBe(1.5);
    expect(loaded.groupResults).toBeNull();
  });

  test('a file without results gives none', async () => {
    fakeHost({
      'plugin:dialog|open': () => '/m/a.json',
      'plugin:fs|read_text_file': () => encode(formatProjectFile(writeProjectFile(projectWithRegion()))),
    });
    expect((await openProject()).results).toBeNull();
  });

  test('a cancelled dialog fails with "No file selected" and reads nothing', async () => {
    const calls = fakeHost({ 'plugin:dialog|open': () => null });
    await expect(openProject()).rejects.toThrow(NO_FILE_SELECTED);
    expect(calls).toHaveLength(1);
  });

  test.each<[string, Record<string, (args: unknown) => unknown>, string]>([
    ['a refused read', { 'plugin:dialog|open': () => '/x.json' }, 'Command plugin:fs|read_text_file not found'],
    ['text that is not JSON', { 'plugin:dialog|open': () => '/x.json', 'plugin:fs|read_text_file': () => encode('{no') }, 'JSON'],
    ['a JSON list', { 'plugin:dialog|open': () => '/x.json', 'plugin:fs|read_text_file': () => encode('[]') }, 'Invalid project file'],
  ])('%s fails the open unchanged', async (_case, answers, message) => {
    fakeHost(answers);
    await expect(openProject()).rejects.toThrow(message);
  });
});

describe('desktop: pick a text file', () => {
  test.each([
    ['/home/u/models/wall.vandra.json', 'wall.vandra.json'],
    ['C:\\Users\\u\\head_CMA.thmx', 'head_CMA.thmx'],
    ['/mixed\\dir/sill.dxf', 'sill.dxf'],
  ])('%s gives the name %s', async (path, name) => {
    fakeHost({ 'plugin:dialog|open': () => path, 'plugin:fs|read_text_file': () => encode('zażółć') });
    const picked = await pickTextFile({ title: 'Import as Group', filters: [], accept: '.dxf' });
    expect(picked).toEqual({ file: name, text: 'zażółć' });
    expect(baseName(path)).toBe(name);
  });

  test('the host answer decodes as UTF-8 from bytes in any form', () => {
    const bytes = new TextEncoder().encode('grüße ż');
    for (const answer of [[...bytes], bytes, bytes.buffer, 'grüße ż']) expect(decodeHostText(answer)).toBe('grüße ż');
    expect(() => decodeHostText(null)).toThrow();
  });
});

describe('desktop: save', () => {
  test.each([
    ['/home/u/my model.vandra.json', '%2Fhome%2Fu%2Fmy%20model.vandra.json'],
    ['/home/u/żaluzja.vandra.json', '%2Fhome%2Fu%2F%C5%BCaluzja.vandra.json'],
  ])('writes the two-space document to %s with the path header encoded', async (path, header) => {
    const calls = fakeHost({ 'plugin:dialog|save': () => path, 'plugin:fs|write_text_file': () => null });
    const project = projectWithRegion();
    expect(await saveProject(project, someResults(), null)).toBe(true);
    expect(calls[0]).toMatchObject({
      command: 'plugin:dialog|save',
      args: {
        options: {
          title: 'Save Vandra Project',
          defaultPath: 'model.vandra.json',
          filters: [{ name: 'Vandra JSON', extensions: ['vandra.json', 'json'] }],
        },
      },
    });
    const write = calls[1];
    expect(write.command).toBe('plugin:fs|write_text_file');
    expect(write.options).toEqual({ headers: { path: header, options: '{}' } });
    const text = new TextDecoder().decode(write.args as Uint8Array);
    expect(text).toBe(formatProjectFile(writeProjectFile(project, someResults(), null)));
    expect(text.split('\n')[1]).toMatch(/^ {2}"/);
  });

  test('a cancelled dialog writes nothing, answers no and leaves the autosave', async () => {
    const calls = fakeHost({ 'plugin:dialog|save': () => null, 'plugin:fs|write_text_file': () => null });
    autosaveProject(projectWithRegion());
    const stored = localStorage.getItem(AUTOSAVE_KEY);
    expect(await saveProject(createDefaultProject())).toBe(false);
    expect(calls.map((call) => call.command)).toEqual(['plugin:dialog|save']);
    expect(localStorage.getItem(AUTOSAVE_KEY)).toBe(stored);
  });

  test('a refused write fails with the host text', async () => {
    fakeHost({
      'plugin:dialog|save': () => '/etc/x.json',
      'plugin:fs|write_text_file': () => {
        throw new Error('forbidden path: /etc/x.json');
      },
    });
    await expect(saveProject(createDefaultProject())).rejects.toThrow('forbidden path: /etc/x.json');
  });
});

describe('browser branch', () => {
  function fakeBrowser(picked?: { file: string; text: string }) {
    const downloads: { name: string; content: Blob }[] = [];
    const files: BrowserFiles = {
      pickFile: vi.fn(async () => {
        if (!picked) throw new Error(NO_FILE_SELECTED);
        return picked;
      }),
      download: (name, content) => downloads.push({ name, content }),
    };
    installBrowserFiles(files);
    return { files, downloads };
  }

  test('save downloads "model.vandra.json" as JSON and answers yes', async () => {
    const { downloads } = fakeBrowser();
    const project = projectWithRegion();
    expect(await saveProject(project)).toBe(true);
    expect(downloads.map((d) => [d.name, d.content.type])).toEqual([['model.vandra.json', 'application/json']]);
    expect(await downloads[0].content.text()).toBe(formatProjectFile(writeProjectFile(project)));
  });

  test('open passes the accept list and reads the chosen file; no file fails', async () => {
    const { files } = fakeBrowser({ file: 'a.json', text: formatProjectFile(writeProjectFile(projectWithRegion())) });
    expect((await openProject()).project.regions).toHaveLength(1);
    expect(files.pickFile).toHaveBeenCalledWith('.json,.vandra.json');
    fakeBrowser();
    await expect(openProject()).rejects.toThrow(NO_FILE_SELECTED);
  });
});
