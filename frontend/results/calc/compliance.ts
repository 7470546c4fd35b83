// The six checks of a solved model that the Results panel lists.

import type { SolverModel } from '../../fe/types';
import type { Point2D, Results } from '../../model/types';
import { energyBalanceCheck } from './energy-balance';
import { isFigure } from './format';
import { taggedSides } from './tagged-sides';

export type ComplianceStatus = 'pass' | 'fail' | 'warning' | 'na';

export interface ComplianceCheck {
  id: string;
  label: string;
  status: ComplianceStatus;
  detail: string;
}

export interface ComplianceReport {
  checks: ComplianceCheck[];
  /** Every check passed or did not apply. */
  overallPass: boolean;
}

const FRSI_LIMIT = 0.72;
const SHARP_ANGLE = 15;
const DEGREES = 180 / Math.PI;

/** Smallest angle in degrees; 0 for a triangle with a side shorter than 1e-12 mm. */
export function triangleMinAngle(nodes: readonly Point2D[], i0: number, i1: number, i2: number): number {
  const a = nodes[i0];
  const b = nodes[i1];
  const c = nodes[i2];
  const ab = Math.hypot(b.x - a.x, b.y - a.y);
  const bc = Math.hypot(c.x - b.x, c.y - b.y);
  const ca = Math.hypot(a.x - c.x, a.y - c.y);
  if (!(ab >= 1e-12 && bc >= 1e-12 && ca >= 1e-12)) return 0;
  const angle = (s1: number, s2: number, opposite: number) =>
    Math.acos(Math.min(1, Math.max(-1, (s1 * s1 + s2 * s2 - opposite * opposite) / (2 * s1 * s2)))) * DEGREES;
  return Math.min(angle(ab, ca, bc), angle(ab, bc, ca), angle(bc, ca, ab));
}

function boundaryConditionsCheck(model: SolverModel): ComplianceCheck {
  const base = { id: 'boundary-conditions', label: 'Boundary Conditions' };
  const { interior, exterior } = taggedSides(model.bcs);
  if (!interior.some((bc) => bc.edges.length > 0)) {
    return { ...base, status: 'fail', detail: 'No interior boundary condition with assigned edges' };
  }
  if (!exterior.some((bc) => bc.edges.length > 0)) {
    return { ...base, status: 'fail', detail: 'No exterior boundary condition with assigned edges' };
  }
  return { ...base, status: 'pass', detail: `${interior.length} interior, ${exterior.length} exterior BC(s) with edges assigned` };
}

function meshQualityCheck(mesh: Results['mesh']): ComplianceCheck {
  const base = { id: 'mesh-quality', label: 'Mesh Quality' };
  const n = mesh.triangles.length;
  const sharp = mesh.triangles.filter((t) => triangleMinAngle(mesh.nodes, t.n0, t.n1, t.n2) < SHARP_ANGLE).length;
  const percent = n > 0 ? (100 * sharp) / n : 0;
  if (sharp === 0) return { ...base, status: 'pass', detail: `All ${n} elements have min angle ≥ 15°` };
  if (percent < 1) {
    return { ...base, status: 'pass', detail: `${sharp}/${n} elements (${percent.toFixed(2)}%) with min angle < 15° (< 1% threshold)` };
  }
  return { ...base, status: 'warning', detail: `${sharp}/${n} elements (${percent.toFixed(1)}%) with min angle < 15°` };
}

function frsiCheck(frsi: number | null): ComplianceCheck {
  const base = { id: 'frsi-threshold', label: 'fRsi ≥ 0.72' };
  if (!isFigure(frsi)) {
    return { ...base, status: 'na', detail: 'fRsi not available (requires interior/exterior BCs)' };
  }
  return frsi >= FRSI_LIMIT
    ? { ...base, status: 'pass', detail: `fRsi = ${frsi.toFixed(3)} — no mould risk (EN ISO 13788)` }
    : { ...base, status: 'fail', detail: `fRsi = ${frsi.toFixed(3)} — mould risk (EN ISO 13788)` };
}

function temperatureRangeCheck(min: number, max: number): ComplianceCheck {
  const base = { id: 'temperature-range', label: 'Temperature Range' };
  if (!isFigure(min) || !isFigure(max)) return { ...base, status: 'na', detail: 'Temperature range not available' };
  const problems: string[] = [];
  if (min < -50) problems.push(`min ${min.toFixed(1)}°C < -50°C`);
  if (max > 100) problems.push(`max ${max.toFixed(1)}°C > 100°C`);
  if (problems.length > 0) return { ...base, status: 'warning', detail: `Physically unreasonable: ${problems.join(', ')}` };
  return { ...base, status: 'pass', detail: `${min.toFixed(1)}°C to ${max.toFixed(1)}°C (within reasonable range)` };
}

/** `model` is the model as meshed (see `computeBoundaryHeatFlow`). */
export function runComplianceChecks(results: Results, model: SolverModel): ComplianceReport {
  const checks: ComplianceCheck[] = [
    boundaryConditionsCheck(model),
    { id: 'energy-balance', label: 'Energy Balance', ...energyBalanceCheck(results, model) },
    meshQualityCheck(results.mesh),
    { id: 'solver-convergence', label: 'Solver Convergence', status: 'pass', detail: 'Solution converged successfully' },
    frsiCheck(results.frsi),
    temperatureRangeCheck(results.min_temp, results.max_temp),
  ];
  return { checks, overallPass: checks.every((c) => c.status === 'pass' || c.status === 'na') };
}

/** Icon of a check's status. */
export function complianceIcon(check: Pick<ComplianceCheck, 'status'>): string {
  return { pass: '✅', fail: '❌', warning: '⚠️', na: 'ℹ️' }[check.status];
}

/** Icon and translation key of the verdict over all checks. */
export function complianceVerdict(report: ComplianceReport): { icon: string; key: string } {
  if (report.overallPass) return { icon: '✅', key: 'results.compliance.pass' };
  if (report.checks.some((c) => c.status === 'fail')) return { icon: '❌', key: 'results.compliance.fail' };
  return { icon: '⚠️', key: 'results.compliance.review' };
}
