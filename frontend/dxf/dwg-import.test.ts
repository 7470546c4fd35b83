import { describe, expect, it } from 'vitest';
import { DWG_NEEDS_DESKTOP, importDwgFile, type DwgHost } from './dwg-import';
import { dxfText, square } from './testing/dxf-text';

function fakeHost(answers: { desktop?: boolean; path?: unknown; convert?: () => Promise<unknown> }) {
  const calls: unknown[][] = [];
  const host: DwgHost = {
    isDesktop: () => answers.desktop ?? true,
    chooseFile: async (request) => {
      calls.push(['open', request]);
      return answers.path;
    },
    invoke: async (command, args) => {
      calls.push([command, args]);
      return answers.convert ? answers.convert() : dxfText(square());
    },
  };
  return { host, calls };
}

describe('importDwgFile', () => {
  it('asks for a DWG, converts it on the host and reads the DXF', async () => {
    const { host, calls } = fakeHost({ path: '/home/u/sill.dwg' });
    const result = await importDwgFile('layer-2', host);
    expect(result.regions.map((r) => [r.name, r.layerId])).toEqual([['DXF Region 1', 'layer-2']]);
    expect(calls).toEqual([
      ['open', { title: 'Import DWG File', multiple: false, filters: [{ name: 'AutoCAD DWG', extensions: ['dwg'] }] }],
      ['convert_dwg_to_dxf', { dwgPath: '/home/u/sill.dwg' }],
    ]);
  });

  it('refuses in a browser, naming the desktop build, without opening a dialog', async () => {
    const { host, calls } = fakeHost({ desktop: false });
    await expect(importDwgFile('layer-1', host)).rejects.toThrow(DWG_NEEDS_DESKTOP);
    expect(DWG_NEEDS_DESKTOP).toBe('DWG import requires the desktop app (WebKitGTK). Use DXF import instead.');
    expect(calls).toEqual([]);
  });

  it.each([[null], [''], [['/a.dwg']]])('ends with "No file selected" when the dialog answers %j', async (path) => {
    const { host, calls } = fakeHost({ path });
    await expect(importDwgFile('layer-1', host)).rejects.toThrow('No file selected');
    expect(calls).toHaveLength(1);
  });

  it('passes the host error on unchanged, and refuses an answer that is no text', async () => {
    const hostError = 'dwg2dxf failed: not a DWG file';
    await expect(importDwgFile('layer-1', fakeHost({ path: '/a.dwg', convert: () => Promise.reject(hostError) }).host)).rejects.toBe(hostError);
    await expect(importDwgFile('layer-1', fakeHost({ path: '/a.dwg', convert: async () => 42 }).host)).rejects.toThrow('without DXF text');
    await expect(importDwgFile('layer-1', fakeHost({ path: '/a.dwg', convert: async () => '' }).host)).rejects.toThrow('Not a readable DXF file');
  });
});
