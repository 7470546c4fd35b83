import { defineConfig } from 'vitest/config';

// Browser tests drive Debian's chromium through playwright-core against the
// built page in dist/, served on loopback by tests/browser/harness.ts.
export default defineConfig({
  test: {
    include: ['tests/browser/**/*.test.ts'],
    environment: 'node',
    testTimeout: 120_000,
    hookTimeout: 120_000,
    fileParallelism: false,
    // One generous deadline for every condition a test waits for: a busy
    // machine makes a run slower, never a failure.
    expect: { poll: { timeout: 60_000 } },
  },
});
