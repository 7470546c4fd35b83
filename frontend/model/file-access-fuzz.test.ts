// Seeded damage to a project file as it reaches the page: as host bytes on
// the desktop, as a picked file in a browser, and as the stored autosave.
// Every call answers with a project or its own error, never a hang or a
// non-Error throw.
import { afterEach, describe, expect, test, vi } from 'vitest';
import { memoryStorage } from '../ui/testing/memory-storage';
import { AUTOSAVE_KEY, loadAutosave } from './autosave';
import { createDefaultProject } from './defaults';
import { installBrowserFiles, openProject } from './file-access';
import { formatProjectFile, writeProjectFile } from './project-file-writer';
import { brick, condition, edge } from './testing/fixtures';
import { seededIntegers } from './testing/seeded-random';

const PIECES = ['', 'null', '[]', '{}', '"', ',', '}', ']', '1e999', '-0', 'NaN', '"__proto__"', '\u0000', '\uFFFF', 'ż'];

function damaged(text: string, count: number, seed: number): string[] {
  const random = seededIntegers(seed);
  return Array.from({ length: count }, () => {
    let out = text;
    for (let edit = 0, edits = 1 + random(3); edit < edits; edit++) {
      const at = random(out.length + 1);
      switch (random(4)) {
        case 0:
          out = out.slice(0, at);
          break;
        case 1:
          out = out.slice(0, at) + PIECES[random(PIECES.length)] + out.slice(at + random(12));
          break;
        case 2:
          out = out.slice(0, at) + String.fromCharCode(random(0x250)) + out.slice(at + 1);
          break;
        default:
          out = out.slice(0, at) + out.slice(at, at + random(40)).repeat(2) + out.slice(at);
      }
    }
    return out;
  });
}

function sample(): string {
  const project = createDefaultProject();
  project.regions.push(brick(project));
  project.boundaryConditions.push(condition('bc1', [edge('r1', 1)], { name: 'Inside' }));
  return formatProjectFile(writeProjectFile(project));
}

afterEach(() => vi.unstubAllGlobals());

const TEXTS = damaged(sample(), 400, 20261215);

async function settle(run: () => Promise<unknown>): Promise<'read' | 'refused'> {
  try {
    const loaded = (await run()) as { project: { regions: unknown[] } };
    expect(Array.isArray(loaded.project.regions)).toBe(true);
    return 'read';
  } catch (error) {
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).message.length).toBeGreaterThan(0);
    return 'refused';
  }
}

describe('damaged project files', () => {
  test('desktop open of damaged host bytes', async () => {
    const outcomes = { read: 0, refused: 0 };
    for (const text of TEXTS) {
      const bytes = [...new TextEncoder().encode(text)];
      vi.stubGlobal('__VANDREL_HOST__', {
        invoke: async (command: string) => (command === 'plugin:dialog|open' ? '/m/x.vandra.json' : bytes),
      });
      outcomes[await settle(() => openProject())]++;
    }
    // The generator damages enough to refuse many and spares enough to read some.
    expect(outcomes.read).toBeGreaterThan(10);
    expect(outcomes.refused).toBeGreaterThan(10);
  });

  test('browser open of a damaged picked file', async () => {
    for (const text of TEXTS.slice(0, 150)) {
      installBrowserFiles({ pickFile: async () => ({ file: 'x.json', text }), download: () => {} });
      await settle(() => openProject());
    }
  });

  test('a damaged autosave entry reads as a project or as none', () => {
    for (const text of TEXTS) {
      vi.stubGlobal('localStorage', memoryStorage({ [AUTOSAVE_KEY]: text }));
      const project = loadAutosave();
      if (project !== null) expect(Array.isArray(project.regions)).toBe(true);
    }
  });
});
