// THERM XML exchange, loaded on first use: the reader and the writer.

export { exportThmx } from './export-thmx';
export { parseThmx, readThmx, readThmxForImport, type ThmxImport, type ThmxSkipped } from './parse-thmx';
export { ThmxError, type XmlParser } from './xml-document';
