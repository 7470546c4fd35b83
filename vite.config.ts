import { readdirSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { defineConfig, type Plugin } from 'vite';
import { collectDependencies } from './frontend/shell/build-info/dependency-rows.mjs';

// The example models live in examples/ at the top of the repository; the page fetches each as
// "/examples/<name>", so every file there is emitted under examples/ of the build (and with it
// into the host, which embeds the build).
function exampleFiles(): Plugin {
  const dir = resolve(import.meta.dirname, 'examples');
  return {
    name: 'vandrel-examples',
    generateBundle() {
      for (const entry of readdirSync(dir, { withFileTypes: true })) {
        if (entry.isFile()) this.emitFile({ type: 'asset', fileName: `examples/${entry.name}`, source: readFileSync(resolve(dir, entry.name)) });
      }
    },
  };
}

// The page lives in frontend/; frontend/public/ (generated mesher module under
// assets/) is copied as-is, so "/assets/<module>" resolves both in the
// browser build and inside the desktop host.
export default defineConfig({
  root: 'frontend',
  base: '/',
  publicDir: 'public',
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 0,
  },
  plugins: [exampleFiles()],
  // The Dependencies dialog's rows, read from package-lock.json and the native packages at build time.
  define: { __VANDREL_DEPENDENCIES__: JSON.stringify(collectDependencies(import.meta.dirname)) },
  worker: { format: 'es' },
  preview: { host: '127.0.0.1' },
});
