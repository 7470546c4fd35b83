// A test page for the model-view layers under the desktop host's content
// policy (no 'unsafe-eval', scripts only from the page's own origin), with the
// view entry bundled on its own.
import { resolve } from 'node:path';
import { build, type Rollup } from 'vite';
import type { Page } from 'playwright-core';
import type { BrowserSession } from './harness';

const ROOT = resolve(import.meta.dirname, '../..');
const POLICY =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; img-src 'self' blob: data:; worker-src 'self' blob:";

/** `entry` defaults to the model-view test entry; the render benchmark passes its own. */
export async function bundleViewEntry(entry = resolve(import.meta.dirname, 'view-entry.ts')): Promise<string> {
  const output = (await build({
    configFile: false,
    logLevel: 'silent',
    root: ROOT,
    // Library builds leave these to the consumer; Immer and PixiJS read NODE_ENV.
    define: { 'import.meta.env.MODE': '"test"', 'process.env.NODE_ENV': '"production"' },
    build: {
      write: false,
      minify: false,
      lib: { entry, formats: ['es'], fileName: 'view' },
      // PixiJS loads its renderers through dynamic imports; one file keeps the page to one script.
      rollupOptions: { output: { codeSplitting: false } },
    },
  })) as Rollup.RollupOutput[];
  return output[0].output.find((chunk) => chunk.type === 'chunk')!.code;
}

/** A page with a `width` × `height` canvas container and the bundle loaded; `messages` collects console output. */
export async function openViewPage(session: BrowserSession, bundle: string, width = 800, height = 600) {
  const page: Page = await session.browser.newPage({ viewport: { width, height } });
  const messages: string[] = [];
  page.on('console', (message) => messages.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => messages.push(`pageerror: ${error.message}`));
  const html = `<!doctype html><html><head><meta charset="utf-8">
<style>html,body{margin:0;background:#1a1a2e}#host{position:relative;width:${width}px;height:${height}px;overflow:hidden}</style>
<script type="module" src="/view-test/bundle.js"></script></head>
<body><div id="host"><canvas id="main-canvas"></canvas></div></body></html>`;
  await page.route('**/view-test/**', (route) => {
    const isScript = route.request().url().endsWith('/bundle.js');
    return route.fulfill({
      status: 200,
      headers: { 'content-type': isScript ? 'text/javascript' : 'text/html', 'content-security-policy': POLICY },
      body: isScript ? bundle : html,
    });
  });
  await page.goto(`${session.baseUrl}/view-test/index.html`);
  await page.waitForFunction(() => 'vandrelView' in window);
  return { page, messages };
}

/**
 * Runs `fn(arg)` in the page from a timer, outside the DevTools evaluation: that
 * evaluation may use eval despite the content policy, the page's own code may not.
 */
export async function runInPage<A, T>(page: Page, fn: (arg: A) => T | Promise<T>, arg: A, timeout = 60_000): Promise<T> {
  await page.evaluate(
    ({ source, arg }) => {
      const run = (0, eval)(`(${source})`) as (a: unknown) => unknown;
      const w = window as unknown as { __viewRun?: { value?: unknown; error?: string } };
      delete w.__viewRun;
      setTimeout(async () => {
        try {
          w.__viewRun = { value: await run(arg) };
        } catch (error) {
          w.__viewRun = { error: String(error) };
        }
      }, 0);
    },
    { source: fn.toString(), arg },
  );
  await page.waitForFunction(() => (window as unknown as { __viewRun?: unknown }).__viewRun !== undefined, undefined, { timeout, polling: 250 });
  const outcome = await page.evaluate(() => (window as unknown as { __viewRun: { value?: unknown; error?: string } }).__viewRun);
  if (outcome.error !== undefined) throw new Error(`in page: ${outcome.error}`);
  return outcome.value as T;
}
