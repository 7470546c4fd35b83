import { afterAll, beforeAll, expect, test } from 'vitest';
import { startBrowser, type BrowserSession } from './harness';

let session: BrowserSession;
beforeAll(async () => {
  session = await startBrowser();
});
afterAll(async () => session?.close());

test('the built page loads with its title', async () => {
  const page = await session.newPage('/');
  expect(await page.title()).toBe('Vandrel — 2D Heat Transfer Analysis');
  await page.close();
});
