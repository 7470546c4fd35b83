// The reader's view of an XML document: the page's DOMParser in the browser,
// any parser of the same shape in Node. Only the few members below are used,
// so the two implementations need not share the DOM's full types.

export interface XmlElement {
  readonly tagName: string;
  readonly parentNode: unknown;
  readonly childNodes: ArrayLike<unknown>;
  readonly textContent: string | null;
  getAttribute(name: string): string | null;
  hasAttribute(name: string): boolean;
}

export interface XmlDocument {
  readonly documentElement: XmlElement | null;
  getElementsByTagName(name: string): ArrayLike<unknown>;
}

export interface XmlParser {
  /** May throw on text that is not well-formed, or answer with a `parsererror` document as browsers do. */
  parseFromString(text: string, mimeType: 'application/xml'): XmlDocument;
}

export class ThmxError extends Error {
  override name = 'ThmxError';
}

const NOT_WELL_FORMED = 'Not a THERM XML file: the text is not well-formed XML';

/** The page's own parser; in Node the caller hands one in. */
function pageParser(): XmlParser {
  const Parser = (globalThis as { DOMParser?: new () => XmlParser }).DOMParser;
  if (!Parser) throw new ThmxError('No XML parser is available on this page');
  return new Parser();
}

// Chromium's report reads "This page contains the following errors:error on line 1 at column 62:
// ...Below is a rendering of the page up to the first error."; only the middle part is kept.
function parserErrorDetail(report: XmlElement): string {
  const text = (report.textContent ?? '').replace(/\s+/g, ' ');
  const match = /error on line[^]*?(?=Below is a rendering|$)/.exec(text);
  return (match ? match[0] : text).trim().slice(0, 300);
}

function detailOf(error: unknown): string {
  const message = error instanceof Error ? error.message : String(error);
  return message.split('\n')[0].trim().slice(0, 300);
}

const withDetail = (detail: string): string => (detail ? `${NOT_WELL_FORMED} (${detail})` : NOT_WELL_FORMED);

export const isElement = (node: unknown): node is XmlElement =>
  typeof node === 'object' && node !== null && (node as { nodeType?: number }).nodeType === 1;

/**
 * Parses the text and returns its root element, named `THERM-XML`. A parser that throws and a
 * document that carries a `parsererror` report are both refused with the same message, so a
 * half-read file never reaches the reader.
 */
export function parseThermRoot(text: string, parser: XmlParser = pageParser()): XmlElement {
  let document: XmlDocument;
  try {
    document = parser.parseFromString(text, 'application/xml');
  } catch (error) {
    throw new ThmxError(withDetail(detailOf(error)));
  }
  const report = document.getElementsByTagName('parsererror')[0];
  if (isElement(report)) throw new ThmxError(withDetail(parserErrorDetail(report)));
  const root = document.documentElement;
  if (!root) throw new ThmxError(withDetail('no root element'));
  if (root.tagName !== 'THERM-XML') {
    throw new ThmxError(`Not a THERM XML file: the root element is <${root.tagName.slice(0, 60)}>, not <THERM-XML>`);
  }
  return root;
}

/** Every element below the root in document order, without recursion (deep files cannot overflow the stack). */
export function descendants(root: XmlElement): XmlElement[] {
  const found: XmlElement[] = [];
  const stack: XmlElement[] = [root];
  while (stack.length > 0) {
    const element = stack.pop()!;
    if (element !== root) found.push(element);
    const children = element.childNodes;
    for (let i = children.length - 1; i >= 0; i--) {
      const child = children[i];
      if (isElement(child)) stack.push(child);
    }
  }
  return found;
}

/** Element descendants of one element, in document order. */
export function elementsNamed(root: XmlElement, tagName: string): XmlElement[] {
  return descendants(root).filter((element) => element.tagName === tagName);
}

export const parentTag = (element: XmlElement): string | null =>
  isElement(element.parentNode) ? element.parentNode.tagName : null;
