// The shipped material library and the material list a project sees. A project holds only the
// materials it owns; the library supplies every other entry when materials are listed.

import type { Material, MaterialCategory, Project } from './types';

const m = (
  id: string,
  name: string,
  conductivity: number,
  emissivity: number,
  category: MaterialCategory,
  color: string,
): Material => Object.freeze({ id, name, conductivity, emissivity, category, color });

/**
 * Order matters: it is the display order, and the first entry is the fallback material wherever
 * one is needed and none is given. Gases are plain conductors with an equivalent conductivity.
 */
export const materialLibrary: readonly Material[] = Object.freeze([
  m('concrete', 'Concrete', 1.8, 0.9, 'solid', '#7A7A7A'),
  m('steel', 'Steel', 50, 0.3, 'solid', '#4A6A8A'),
  m('aluminum', 'Aluminum', 200, 0.2, 'solid', '#A0B0C0'),
  m('wood', 'Wood', 0.17, 0.9, 'solid', '#8B6914'),
  m('pvc', 'PVC', 0.16, 0.9, 'solid', '#E8E8D0'),
  m('epdm', 'EPDM', 0.25, 0.9, 'solid', '#2A2A2A'),
  m('glass', 'Glass', 1, 0.84, 'glazing', '#88CCEE'),
  m('insulation', 'Insulation', 0.04, 0.9, 'insulation', '#FFD700'),
  m('air', 'Air', 0.024, 0, 'gas', '#D0E8FF'),
  m('argon', 'Argon', 0.016, 0, 'gas', '#C0D0FF'),
  m('lightweight-concrete', 'Lightweight Concrete', 0.5, 0.9, 'solid', '#9E9E9E'),
  m('aerated-concrete', 'Aerated Concrete (AAC)', 0.12, 0.9, 'solid', '#C8C8C8'),
  m('cement-mortar', 'Cement Mortar', 1.4, 0.9, 'solid', '#8C8C8C'),
  m('solid-brick', 'Solid Brick', 0.77, 0.9, 'solid', '#B54834'),
  m('perforated-brick', 'Perforated Brick', 0.44, 0.9, 'solid', '#C46B52'),
  m('natural-stone', 'Natural Stone (Granite)', 2.8, 0.9, 'solid', '#6B6B6B'),
  m('eps', 'EPS', 0.037, 0.9, 'insulation', '#F5F5F5'),
  m('xps', 'XPS', 0.034, 0.9, 'insulation', '#7EC8E3'),
  m('mineral-wool', 'Mineral Wool', 0.035, 0.9, 'insulation', '#E8D44D'),
  m('pir-pur-foam', 'PIR/PUR Foam', 0.023, 0.9, 'insulation', '#D4A843'),
  m('phenolic-foam', 'Phenolic Foam', 0.021, 0.9, 'insulation', '#8B4513'),
  m('cork', 'Cork', 0.045, 0.9, 'insulation', '#A0724A'),
  m('cellulose', 'Cellulose', 0.04, 0.9, 'insulation', '#C4B07B'),
  m('stainless-steel', 'Stainless Steel', 17, 0.15, 'solid', '#8898A8'),
  m('copper', 'Copper', 380, 0.1, 'solid', '#B87333'),
  m('zinc', 'Zinc', 110, 0.15, 'solid', '#BAC4CB'),
  m('lead', 'Lead', 35, 0.25, 'solid', '#5C5C6E'),
  m('low-e-glass', 'Low-E Glass', 1, 0.15, 'glazing', '#A0D8EF'),
  m('laminated-glass', 'Laminated Glass', 0.8, 0.84, 'glazing', '#78B8D8'),
  m('krypton', 'Krypton', 0.009, 0, 'gas', '#B0C4E8'),
  m('plasterboard', 'Plasterboard (Gypsum)', 0.25, 0.9, 'solid', '#F0EAD6'),
  m('osb', 'OSB', 0.13, 0.9, 'solid', '#B8944A'),
  m('plywood', 'Plywood', 0.13, 0.9, 'solid', '#C9A96E'),
  m('polyamide', 'Polyamide (Thermal Break)', 0.25, 0.9, 'solid', '#3A3A3A'),
  m('silicone-sealant', 'Silicone Sealant', 0.35, 0.9, 'solid', '#D3D3D3'),
  m('rubber', 'Rubber', 0.17, 0.9, 'solid', '#1A1A1A'),
]);

/** The first library entry, used wherever a material is needed and none is given. */
export const FALLBACK_MATERIAL_ID = materialLibrary[0].id;

export function findLibraryMaterial(id: string): Material | undefined {
  return materialLibrary.find((material) => material.id === id);
}

/**
 * The project's own materials in their order (duplicates passed on), then every library entry
 * whose id the project does not own. An own material with a library id thus replaces that entry.
 */
export function listAvailableMaterials(project: Pick<Project, 'materials'>): Material[] {
  const owned = new Set(project.materials.map((material) => material.id));
  return [...project.materials, ...materialLibrary.filter((material) => !owned.has(material.id))];
}
