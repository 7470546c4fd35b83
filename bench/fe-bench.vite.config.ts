import { resolve } from 'node:path';
import { defineConfig } from 'vite';

// Bundles the benchmark driver for Node (the page's own config roots at frontend/).
export default defineConfig({
  root: resolve(import.meta.dirname, '..'),
  logLevel: 'warn',
  build: {
    ssr: 'bench/fe-bench.ts',
    outDir: 'build/fe-bench/js',
    emptyOutDir: true,
    target: 'node20',
  },
});
