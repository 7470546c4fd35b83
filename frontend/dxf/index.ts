// DXF and DWG exchange: the import of outlines and lines, the DWG road through the desktop host,
// and the export on named layers.

export { parseDxf, DxfError, DXF_REGION_MATERIAL, type DxfImportResult, type DxfLine, type DxfSkipped } from './parse-dxf';
export { appendImportedRegions } from './dxf-regions';
export { importDwgFile, DWG_NEEDS_DESKTOP, NO_FILE_SELECTED, type DwgHost } from './dwg-import';
export { exportDxf, DXF_LAYERS } from './export-dxf';
