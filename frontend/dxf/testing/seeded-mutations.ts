// Seeded damage to good files for the malformed-input tables: the same seed gives the same
// texts in Node and in the browser.

import { seededIntegers } from '../../model/testing/seeded-random';

const DAMAGE = ['NaN', '1e999', '-1e999', '', '2000000000', '<', '&', '"', '\u0000', '0', '-', 'ENDSEC', 'EOF', '1.5.5'];

/** `count` damaged copies of `text`: cut short, lines lost or doubled, values replaced, bytes flipped. */
export function mutations(text: string, count: number, seed: number): string[] {
  const random = seededIntegers(seed);
  const texts: string[] = [];
  for (let n = 0; n < count; n++) {
    const lines = text.split('\n');
    const edits = 1 + random(4);
    for (let e = 0; e < edits; e++) {
      const at = random(lines.length + 1);
      switch (random(6)) {
        case 0:
          lines.length = at;
          break;
        case 1:
          lines.splice(at, 1 + random(3));
          break;
        case 2:
          lines.splice(at, 0, ...lines.slice(at, at + 1 + random(6)));
          break;
        case 3:
          lines[at] = DAMAGE[random(DAMAGE.length)];
          break;
        case 4:
          lines[at] = (lines[at] ?? '').replace(/-?\d+(\.\d+)?/, DAMAGE[random(DAMAGE.length)]);
          break;
        default: {
          const line = lines[at] ?? '';
          const k = random(line.length + 1);
          lines[at] = line.slice(0, k) + String.fromCharCode(random(128)) + line.slice(k + 1);
        }
      }
    }
    texts.push(lines.join('\n'));
  }
  return texts;
}

const COUNT_DAMAGE = ['', 'x', 'NaN', '1e999', '0', '-1', '1', '2', '2000000000', '2.5'];

/**
 * `count` copies of a DXF text in which each LWPOLYLINE vertex count (code 90) is kept, lost,
 * given another value or moved behind the entity's other groups: nothing but the counts changes,
 * so every copy holds the same drawing.
 */
export function vertexCountMutations(text: string, count: number, seed: number): string[] {
  const random = seededIntegers(seed);
  const lines = text.split('\n');
  const texts: string[] = [];
  for (let n = 0; n < count; n++) {
    const out: string[] = [];
    let moved: string[] = [];
    for (let k = 0; k + 1 < lines.length; k += 2) {
      const [code, value] = [lines[k], lines[k + 1]];
      if (code === '0') {
        out.push(...moved);
        moved = [];
      }
      if (code !== '90') {
        out.push(code, value);
        continue;
      }
      switch (random(4)) {
        case 0:
          out.push(code, value);
          break;
        case 1:
          break;
        case 2:
          out.push(code, random(2) === 0 ? COUNT_DAMAGE[random(COUNT_DAMAGE.length)] : String(random(10) - 2));
          break;
        default:
          moved = [code, value];
      }
    }
    texts.push(out.join('\n'));
  }
  return texts;
}
