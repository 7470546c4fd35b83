// The page's one door to the desktop host. Every module that calls the host
// goes through these two functions; nothing else reads __VANDREL_HOST__.

/** Options of one host call: header values travel beside a raw byte body. */
export interface InvokeOptions {
  headers?: Record<string, string>;
}

/** What the host injects at document start (see the host's bridge script). */
export interface HostBridge {
  invoke(command: string, args?: object | Uint8Array, options?: InvokeOptions): Promise<unknown>;
}

declare global {
  interface Window {
    __VANDREL_HOST__?: HostBridge;
  }
}

function hostBridge(): HostBridge | undefined {
  const scope = globalThis as { __VANDREL_HOST__?: HostBridge };
  return scope.__VANDREL_HOST__;
}

/** The desktop build's web-view framework, as the About dialog and the DWG refusal name it. */
export const DESKTOP_FRAMEWORK_NAME = 'WebKitGTK';

/** True when the page runs inside the desktop host. */
export function isDesktopApp(): boolean {
  return hostBridge() !== undefined;
}

/**
 * Calls a host command. Resolves with its JSON answer; rejects with the
 * host's error text, or when the page does not run inside the host.
 */
export function invokeHost<T>(command: string, args?: object | Uint8Array, options?: InvokeOptions): Promise<T> {
  const bridge = hostBridge();
  if (!bridge) return Promise.reject(new Error(`${command}: not running in the desktop application`));
  return bridge.invoke(command, args, options) as Promise<T>;
}
