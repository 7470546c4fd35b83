import { afterEach, describe, expect, test, vi } from 'vitest';
import { installBrowserFiles } from './file-access';
import { exportFile, showingExportFailure } from './export-file';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const statusEl = () => ({ textContent: 'Regions: 3', style: { color: 'var(--orange)' } }) as unknown as HTMLElement;

/** A host that answers the save dialog with `path` and records every call. */
function fakeHost(path: string | null) {
  const calls: { command: string; args: unknown; options: unknown }[] = [];
  vi.stubGlobal('__VANDREL_HOST__', {
    invoke: async (command: string, args: unknown, options: unknown) => {
      calls.push({ command, args, options });
      return command === 'plugin:dialog|save' ? path : null;
    },
  });
  return calls;
}

describe('exportFile on the desktop', () => {
  test.each([
    ['text', 'solid\n', 'plugin:fs|write_text_file', [115, 111, 108, 105, 100, 10]],
    ['bytes', new Uint8Array([0x89, 0x50, 0x4e, 0x47]), 'plugin:fs|write_file', [0x89, 0x50, 0x4e, 0x47]],
  ])('%s: the save dialog, then one write of the bytes to the chosen path', async (_, content, writeCommand, bytes) => {
    const calls = fakeHost('/home/u/out dir/model.thmx');
    const el = statusEl();
    await exportFile(content, 'model.thmx', 'THERM XML', ['thmx', 'xml'], 'application/xml', el);
    expect(calls.map((c) => c.command)).toEqual(['plugin:dialog|save', writeCommand]);
    expect(calls[0].args).toEqual({
      options: { title: 'Export THERM XML', defaultPath: 'model.thmx', filters: [{ name: 'THERM XML', extensions: ['thmx', 'xml'] }] },
    });
    expect([...(calls[1].args as Uint8Array)]).toEqual(bytes);
    expect(calls[1].options).toEqual({ headers: { path: encodeURIComponent('/home/u/out dir/model.thmx'), options: '{}' } });
    expect(el.textContent).toBe('Exported to model.thmx');
    expect(el.style.color).toBe('');
  });

  test.each([null, ''])('a cancelled dialog (%j) writes nothing and says nothing', async (answer) => {
    const calls = fakeHost(answer);
    const el = statusEl();
    await exportFile('x', 'vandrel_export.dxf', 'AutoCAD DXF', ['dxf'], 'application/dxf', el);
    expect(calls.map((c) => c.command)).toEqual(['plugin:dialog|save']);
    expect(el.textContent).toBe('Regions: 3');
  });

  test('a refused write is passed on and leaves the status alone', async () => {
    vi.stubGlobal('__VANDREL_HOST__', {
      invoke: async (command: string) => {
        if (command === 'plugin:dialog|save') return '/etc/passwd';
        throw new Error('forbidden path: /etc/passwd');
      },
    });
    const el = statusEl();
    await expect(exportFile('x', 'a.dxf', 'AutoCAD DXF', ['dxf'], 'application/dxf', el)).rejects.toThrow('forbidden path');
    expect(el.textContent).toBe('Regions: 3');
  });
});

describe('exportFile in a browser', () => {
  test.each([
    ['text', '<THERM-XML/>', 'application/xml', '<THERM-XML/>'],
    ['bytes', new TextEncoder().encode('%PDF'), 'application/pdf', '%PDF'],
  ])('%s: one download under the default name, with the media type', async (_, content, type, text) => {
    const download = vi.fn();
    installBrowserFiles({ pickFile: vi.fn(), download });
    const el = statusEl();
    await exportFile(content, 'model.thmx', 'THERM XML', ['thmx'], type, el);
    expect(download).toHaveBeenCalledTimes(1);
    const [name, blob] = download.mock.calls[0] as [string, Blob];
    expect(name).toBe('model.thmx');
    expect(blob.type).toBe(type);
    expect(await blob.text()).toBe(text);
    expect(el.textContent).toBe('Exported model.thmx');
  });
});

describe('showingExportFailure', () => {
  const NO_ROOM = 'failed to write file at path: /home/u/full/model.thmx with error: No space left on device (os error 28)';

  test.each([
    // The host rejects with its error text; the page's own refusals are errors.
    ['a write the host could not finish', () => Promise.reject(NO_ROOM), `⚠ ${NO_ROOM}`],
    ['an export that refuses the project', () => Promise.reject(new Error('Nothing to export')), '⚠ Nothing to export'],
    ['an export that throws before it writes', () => { throw new Error('No 2-D drawing context'); }, '⚠ No 2-D drawing context'],
  ])('%s: the status line shows "⚠ " and the reason, and the console has it', async (_, run, shown) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const el = statusEl();
    await showingExportFailure(run, el);
    expect(el.textContent).toBe(shown);
    expect(el.style.color).toBe('');
    expect(logged).toHaveBeenCalledWith('Export failed:', expect.anything());
  });

  test('an export that completes keeps what it said', async () => {
    const el = statusEl();
    await showingExportFailure(async () => void (el.textContent = 'Exported to model.thmx'), el);
    expect(el.textContent).toBe('Exported to model.thmx');
  });
});
