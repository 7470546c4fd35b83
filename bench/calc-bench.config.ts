import { defineConfig } from 'vitest/config';

// The user-felt benchmark runs through vitest only to load TypeScript and
// drive chromium; it prints a table and asserts nothing about time.
export default defineConfig({
  test: {
    include: ['bench/calc.bench-run.ts'],
    environment: 'node',
    testTimeout: 3_600_000,
    hookTimeout: 600_000,
  },
});
