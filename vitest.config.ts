import { defineConfig } from 'vitest/config';

// Page unit tests: numerics, model and formats run in Node, free of the DOM.
export default defineConfig({
  test: {
    include: ['frontend/**/*.test.ts'],
    environment: 'node',
    testTimeout: 30_000,
  },
});
