// The shared set-up of a model-view test file: one browser with the file's own
// flags, the view entry bundled once, and case A.2 solved for the screenshots.
import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll } from 'vitest';
import { startBrowser, type BrowserSession } from './harness';
import { solvedCase2, type SolvedCase } from './view-case';
import { bundleViewEntry, openViewPage } from './view-page';

export const VIEW_SHOTS = process.env.VANDREL_SHOTS ?? '/tmp/vandrel-view-shots';

export interface ViewSuite {
  /** A fresh page of `width` × `height` with the view bundle loaded. */
  open(width: number, height: number): ReturnType<typeof openViewPage>;
  readonly scene: SolvedCase;
}

export function viewSuite(browserFlags: string[]): ViewSuite {
  let session: BrowserSession;
  let bundle: string;
  let scene: SolvedCase;
  beforeAll(async () => {
    mkdirSync(VIEW_SHOTS, { recursive: true });
    [session, bundle, scene] = await Promise.all([startBrowser(browserFlags), bundleViewEntry(), solvedCase2(4)]);
  });
  afterAll(async () => session?.close());
  return {
    open: (width, height) => openViewPage(session, bundle, width, height),
    get scene() {
      return scene;
    },
  };
}
