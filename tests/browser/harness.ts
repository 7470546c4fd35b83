// Serves the test build (dist-test/, or VANDREL_DIST) on loopback and drives
// Debian's chromium with playwright-core (which gives each launch a fresh
// temporary profile, unless a profile directory is given). The test build is
// the shipping build plus the test-only handles that
// `import.meta.env.MODE === 'test'` guards.
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions, type Page } from 'playwright-core';
import { afterAll } from 'vitest';

/** A folder of the test file's own for the files its tests write, removed once they have run. */
export function scratchFolder(prefix: string): string {
  const folder = mkdtempSync(join(tmpdir(), prefix));
  afterAll(() => rmSync(folder, { recursive: true, force: true }));
  return folder;
}

export const DIST = resolve(process.env.VANDREL_DIST ?? resolve(import.meta.dirname, '../../dist-test'));

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.thmx': 'application/xml',
  '.xml': 'application/xml',
};

export interface BrowserSession {
  baseUrl: string;
  browser: Browser;
  newPage(path?: string): Promise<Page>;
  close(): Promise<void>;
}

function serveDist(): Promise<{ server: Server; baseUrl: string }> {
  const server = createServer(async (req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    const relative = normalize(urlPath === '/' ? '/index.html' : urlPath);
    const file = join(DIST, relative);
    if (!file.startsWith(DIST)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, {
        'content-type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream',
      });
      res.end(body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      done({ server, baseUrl: `http://127.0.0.1:${port}` });
    });
  });
}

const launchOptions = (extraArgs: string[]) => ({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [
    '--no-sandbox',
    '--disable-gpu-sandbox',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    ...extraArgs,
  ],
});

export async function startBrowser(extraArgs: string[] = []): Promise<BrowserSession> {
  const { server, baseUrl } = await serveDist();
  const browser = await chromium.launch(launchOptions(extraArgs));
  return {
    baseUrl,
    browser,
    async newPage(path = '/') {
      const page = await browser.newPage();
      page.on('pageerror', (error) => console.error('page error:', error.message));
      await page.goto(baseUrl + path);
      return page;
    },
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

/** Chromium on a profile kept in `userDataDir`: a later launch on it finds what the page stored, as a user's browser does. */
export function launchProfile(userDataDir: string, options: BrowserContextOptions = {}): Promise<BrowserContext> {
  return chromium.launchPersistentContext(userDataDir, { ...launchOptions([]), ...options });
}

/** Resolves after two animation frames: what the page changed before is drawn. */
export function drawnFrames(page: Page): Promise<void> {
  return page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))));
}
