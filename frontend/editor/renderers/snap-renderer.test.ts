import { expect, test } from 'vitest';
import { RecordingContext } from '../../results/testing/recording-context';
import { fixedTransform } from '../../results/testing/fixtures';
import type { SnapKind } from './frame-host';
import { SnapRenderer } from './snap-renderer';

test.each<[SnapKind, string[]]>([
  ['vertex', ['stroke', 'arc', 'stroke']],
  ['edge', ['stroke', 'arc', 'stroke']],
  ['grid', ['stroke', 'arc', 'stroke']],
  ['midpoint', ['stroke', 'fillRect']],
  ['perpendicular', ['stroke', 'stroke']],
])('a %s snap draws the cross and its sign', (type, ops) => {
  const rec = new RecordingContext();
  new SnapRenderer().render(rec.ctx, fixedTransform(), { point: { x: 10, y: 10 }, type });
  expect(rec.only('stroke', 'fillRect', 'arc').map((c) => c.op)).toEqual(ops);
  // Cross of ±10 px about (410, 290).
  expect(rec.only('moveTo', 'lineTo').slice(0, 4).map((c) => c.args)).toEqual([[400, 290], [420, 290], [410, 280], [410, 300]]);
  expect(rec.calls.every((c) => c.op !== 'stroke' || c.strokeStyle === '#ffaa00')).toBe(true);
  if (type === 'midpoint') expect(rec.only('fillRect')[0].args).toEqual([406, 286, 8, 8]);
  if (type === 'perpendicular') expect(rec.only('lineTo').slice(-2).map((c) => c.args)).toEqual([[417, 283], [410, 283]]);
});

test('no snap, no marker', () => {
  const rec = new RecordingContext();
  new SnapRenderer().render(rec.ctx, fixedTransform(), null);
  expect(rec.calls).toEqual([]);
});
