// Reading one closed LWPOLYLINE of 50 000 to 400 000 vertices: the guard pass,
// the DXF reader on the guarded text, and the whole import, each the median of
// a few runs. A linear reading keeps µs per vertex flat down the table; the
// ratio column is against the smallest drawing of the same run.
//
//   npx vitest run --config bench/dxf-bench.config.ts
import DxfParser from 'dxf-parser';
import { test } from 'vitest';
import { guardDxfText } from '../frontend/dxf/dxf-guard';
import { parseDxf } from '../frontend/dxf/parse-dxf';
import { dxfText, lwpolyline } from '../frontend/dxf/testing/dxf-text';

const SIZES = [50_000, 100_000, 200_000, 400_000];
const RUNS = 5;

function median(fn: () => unknown): number {
  const times: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const start = performance.now();
    fn();
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b)[Math.floor(RUNS / 2)];
}

const ring = (n: number) => Array.from({ length: n }, (_, k): [number, number] => [Math.cos((2 * Math.PI * k) / n), Math.sin((2 * Math.PI * k) / n)]);

test('DXF reading of one long polyline', () => {
  const rows = SIZES.map((vertices) => {
    const text = dxfText(lwpolyline(ring(vertices), true));
    const guarded = guardDxfText(text).text;
    return {
      vertices,
      guard: median(() => guardDxfText(text)),
      reader: median(() => new DxfParser().parseSync(guarded)),
      total: median(() => parseDxf(text)),
    };
  });
  const [reference] = rows;
  const perVertex = (ms: number, n: number) => ((1000 * ms) / n).toFixed(2);
  const lines = [
    '| vertices | guard ms | reader ms | import ms | import µs/vertex | import time ÷ 50k time | vertices ÷ 50k |',
    '|---:|---:|---:|---:|---:|---:|---:|',
    ...rows.map((row) =>
      `| ${row.vertices} | ${row.guard.toFixed(0)} | ${row.reader.toFixed(0)} | ${row.total.toFixed(0)} | ${perVertex(row.total, row.vertices)} | ${(row.total / reference.total).toFixed(2)} | ${row.vertices / reference.vertices} |`,
    ),
  ];
  console.log(lines.join('\n'));
});
