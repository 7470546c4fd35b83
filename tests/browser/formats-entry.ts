// What the formats browser test bundles and hands to a page: the THERM XML and DXF readers and
// writers on the page's own DOMParser, and the malformed-input tables.
import { exportDxf, parseDxf } from '../../frontend/dxf';
import { dxfOutcome, thmxOutcome } from '../../frontend/dxf/testing/outcomes';
import { malformedDxfCases } from '../../frontend/dxf/testing/malformed-dxf';
import { exportThmx, readThmx } from '../../frontend/thmx';
import { malformedThmxCases } from '../../frontend/thmx/testing/malformed-thmx';
import { twoRegionProject } from '../../frontend/thmx/testing/projects';

const formats = {
  malformedDxf: () => malformedDxfCases.map(([name, text]): [string, string] => [name, dxfOutcome(text)]),
  malformedThmx: () => malformedThmxCases.map(([name, text]): [string, string] => [name, thmxOutcome(text)]),
  readThmxText: (text: string) => readThmx(text),
  thmxRoundTrip: () => readThmx(exportThmx(twoRegionProject())),
  dxfRoundTrip: () => parseDxf(exportDxf(twoRegionProject(), null)).regions.map((r) => r.vertices),
  twoRegionProject,
};

export type Formats = typeof formats;
(globalThis as unknown as { vandrelFormats: Formats }).vandrelFormats = formats;
