// One line per reading of a malformed input: what came back, or which refusal. Any other throw
// escapes, which is the fault the tables look for.
import { parseDxf, DxfError } from '../parse-dxf';
import { readThmx } from '../../thmx/parse-thmx';
import { ThmxError, type XmlParser } from '../../thmx/xml-document';

export function dxfOutcome(text: string): string {
  try {
    const { regions, lines, skipped } = parseDxf(text);
    return `read ${regions.length} regions, ${lines.length} lines, skipped ${JSON.stringify(skipped)}`;
  } catch (error) {
    if (error instanceof DxfError) return `refused: ${error.message}`;
    throw error;
  }
}

export function thmxOutcome(text: string, parser?: XmlParser): string {
  try {
    const { project, skipped } = readThmx(text, parser);
    return `read ${project.regions.length} regions, ${project.boundaryConditions.length} conditions, skipped ${JSON.stringify(skipped)}`;
  } catch (error) {
    if (error instanceof ThmxError) return 'refused';
    throw error;
  }
}
