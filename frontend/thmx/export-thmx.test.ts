import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { createDefaultProject } from '../model/defaults';
import { coordinate, escapeXml, exportThmx } from './export-thmx';
import { readThmx } from './parse-thmx';
import { nodeXmlParser } from './testing/node-xml';
import { twoRegionProject } from './testing/projects';

const scratch = mkdtempSync(join(tmpdir(), 'vandrel-thmx-'));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

/** xmllint exits non-zero, with its complaint on stderr, for a document that is not well-formed. */
function xmllint(text: string): void {
  const file = join(scratch, 'export.thmx');
  writeFileSync(file, text);
  execFileSync('xmllint', ['--noout', file], { stdio: 'pipe' });
}

describe('golden exports', () => {
  it('writes a new project as the header, mesh level 5 and four empty sections', () => {
    const text = exportThmx(createDefaultProject());
    expect(text).toBe(
      [
        '<?xml version="1.0"?>',
        '<THERM-XML>',
        '  <Title>1.0</Title>',
        '  <CreatedBy>Vandrel</CreatedBy>',
        '  <Company></Company>',
        '  <Client></Client>',
        '  <CrossSectionType>Sill</CrossSectionType>',
        '  <Notes></Notes>',
        '  <Units>SI</Units>',
        '  <MeshControl MeshLevel="5" />',
        '  <Materials>',
        '  </Materials>',
        '  <BoundaryConditions>',
        '  </BoundaryConditions>',
        '  <Polygons>',
        '  </Polygons>',
        '  <Boundaries>',
        '  </Boundaries>',
        '</THERM-XML>',
        '',
      ].join('\n'),
    );
    xmllint(text);
  });

  it('writes two regions, the library material one uses, and one segment per valid edge', () => {
    const text = exportThmx(twoRegionProject());
    expect(text).toBe(readFileSync(resolve(import.meta.dirname, 'testing/two-regions.golden.thmx'), 'utf8'));
    xmllint(text);
  });
});

describe('text and numbers', () => {
  it.each([
    [0.125, '0.13'],
    [1.005, '1.00'],
    [-0.001, '-0.00'],
    [-2.675, '-2.67'],
    [-0.125, '-0.13'],
    [12.5, '12.50'],
    [-3, '-3.00'],
  ])('coordinate %d is written %s', (value, text) => expect(coordinate(value)).toBe(text));

  it.each([
    ['A & B <c> "d"', 'A &amp; B &lt;c&gt; &quot;d&quot;'],
    ["it's", "it's"],
    ['&amp;', '&amp;amp;'],
    ['line\nbreak\ttab\u0001bell', 'line break tab bell'],
    ['lone \uD800 surrogate, pair \uD83D\uDE00', 'lone   surrogate, pair \uD83D\uDE00'],
  ])('%j is written %j', (raw, written) => expect(escapeXml(raw)).toBe(written));

  it('keeps every name apart on re-import: empty and repeated names become unique', () => {
    const project = twoRegionProject();
    project.materials.push({ ...project.materials[0], id: 'frame-copy', conductivity: 0.5 });
    project.regions[1].materialId = 'frame-copy';
    project.boundaryConditions[1].name = 'CEN Interior';
    project.boundaryConditions[2].name = '\n';
    const text = exportThmx(project);
    xmllint(text);
    const back = readThmx(text, nodeXmlParser).project;
    expect(back.boundaryConditions.map((c) => c.name)).toEqual(['CEN Interior', 'CEN Interior (2)', 'Boundary Condition']);
    expect(back.boundaryConditions.map((c) => c.edges.length)).toEqual([1, 1, 2]);
    expect(back.regions.map((r) => back.materials.find((m) => m.id === r.materialId)?.conductivity)).toEqual([0.13, 0.5]);
  });

  it('survives control characters in every text it writes', () => {
    const project = twoRegionProject();
    project.version = '1\u0000';
    project.materials[0].name = 'Pine\u0008\r\n';
    project.boundaryConditions[0].tag = 'in\u001Fterior';
    xmllint(exportThmx(project));
  });
});
