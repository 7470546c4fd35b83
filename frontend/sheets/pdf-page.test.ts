import { readFileSync } from 'node:fs';
import { describe, expect, test } from 'vitest';
import { GeometryRenderer } from '../editor/renderers/geometry-renderer';
import { createDefaultProject, createDefaultSheet } from '../model/defaults';
import type { Project, Results, Sheet, SheetAnnotation } from '../model/types';
import { RecordingContext } from '../results/testing/recording-context';
import { squareResults } from '../results/testing/fixtures';
import { buildSheetsPdf, pdfBytes } from './pdf-export';
import { drawSheetPage, type PdfSurface } from './pdf-page';
import type { RasterCanvasFactory } from './sheet-renderer';
import { viewport } from './testing/fixtures';

type Call = [method: string, ...args: unknown[]];

/** Records every page call in order; fonts and colours are kept as calls too. */
function recordingSurface(): { doc: PdfSurface; calls: Call[] } {
  const calls: Call[] = [];
  const record = (method: string) => (...args: unknown[]) => calls.push([method, ...args]);
  const methods = ['setFont', 'setFontSize', 'setTextColor', 'setDrawColor', 'setFillColor', 'setLineWidth', 'text', 'rect', 'line', 'triangle', 'addImage'];
  return { doc: Object.fromEntries(methods.map((m) => [m, record(m)])) as unknown as PdfSurface, calls };
}

function drawPage(sheet: Sheet, project: Project = createDefaultProject(), results: Results | null = null, unicodeFont = true) {
  const { doc, calls } = recordingSurface();
  const rasters: { width: number; height: number }[] = [];
  const makeCanvas: RasterCanvasFactory = (width, height) => {
    rasters.push({ width, height });
    const ctx = new RecordingContext({ width, height });
    return { canvas: ctx as unknown as CanvasImageSource, ctx: ctx.ctx };
  };
  drawSheetPage({ doc, source: { project, results, geometryRenderer: new GeometryRenderer() }, unicodeFont, makeCanvas }, sheet);
  const texts = calls.filter((c) => c[0] === 'text').map((c) => c[1]);
  /** The font in force at each text. */
  const fonts: Record<string, string> = {};
  let font = '';
  for (const c of calls) {
    if (c[0] === 'setFont') font = `${c[1]} ${c[2]}`;
    if (c[0] === 'text') fonts[c[1] as string] = font;
  }
  return { calls, rasters, texts, fonts };
}

const sheetOf = (extra: Partial<Sheet>): Sheet => ({ ...createDefaultSheet(), ...extra });

describe('viewports on the page', () => {
  test('a viewport with its border off still gets the grey 0.2 mm frame over its image', () => {
    const { calls } = drawPage(sheetOf({ viewports: [viewport('v', 10, 20, 100, 50, { showBorder: false })] }));
    const image = calls.findIndex((c) => c[0] === 'addImage');
    expect(calls[image]).toEqual(['addImage', expect.anything(), 'PNG', 10, 20, 100, 50]);
    expect(calls.slice(image + 1)).toEqual([
      ['setDrawColor', 100, 100, 100],
      ['setLineWidth', 0.2],
      ['rect', 10, 20, 100, 50, 'S'],
    ]);
  });

  test('rasters are 150 dpi, a very wide one lowered to 8192 px a side; under one pixel nothing at all', () => {
    const { rasters, calls } = drawPage(
      sheetOf({ viewports: [viewport('a', 0, 0, 594, 420), viewport('b', 0, 0, 1e5, 50), viewport('c', 0, 0, 0.05, 10)] }),
    );
    expect(rasters).toEqual([
      { width: 3508, height: 2480 },
      { width: 8192, height: 4 },
    ]);
    expect(calls.filter((c) => c[0] === 'rect')).toHaveLength(2);
  });
});

describe('annotations and title block on the page', () => {
  const annotations: SheetAnnotation[] = [
    { id: 'd', type: 'dimension', x: 10, y: 10, data: { x2: 40, y2: 50, offset: 5 } },
    { id: 't', type: 'text', x: 5, y: 100, data: { text: 'Łódź', fontSize: 10, bold: true, color: '#0f0' } },
    { id: 'r', type: 'table', x: 100, y: 20, data: { tableType: 'results' } },
    { id: 'm', type: 'table', x: 100, y: 80, data: { tableType: 'materials' } },
    { id: 'l', type: 'legend', x: 200, y: 20, data: { legendType: 'temperature' } },
  ];
  const results: Results = { ...squareResults([0, 5, 10, 5]), psi_value: 0.1234 };
  const project = (): Project => {
    const p = createDefaultProject();
    p.resultsDisplay = { ...p.resultsDisplay, colorScale: 'manual', minTemp: -10, maxTemp: 30, decimalPlaces: 1 };
    return p;
  };

  test('text Helvetica encodes stays in Helvetica; Ψ, λ and Polish letters go in the embedded font', () => {
    const { fonts, calls } = drawPage(sheetOf({ annotations }), project(), results);
    expect(fonts['50.0 mm']).toBe('helvetica normal');
    expect(fonts['U-factor']).toBe('helvetica normal');
    expect(fonts['1.0 W/(m²·K)']).toBe('helvetica normal');
    expect(fonts['Property']).toBe('helvetica bold');
    expect(fonts['Łódź']).toBe('DejaVuSans bold');
    expect(fonts['Ψ']).toBe('DejaVuSans normal');
    expect(fonts['λ W/(m·K)']).toBe('DejaVuSans bold');
    // The text's baseline about one font height below its anchor, in its own colour.
    const at = calls.findIndex((c) => c[0] === 'text' && c[1] === 'Łódź');
    expect(calls[at]).toEqual(['text', 'Łódź', 5, 103.5, undefined]);
    expect(calls.slice(0, at).filter((c) => c[0] === 'setTextColor').at(-1)).toEqual(['setTextColor', 0, 255, 0]);
  });

  test('without the embedded font everything is set in Helvetica rather than failing', () => {
    const { fonts } = drawPage(sheetOf({ annotations }), project(), results, false);
    expect(new Set(Object.values(fonts).map((f) => f.split(' ')[0]))).toEqual(new Set(['helvetica']));
  });

  test('the temperature legend is labelled from the manual scale the map is coloured with', () => {
    const { texts } = drawPage(sheetOf({ annotations: [annotations[4]] }), project(), results);
    expect(texts).toEqual(['30.0°C', '20.0°C', '10.0°C', '0.0°C', '-10.0°C']);
  });

  test('the title block frame sits 5 mm inside the paper corner, on portrait A3 too', () => {
    const titleBlock = { company: 'C', project: 'P', author: 'A', date: 'D', scale: 'S', drawingNumber: 'N' };
    const { calls } = drawPage(sheetOf({ paperSize: 'A3', orientation: 'portrait', titleBlock }));
    expect(calls.find((c) => c[0] === 'rect')).toEqual(['rect', 297 - 185, 420 - 55, 180, 50, 'S']);
    const value = calls.find((c) => c[0] === 'text' && c[1] === 'A')!;
    expect(value.slice(2, 4)).toEqual([112 + 1.5, 365 + 50 - 2]);
  });
});

const fonts = {
  regular: readFileSync('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf').toString('base64'),
  bold: readFileSync('/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf').toString('base64'),
};

describe('documents', () => {

  test('every page keeps its own sheet size and orientation', () => {
    const sheets = [sheetOf({ name: 'a' }), sheetOf({ name: 'b', paperSize: 'A3', orientation: 'portrait' }), sheetOf({ name: 'c', paperSize: 'A2' })];
    const doc = buildSheetsPdf(sheets, { project: createDefaultProject(), results: null, geometryRenderer: new GeometryRenderer() }, fonts, () => null);
    const sizes = [1, 2, 3].map((page) => {
      const info = doc.getPageInfo(page).pageContext.mediaBox;
      return [Math.round((info.topRightX - info.bottomLeftX) / 72 * 25.4), Math.round((info.topRightY - info.bottomLeftY) / 72 * 25.4)];
    });
    expect(sizes).toEqual([
      [297, 210],
      [297, 420],
      [594, 420],
    ]);
  });
});

describe('saved bytes', () => {
  const annotations: SheetAnnotation[] = [
    { id: 'd', type: 'dimension', x: 10, y: 10, data: { x2: 40, y2: 50, offset: 5 } },
    { id: 't', type: 'text', x: 5, y: 100, data: { text: 'Łódź', fontSize: 10, bold: true, color: '#000' } },
    { id: 'u', type: 'text', x: 5, y: 120, data: { text: 'Ψ λ', fontSize: 10, bold: false, color: '#000' } },
  ];
  let document: { bytes: string; built: string } | null = null;
  /** One document, as saved and as jsPDF built it. */
  const saved = (): { bytes: string; built: string } => {
    if (document) return document;
    const doc = buildSheetsPdf([sheetOf({ annotations })], { project: createDefaultProject(), results: null, geometryRenderer: new GeometryRenderer() }, fonts, () => null);
    return (document = { bytes: new TextDecoder('latin1').decode(pdfBytes(doc)), built: doc.output() });
  };

  test('every embedded face names the standard character collection, Adobe-Identity-0', () => {
    const { bytes } = saved();
    const infos = [...bytes.matchAll(/\/CIDSystemInfo\s*<<([^>]*)>>/g)].map((m) => m[1].replace(/\s+/g, ' ').trim());
    expect(infos).toEqual(['/Supplement 0 /Registry (Adobe) /Ordering (Identity)', '/Supplement 0 /Registry (Adobe) /Ordering (Identity)']);
  });

  test('the document keeps its length and every cross-reference offset still points at its object', () => {
    const { bytes, built } = saved();
    expect(bytes.length).toBe(built.length);
    const table = /\nxref\n0 (\d+)\n([\s\S]*?)trailer/.exec(bytes)!;
    const entries = table[2].trim().split('\n').map((line) => line.trim().split(' '));
    expect(entries).toHaveLength(Number(table[1]));
    entries.forEach(([offset, , use], i) => {
      if (use === 'n') expect(bytes.slice(Number(offset), Number(offset) + `${i} 0 obj`.length)).toBe(`${i} 0 obj`);
    });
    const start = Number(/startxref\n(\d+)/.exec(bytes)![1]);
    expect(bytes.slice(start, start + 4)).toBe('xref');
  });

  test('only the fonts the page sets text in are listed: Helvetica and the two embedded faces', () => {
    const { bytes } = saved();
    const fonts = [...bytes.matchAll(/<<\n\/Type \/Font\n([^>]*)>>/g)].map((m) => [/\/Subtype \/(\w+)/.exec(m[1])![1], /\/BaseFont \/([\w-]+)/.exec(m[1])![1]].join(' '));
    expect(fonts.sort()).toEqual(['CIDFontType2 DejaVuSans', 'CIDFontType2 DejaVuSans', 'Type0 DejaVuSans', 'Type0 DejaVuSans', 'Type1 Helvetica']);
  });
});
