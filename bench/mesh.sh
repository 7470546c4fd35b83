#!/usr/bin/env bash
# The meshing benchmark: builds the WebAssembly module and the native mesher
# tool if needed (VANDREL_MESHER_CLI names a tool built elsewhere), then
# prints the comparison table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-wasm.sh >/dev/null
if [[ -z "${VANDREL_MESHER_CLI:-}" ]]; then
  cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build/native --target vandrel_mesher_cli -j "$(nproc)" >/dev/null
fi
source bench/jsc-option-sets.sh
node bench/mesh-bench.mjs
