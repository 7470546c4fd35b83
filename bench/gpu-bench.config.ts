import { defineConfig } from 'vitest/config';

// The GPU benchmark runs through vitest only to load TypeScript and `?raw`
// imports; it prints a table and asserts nothing about time.
export default defineConfig({
  test: {
    include: ['bench/gpu.bench-run.ts'],
    environment: 'node',
    testTimeout: 3_600_000,
  },
});
