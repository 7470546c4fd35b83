// jsPDF writes an embedded Unicode font's CIDSystemInfo with the encoding's name as its ordering,
// "Adobe-Identity-H", a character collection that does not exist; PDF readers then complain
// about every such font. The standard collection of an Identity-H font is Adobe-Identity-0.

const CID_SYSTEM_INFO = /\/CIDSystemInfo\s*<<[^<>]*>>/g;
const WRONG_ORDERING = '/Ordering (Identity-H)';
const ORDERING = '/Ordering (Identity)';

/**
 * The document (one character per byte, as jsPDF builds it) with every CIDSystemInfo naming the
 * standard collection. Each dictionary keeps its length, padded with blanks before its closing
 * brackets, so the cross-reference table's byte offsets stay true.
 */
export function withStandardCidSystemInfo(pdf: string): string {
  return pdf.replace(CID_SYSTEM_INFO, (dict) => {
    if (!dict.includes(WRONG_ORDERING)) return dict;
    const body = dict.slice(0, -2).replace(WRONG_ORDERING, ORDERING);
    return `${body.padEnd(dict.length - 2, ' ')}>>`;
  });
}

/** A binary string as its bytes. */
export function binaryStringBytes(text: string): Uint8Array {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}
