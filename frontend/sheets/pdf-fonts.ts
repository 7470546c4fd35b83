// Fonts of the PDF. The standard Helvetica covers only Latin-1: "Łódź Ψ λ" would come out as
// "Aódz ¨ »". Text outside it is set in DejaVu Sans, embedded from the build's own copy, which is
// fetched once on the first export.

import regularUrl from './fonts/DejaVuSans.ttf?url';
import boldUrl from './fonts/DejaVuSans-Bold.ttf?url';

export const UNICODE_FONT = 'DejaVuSans';

export interface PdfFontFiles {
  regular: string;
  bold: string;
}

/** True when every character is one the standard fonts encode (printable Latin-1). */
export function helveticaCanEncode(text: string): boolean {
  for (const ch of text) {
    const code = ch.codePointAt(0)!;
    if (!((code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff))) return false;
  }
  return true;
}

function toBase64(bytes: Uint8Array): string {
  let binary = '';
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  return btoa(binary);
}

let loading: Promise<PdfFontFiles | null> | null = null;

async function fetchBase64(url: string): Promise<string> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`Font ${url}: HTTP ${response.status}`);
  return toBase64(new Uint8Array(await response.arrayBuffer()));
}

/**
 * The DejaVu files as base64, or null when they cannot be had; the export then sets everything
 * in Helvetica rather than failing.
 */
export function loadPdfFonts(): Promise<PdfFontFiles | null> {
  loading ??= Promise.all([fetchBase64(regularUrl), fetchBase64(boldUrl)]).then(
    ([regular, bold]) => ({ regular, bold }),
    (error: unknown) => {
      console.warn('PDF fonts unavailable:', error);
      loading = null;
      return null;
    },
  );
  return loading;
}
