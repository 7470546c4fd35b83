// Project → on-disk record. Keys are built in the file's order, so that JSON.stringify writes them
// in that order. Run-time values (solver choice, slider edge lengths, merge children, boundary
// colours) and library materials the project does not own are not written.

import { createGroupResultsMap, resultsToFile } from './results-file';
import type { FileResults, GroupResults, Project, ProjectFile, PsiComponent, Results } from './types';

const psiComponentToFile = (c: PsiComponent): PsiComponent => ({ id: c.id, name: c.name, uValue: c.uValue, length: c.length });

export function writeProjectFile(project: Project, results?: Results | null, groupResults?: GroupResults | null): ProjectFile {
  const { grid, meshSettings, solverSettings, resultsDisplay: d } = project;
  const file: ProjectFile = {
    version: project.version,
    units: project.units,
    grid: { size: grid.size, visible: grid.visible, snap: grid.snap, snapTolerance: grid.snapTolerance },
    layers: project.layers.map((l) => ({
      id: l.id,
      name: l.name,
      visible: l.visible,
      calcActive: l.calcActive,
      color: l.color,
      materialId: l.materialId,
    })),
    activeLayerId: project.activeLayerId,
    regions: project.regions.map((r) => ({
      id: r.id,
      name: r.name,
      material: r.materialId,
      polygon: r.vertices.map((v): [number, number] => [v.x, v.y]),
      layerId: r.layerId,
    })),
    materials: project.materials.map((m) => ({
      id: m.id,
      name: m.name,
      conductivity: m.conductivity,
      emissivity: m.emissivity,
      category: m.category,
      color: m.color,
    })),
    boundaryConditions: project.boundaryConditions.map((bc) => ({
      id: bc.id,
      name: bc.name,
      edges: bc.edges.map((e): [string, number] => [e.regionId, e.edgeIndex]),
      type: bc.type,
      h: bc.filmCoefficient,
      temperature: bc.temperature,
      emissivity: bc.emissivity,
      tag: bc.tag,
    })),
    meshSettings: {
      refinementLevel: meshSettings.refinementLevel,
      minAngle: meshSettings.minAngle,
      maxArea: meshSettings.maxArea,
    },
    solverSettings: {
      maxIterations: solverSettings.maxIterations,
      convergenceTolerance: solverSettings.convergenceTolerance,
    },
    resultsDisplay: {
      colorScale: d.colorScale,
      minTemp: d.minTemp,
      maxTemp: d.maxTemp,
      isothermCount: d.isothermCount,
      showIsothermValues: d.showIsothermValues,
      showMesh: d.showMesh,
      fluxArrowScale: d.fluxArrowScale,
      fluxArrowDensity: d.fluxArrowDensity,
      decimalPlaces: d.decimalPlaces,
    },
    psiComponents: project.psiComponents.map(psiComponentToFile),
    psiDimensionSystem: project.psiDimensionSystem,
    sheets: project.sheets.map((s) => ({
      id: s.id,
      name: s.name,
      paperSize: s.paperSize,
      orientation: s.orientation,
      viewports: s.viewports,
      annotations: s.annotations.map((a) => ({ id: a.id, type: a.type, x: a.x, y: a.y, data: a.data }) as typeof a),
      titleBlock: s.titleBlock ?? null,
    })),
    viewSettings: project.viewSettings,
    groups: project.groups.map((g) => ({
      id: g.id,
      name: g.name,
      regionIds: g.regionIds,
      bcIds: g.bcIds,
      origin: { x: g.origin.x, y: g.origin.y },
      sourceFile: g.sourceFile,
      ...(g.psiComponents ? { psiComponents: g.psiComponents.map(psiComponentToFile) } : {}),
    })),
  };
  if (results) file.results = resultsToFile(results);
  const groupIds = groupResults ? Object.keys(groupResults) : [];
  if (groupResults && groupIds.length > 0) {
    // Without a prototype, a group id such as "__proto__" stays an ordinary key and is written.
    const stored = createGroupResultsMap<FileResults>();
    for (const id of groupIds) stored[id] = resultsToFile(groupResults[id]);
    file.groupResults = stored;
  }
  return file;
}

/** The saved text: two-space indentation, no final line feed; non-finite numbers become null. */
export function formatProjectFile(file: ProjectFile): string {
  return JSON.stringify(file, null, 2);
}
