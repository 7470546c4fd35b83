// The mesher module in the desktop host's own web process, with the engine
// options the host sets: soak hosts side by side under a CPU load, each making
// fresh instances on its page and in its module workers (the page and one
// worker, as the application has, unless VANDREL_SOAK_LANES says more) in
// turns, must give Node's line in every instance.
// VANDREL_SOAK_HOST names the soak host (build/native's by default);
// VANDREL_SOAK_HOSTS, VANDREL_SOAK_LANES and VANDREL_SOAK_HOST_INSTANCES (per
// lane) size the run.
import { resolve } from 'node:path';
import { afterAll, beforeAll, it } from 'vitest';
import { expectEveryLineAsNode, prepareSoak, run, type Soak } from './soak';

const HOST = process.env.VANDREL_SOAK_HOST ?? resolve(import.meta.dirname, '../../build/native/tests/engine/vandrel_soak_host');
const SCRIPT = resolve(import.meta.dirname, 'host_soak.sh');
const HOSTS = Number(process.env.VANDREL_SOAK_HOSTS ?? 1);
const LANES = Number(process.env.VANDREL_SOAK_LANES ?? 2);
const PER_LANE = Number(process.env.VANDREL_SOAK_HOST_INSTANCES ?? 75);

let soak: Soak;
beforeAll(async () => {
  soak = await prepareSoak();
});
afterAll(() => soak?.end());

it('gives V8’s meshes and solutions in every fresh instance in the host’s web process under load', async () => {
  soak.load(HOSTS);
  const runs = Array.from({ length: HOSTS }, () =>
    run('bash', [SCRIPT, HOST, soak.cases, String(PER_LANE), String(LANES)], { maxBuffer: 1 << 26 }),
  );
  const lines = (await Promise.all(runs)).flatMap(({ stdout }) => stdout.trim().split('\n'));
  expectEveryLineAsNode(lines, soak.reference, HOSTS * LANES * PER_LANE);
});
