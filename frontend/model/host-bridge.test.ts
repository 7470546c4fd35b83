import { afterEach, describe, expect, it } from 'vitest';

import { invokeHost, isDesktopApp, type HostBridge } from './host-bridge';

const scope = globalThis as { __VANDREL_HOST__?: HostBridge };

describe('host bridge', () => {
  afterEach(() => {
    delete scope.__VANDREL_HOST__;
  });

  it('rejects every call outside the desktop host', async () => {
    expect(isDesktopApp()).toBe(false);
    await expect(invokeHost('plugin:dialog|open', {})).rejects.toThrow('not running in the desktop application');
  });

  it('passes command, arguments and headers through and keeps the host error text', async () => {
    const calls: unknown[][] = [];
    scope.__VANDREL_HOST__ = {
      invoke(command, args, options) {
        calls.push([command, args, options]);
        return command === 'fail' ? Promise.reject('Command fail not found') : Promise.resolve({ ok: 1 });
      },
    };
    expect(isDesktopApp()).toBe(true);
    const bytes = new Uint8Array([1, 2]);
    await expect(invokeHost('plugin:fs|write_file', bytes, { headers: { path: '%2Fa' } })).resolves.toEqual({ ok: 1 });
    expect(calls[0]).toEqual(['plugin:fs|write_file', bytes, { headers: { path: '%2Fa' } }]);
    await expect(invokeHost('fail')).rejects.toBe('Command fail not found');
  });
});
