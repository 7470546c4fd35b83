// The page's DOMParser stand-in for Node tests. @xmldom/xmldom reports some faults (an undeclared
// entity) as errors and carries on; a browser refuses such a document, so here both levels throw.
import { DOMParser } from '@xmldom/xmldom';
import type { XmlDocument, XmlParser } from '../xml-document';

export const nodeXmlParser: XmlParser = {
  parseFromString(text: string, mimeType: 'application/xml'): XmlDocument {
    const parser = new DOMParser({
      onError(level, message) {
        if (level !== 'warning') throw new Error(message);
      },
    });
    return parser.parseFromString(text, mimeType) as unknown as XmlDocument;
  },
};

/** Puts the stand-in where page code looks for the browser's parser (undo with `vi.unstubAllGlobals`). */
export function stubPageDomParser(stubGlobal: (name: string, value: unknown) => unknown): void {
  stubGlobal('DOMParser', class {
    parseFromString(text: string) {
      return nodeXmlParser.parseFromString(text, 'application/xml');
    }
  });
}
