// The mesher module in JavaScriptCore's shell with exactly the options the
// host sets for its web processes: fresh instances in several shells side by
// side, under a CPU load of the test's own, must each give Node's line.
import { afterAll, beforeAll, it } from 'vitest';
import { jscOptions } from './jsc-options';
import { expectEveryLineAsNode, INSTANCES, instanceLines, prepareSoak, type Soak } from './soak';

const SHELLS = Number(process.env.VANDREL_SOAK_SHELLS ?? 2);
// About three minutes on two busy cores.
const PER_SHELL = Number(process.env.VANDREL_SOAK_INSTANCES ?? 500);

let soak: Soak;
beforeAll(async () => {
  soak = await prepareSoak();
});
afterAll(() => soak?.end());

it('gives V8’s meshes and solutions in every fresh instance in JavaScriptCore under load', async () => {
  soak.load(SHELLS);
  const script = [...jscOptions().map((option) => `--${option}`), '-m', INSTANCES, '--'];
  const shells = Array.from({ length: SHELLS }, () => instanceLines('jsc', script, soak.cases, PER_SHELL));
  expectEveryLineAsNode((await Promise.all(shells)).flat(), soak.reference, SHELLS * PER_SHELL);
});
