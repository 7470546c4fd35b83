import { defineConfig } from 'vitest/config';

// The DXF benchmark runs through vitest only to load TypeScript; it prints a
// table and asserts nothing about time.
export default defineConfig({
  test: {
    include: ['bench/dxf.bench-run.ts'],
    environment: 'node',
    testTimeout: 3_600_000,
  },
});
