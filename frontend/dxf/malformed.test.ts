import { describe, expect, it } from 'vitest';
import { parseDxf } from './parse-dxf';
import { goodDxf, malformedDxfCases, misreadOutlineCases } from './testing/malformed-dxf';
import { dxfOutcome } from './testing/outcomes';

describe('malformed DXF', () => {
  it.each(malformedDxfCases.filter(([name]) => !name.startsWith('seeded')))('answers %s', (_, text) => {
    const outcome = dxfOutcome(text);
    expect(outcome).toMatch(/^(read \d+ regions|refused: Not a readable DXF file: .+)/);
  });

  it('answers every seeded damage of a good drawing, and reads all of it when only vertex counts are damaged', () => {
    const whole = dxfOutcome(goodDxf);
    expect(whole).toBe('read 4 regions, 1 lines, skipped {}');
    for (const [name, text] of malformedDxfCases.filter(([n]) => n.startsWith('seeded'))) {
      let outcome = '';
      expect(() => (outcome = dxfOutcome(text)), name).not.toThrow();
      if (name.startsWith('seeded vertex count')) expect(outcome, name).toBe(whole);
    }
  });

  it.each(misreadOutlineCases)('reads the whole closed outline with %s', (_, text) => {
    const { regions, lines, skipped } = parseDxf(text);
    expect({ lines, skipped }).toEqual({ lines: [], skipped: {} });
    expect(regions.map((r) => r.vertices)).toEqual([[{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }]]);
  });
});
