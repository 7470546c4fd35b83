// Page code imports only downwards: each file may import its own layer and the
// layers below it, never one above. The table is the README's layer diagram;
// a file in no layer fails too, so a new folder has to be placed in it.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { describe, expect, test } from 'vitest';

const root = dirname(fileURLToPath(import.meta.url));

/** Bottom first. An entry ending in "/" is a folder (its index too); the longest entry that holds a path decides. */
const LAYERS: readonly (readonly string[])[] = [
  ['ui/', 'styles/'],
  ['model/'],
  // The mesher and the finite elements share the records that cross to the worker.
  ['mesh/', 'fe/'],
  ['gpu/'],
  ['results/calc/'],
  ['results/solve/', 'results/drawing/', 'validation/'],
  ['editor/'],
  // Panels beside their numerics see the editor through its `EditorApi` type.
  ['results/panels/', 'mesh/mesh-panel.ts', 'validation/validation-panel.ts'],
  ['thmx/', 'dxf/', 'sheets/'],
  ['shell/', 'main.ts'],
];

interface PageImport {
  file: string;
  line: number;
  specifier: string;
  target: string;
}

function layerOf(path: string): number | null {
  let best: { layer: number; length: number } | null = null;
  LAYERS.forEach((entries, layer) => {
    for (const entry of entries) {
      const holds = entry.endsWith('/') ? path.startsWith(entry) || path === entry.slice(0, -1) : path === entry;
      if (holds && (best === null || entry.length > best.length)) best = { layer, length: entry.length };
    }
  });
  return best === null ? null : (best as { layer: number }).layer;
}

const isTestCode = (path: string): boolean => path.endsWith('.test.ts') || path.split('/').includes('testing');

function pageFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return entry.name === 'public' ? [] : pageFiles(path);
    return /\.(ts|mts)$/.test(entry.name) && !entry.name.endsWith('.d.mts') ? [path] : [];
  });
}

/** Every relative import of the page's non-test files, with the imported path from frontend/. */
function pageImports(): PageImport[] {
  return pageFiles(root)
    .map((path) => relative(root, path))
    .filter((file) => !isTestCode(file))
    .flatMap((file) => {
      const source = readFileSync(join(root, file), 'utf8');
      return ts
        .preProcessFile(source, true, true)
        .importedFiles.filter(({ fileName }) => fileName.startsWith('.'))
        .map(({ fileName, pos }) => ({
          file,
          line: source.slice(0, pos).split('\n').length,
          specifier: fileName,
          target: relative(root, resolve(root, dirname(file), fileName.split('?')[0])),
        }));
    });
}

/** The imports that go against the order, as "file:line imports specifier (layer a above layer b)". */
function upwardImports(imports: readonly PageImport[]): string[] {
  return imports.flatMap(({ file, line, specifier, target }) => {
    if (target.startsWith('..')) return []; // outside the page: package.json, read at build time
    const from = layerOf(file);
    const to = layerOf(target);
    if (from === null) return [`frontend/${file}:${line} is in no layer`];
    if (to === null) return [`frontend/${file}:${line} imports ${specifier}, which is in no layer`];
    return to > from ? [`frontend/${file}:${line} imports ${specifier}: ${LAYERS[to].join(' ')} is above ${LAYERS[from].join(' ')}`] : [];
  });
}

describe('page layers', () => {
  test('every import of page code goes to its own layer or one below', () => {
    const imports = pageImports();
    expect(imports.length).toBeGreaterThan(300);
    expect(upwardImports(imports)).toEqual([]);
  });

  test.each([
    ['model/types.ts', '../mesh/types', true],
    ['ui/status.ts', '../model/types', true],
    ['mesh/generate.ts', './types', false],
    ['mesh/mesh-panel.ts', '../editor/editor-api', false],
    ['mesh/generate.ts', '../editor/editor-api', true],
    ['editor/editor.ts', '../results/panels/results-panel', true],
    ['results/calc/psi.ts', '../drawing/color-scale', true],
    ['shell/bootstrap.ts', '../sheets', false],
    ['extra/new.ts', '../model/types', true],
  ])('%s importing %s is refused: %s', (file, specifier, refused) => {
    const target = relative(root, resolve(root, dirname(file), specifier));
    expect(upwardImports([{ file, line: 3, specifier, target }]).length > 0).toBe(refused);
  });
});
