import { describe, expect, it } from 'vitest';
import type { SolveRequestBody } from '../../fe/messages';
import type { Group, PostProcessResult, Project } from '../../model/types';
import { groupCardLines, groupSolvingText, runGroupSolve, startGroupSolve, withName } from './group-solve';
import { FakeClient } from '../testing/fake-client';
import { convective, slabProject } from '../testing/solved-slab';

const post: PostProcessResult = {
  temperatures: [], heat_fluxes: [], u_factor: 1.5, min_temp: 1, max_temp: 19, total_heat_flow: 30,
  mesh: { nodes: [], triangles: [] }, frsi: 0.7, frsi_point: null, min_interior_surface_temp: null,
};

/** The slab project with its inactive region and both conditions gathered in one group. */
function withGroup(group: Partial<Group> = {}, interiorTemperature = 20): Project {
  const base = slabProject(convective(interiorTemperature, 8), convective(0, 25));
  return {
    ...base,
    psiComponents: [{ id: 'psi-p', name: 'Project wall', uValue: 0.5, length: 1000 }],
    groups: [{
      id: 'g1', name: 'Sill $& $1', regionIds: ['elsewhere', 'slab'], bcIds: ['bc-in', 'bc-out'],
      origin: { x: 0, y: 0 }, sourceFile: 'sill.thmx', ...group,
    }],
  };
}

async function solveGroup(project: Project) {
  const start = startGroupSolve(project, 'g1');
  if (!start.ok) throw new Error(String(start.status));
  const fake = new FakeClient(() => [{ type: 'solve-progress', message: 'Meshing...' }, { type: 'solve-result', ...post }]);
  const statuses: string[] = [];
  const outcome = await runGroupSolve(start.run, { client: fake, status: (t) => statuses.push(t) }, 2);
  return { start, fake, statuses, outcome };
}

describe('group solve', () => {
  it('solves the group regions on any layer, with the project mesh and solver settings as they are', async () => {
    const project = { ...withGroup(), solverSettings: { ...withGroup().solverSettings, solver: 'cg-webgpu' as const } };
    const { fake, statuses, outcome } = await solveGroup(project);
    const request = fake.requests[0] as SolveRequestBody;
    expect(request.regions.map((r) => r.id)).toEqual(['elsewhere', 'slab']);
    expect(request.bcs.map((b) => b.id)).toEqual(['bc-in', 'bc-out']);
    expect(request.solverSettings.solver).toBe('cg-webgpu');
    expect(request.materials.map((m) => m.id).slice(0, 2)).toEqual(['unit', 'concrete']);
    expect(statuses).toEqual(['⏳ [Sill $& $1] Meshing...']);
    expect(outcome).toMatchObject({ ok: true, status: '✓ [Sill $& $1] U=1.50 W/m²K' });
  });

  it.each([
    ['the project components without a list of its own', {}, 20, 30 / 20 - 0.5],
    ['its own components', { psiComponents: [{ id: 'psi-g', name: 'G', uValue: 1, length: 500 }] }, 20, 30 / 20 - 0.5],
    ['its own empty list: none', { psiComponents: [] }, 20, null],
    ['equal inside and outside temperatures: none', {}, 0, null],
  ])('gives ψ against %s', async (_name, group, interiorTemperature, psi) => {
    const { outcome } = await solveGroup(withGroup(group, interiorTemperature));
    if (!outcome.ok) throw new Error(outcome.status);
    if (psi === null) expect(outcome.results.psi_value).toBeNull();
    else expect(outcome.results.psi_value).toBeCloseTo(psi, 12);
  });

  it.each([
    ['the group is gone', (p: Project) => ({ ...p, groups: [] }), null],
    ['its regions are all deleted', (p: Project) => ({ ...p, regions: [] }), '⚠ group.noRegions'],
    ['its conditions are gone', (p: Project) => ({ ...p, boundaryConditions: [] }), '⚠ group.noBCs'],
    ['its conditions have no edges', (p: Project) => ({ ...p, boundaryConditions: p.boundaryConditions.map((b) => ({ ...b, edges: [] })) }), '⚠ group.noBCEdges'],
  ])('stops before sending when %s', (_name, change, status) => {
    expect(startGroupSolve(change(withGroup()), 'g1', (key) => key)).toEqual({ ok: false, status });
  });

  it('shows a worker error unchanged behind the group name', async () => {
    const start = startGroupSolve(withGroup(), 'g1');
    if (!start.ok) throw new Error('not started');
    const fake = new FakeClient(() => [{ type: 'error', message: 'No triangles generated', errorType: 'unknown' }]);
    const outcome = await runGroupSolve(start.run, { client: fake, status: () => {}, translate: (k) => (k === 'group.solverError' ? 'failed:' : k) }, 2);
    expect(outcome).toEqual({ ok: false, status: '⚠ [Sill $& $1] failed: No triangles generated' });
  });

  it('words its texts in the page language by default', async () => {
    expect(startGroupSolve({ ...withGroup(), regions: [] }, 'g1')).toEqual({ ok: false, status: '⚠ The group has no regions left.' });
    const start = startGroupSolve(withGroup(), 'g1');
    if (!start.ok) throw new Error('not started');
    expect(groupSolvingText(start.run)).toBe('⏳ Solving group "Sill $& $1"...');
    const fake = new FakeClient(() => [{ type: 'error', message: 'boom', errorType: 'unknown' }]);
    expect((await runGroupSolve(start.run, { client: fake, status: () => {} }, 2)).status).toBe('⚠ [Sill $& $1] Group solve failed: boom');
  });

  it('puts names into texts literally', () => {
    expect(withName('Solving {0}...', 'A $& $1 $$')).toBe('Solving A $& $1 $$...');
  });

  it('writes the card block with ψ to three decimals and the fRsi mark', () => {
    const results = { ...post, psi_value: 0.12345 };
    expect(groupCardLines(results, 2)).toEqual([
      { text: 'U = 1.50 W/(m²·K)', color: '--green' },
      { text: 'ψ = 0.123 W/(m·K)', color: '--green' },
      { text: 'fRsi = 0.70 ❌', color: '--red', frsi: true },
      { text: 'T: 1.00–19.00 °C', dim: true },
    ]);
    expect(groupCardLines({ ...post, psi_value: null, frsi: null }, 1).map((l) => l.text)).toEqual(['U = 1.5 W/(m²·K)', 'T: 1.0–19.0 °C']);
  });
});
