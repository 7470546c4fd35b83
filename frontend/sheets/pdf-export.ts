// PDF documents of report sheets on jsPDF: one sheet, or every sheet with a page each in its own
// size and orientation. Loaded on the first export, so the library stays out of the start-up.
// The finished document goes to the page's download; on the desktop the host's download
// handler asks where to save it.

import { jsPDF } from 'jspdf';
import { getSheetPaperSize } from '../model/defaults';
import { downloadFile } from '../model/file-access';
import type { Sheet } from '../model/types';
import { binaryStringBytes, withStandardCidSystemInfo } from './pdf-font-dictionary';
import { UNICODE_FONT, type PdfFontFiles } from './pdf-fonts';
import { drawSheetPage, type PageContext } from './pdf-page';
import { ALL_SHEETS_PDF, pdfFileName } from './sheet-content';
import { documentCanvas, type RasterCanvasFactory } from './sheet-renderer';
import type { RasterSource } from './viewport-raster';

function pageFormat(sheet: Sheet): { format: [number, number]; orientation: 'landscape' | 'portrait' } {
  const { width, height } = getSheetPaperSize(sheet);
  return { format: [width, height], orientation: width > height ? 'landscape' : 'portrait' };
}

/** A document with a page per sheet, in list order. */
export function buildSheetsPdf(
  sheets: readonly Sheet[],
  source: RasterSource,
  fonts: PdfFontFiles | null,
  makeCanvas: RasterCanvasFactory = documentCanvas,
): jsPDF {
  const first = pageFormat(sheets[0]);
  // Only the fonts the text is set in go into the file, not all fourteen standard ones.
  const doc = new jsPDF({ unit: 'mm', format: first.format, orientation: first.orientation, compress: true, putOnlyUsedFonts: true });
  if (fonts) {
    doc.addFileToVFS(`${UNICODE_FONT}.ttf`, fonts.regular);
    doc.addFont(`${UNICODE_FONT}.ttf`, UNICODE_FONT, 'normal');
    doc.addFileToVFS(`${UNICODE_FONT}-Bold.ttf`, fonts.bold);
    doc.addFont(`${UNICODE_FONT}-Bold.ttf`, UNICODE_FONT, 'bold');
  }
  const context: PageContext = { doc, source, unicodeFont: fonts !== null, makeCanvas };
  sheets.forEach((sheet, i) => {
    if (i > 0) {
      const page = pageFormat(sheet);
      doc.addPage(page.format, page.orientation);
    }
    drawSheetPage(context, sheet);
  });
  return doc;
}

/** The document's bytes as they are saved. */
export function pdfBytes(doc: jsPDF): Uint8Array {
  return binaryStringBytes(withStandardCidSystemInfo(doc.output()));
}

function save(doc: jsPDF, name: string): void {
  downloadFile(name, new Blob([pdfBytes(doc) as BlobPart], { type: 'application/pdf' }));
}

export function exportSheetToPdf(sheet: Sheet, source: RasterSource, fonts: PdfFontFiles | null): void {
  save(buildSheetsPdf([sheet], source, fonts), pdfFileName(sheet.name));
}

export function exportAllSheetsToPdf(sheets: readonly Sheet[], source: RasterSource, fonts: PdfFontFiles | null): void {
  if (sheets.length === 0) return;
  save(buildSheetsPdf(sheets, source, fonts), ALL_SHEETS_PDF);
}
