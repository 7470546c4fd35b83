import { describe, expect, it } from 'vitest';
import { thmxOutcome } from '../dxf/testing/outcomes';
import { malformedThmxCases } from './testing/malformed-thmx';
import { nodeXmlParser } from './testing/node-xml';

describe('malformed THERM XML', () => {
  it.each([
    ['empty text', 'refused'],
    ['truncated XML', 'refused'],
    ['wrong root', 'refused'],
    ['HTML', 'refused'],
    ['well-formed XHTML', 'refused'],
    ['entity bomb', 'refused'],
    ['external entity', 'refused'],
    ['missing attributes', 'read 1 regions, 0 conditions, skipped {"material":1,"segment":1}'],
    ['NaN and 1e999 coordinates', 'read 1 regions, 1 conditions, skipped {"number":2,"segment":1}'],
    ['deep nesting', 'read 0 regions, 0 conditions, skipped {}'],
    ['a DXF file', 'refused'],
    ['binary noise', 'refused'],
  ])('answers %s: %s', (name, outcome) => {
    const text = malformedThmxCases.find(([n]) => n === name)![1];
    expect(thmxOutcome(text, nodeXmlParser)).toBe(outcome);
  });

  it('answers every seeded damage of a good model', () => {
    for (const [name, text] of malformedThmxCases.filter(([n]) => n.startsWith('seeded'))) {
      expect(() => thmxOutcome(text, nodeXmlParser), name).not.toThrow();
    }
  });
});
