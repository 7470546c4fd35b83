#!/usr/bin/env bash
# The engine soaks at length, beyond what the test command runs: by default
# eight jsc shells of 500 fresh instances and four soak hosts of six lanes
# (the page and five module workers, taking turns) of 100, 6 400 instances
# beside a busy loop per core, all at once. A failure lists the instances that
# differ from Node's. Each count can be set as in the tests: VANDREL_SOAK_SHELLS, VANDREL_SOAK_INSTANCES,
# VANDREL_SOAK_HOSTS, VANDREL_SOAK_LANES, VANDREL_SOAK_HOST_INSTANCES and
# VANDREL_SOAK_LOAD (busy loops in each of the two soaks). Needs the native
# tree built (bash scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
export VANDREL_SOAK_SHELLS=${VANDREL_SOAK_SHELLS:-8} VANDREL_SOAK_INSTANCES=${VANDREL_SOAK_INSTANCES:-500}
export VANDREL_SOAK_HOSTS=${VANDREL_SOAK_HOSTS:-4} VANDREL_SOAK_LANES=${VANDREL_SOAK_LANES:-6}
export VANDREL_SOAK_HOST_INSTANCES=${VANDREL_SOAK_HOST_INSTANCES:-100}
export VANDREL_SOAK_LOAD=${VANDREL_SOAK_LOAD:-$(nproc)}
cmake --build build/native --target vandrel_soak_host >/dev/null
# Two hours at most; vitest runs the two files side by side.
npx vitest run --config tests/engine/vitest.config.ts --testTimeout 7200000
