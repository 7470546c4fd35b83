import { defineConfig } from 'vitest/config';

// The mesher module soaked in JavaScriptCore's shell (jsc) against Node; a
// CTest test of the native tree runs it (tests/engine/CMakeLists.txt).
export default defineConfig({
  test: {
    include: ['tests/engine/**/*.test.ts'],
    environment: 'node',
    testTimeout: 900_000,
    hookTimeout: 120_000,
  },
});
