// Small regions, conditions and projects for the tests of every layer.

import { createDefaultProject } from '../defaults';
import { resyncBCIds, resyncLayerIds, resyncRegionIds } from '../ids';
import type { BoundaryCondition, EdgeRef, Point2D, Project, Region } from '../types';

export const rect = (x: number, y: number, w = 10, h = 10): Point2D[] => [
  { x, y },
  { x: x + w, y },
  { x: x + w, y: y + h },
  { x, y: y + h },
];

export const region = (id: string, vertices: Point2D[], extra: Partial<Region> = {}): Region => ({
  id,
  name: id,
  materialId: 'wood',
  vertices,
  layerId: 'layer-1',
  ...extra,
});

/** A brick triangle "r1" on the project's first layer. */
export const brick = (project: Project): Region =>
  region('r1', [{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }], { name: 'Brick', materialId: 'solid-brick', layerId: project.layers[0].id });

export const edge = (regionId: string, edgeIndex: number): EdgeRef => ({ regionId, edgeIndex });

export const condition = (id: string, edges: EdgeRef[], extra: Partial<BoundaryCondition> = {}): BoundaryCondition => ({
  id,
  name: id,
  type: 'convective',
  temperature: 20,
  filmCoefficient: 7.69,
  emissivity: 0.9,
  tag: 'interior',
  edges,
  ...extra,
});

/** The default project with these parts; the id counters are moved just past them. */
export function projectWith(parts: Partial<Project>): Project {
  const project = { ...createDefaultProject(), ...parts };
  resyncRegionIds(project.regions);
  resyncBCIds(project.boundaryConditions);
  resyncLayerIds(project.layers);
  return project;
}

/** Vertices as a set of "x,y" texts: start vertex and winding are the polygon library's. */
export const corners = (vertices: readonly Point2D[]): Set<string> => new Set(vertices.map((v) => `${v.x},${v.y}`));
