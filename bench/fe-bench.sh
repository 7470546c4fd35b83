#!/usr/bin/env bash
# Finite-element benchmark: the page's assembly and direct solve (order and
# LDLᵀ in the WebAssembly module) against Eigen's SimplicialLDLT with AMD on
# the same systems, printed as one table. VANDREL_FE_REPEATS sets the repeats (5).
# Needs g++, libeigen3-dev and the mesher module (built here by scripts/build-wasm.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/fe-bench
mkdir -p "$out"
g++ -std=c++20 -O3 -DNDEBUG -I/usr/include/eigen3 bench/fe-eigen-ref.cpp -o "$out/fe-eigen-ref"
npx vite build --config bench/fe-bench.vite.config.ts >/dev/null
bash scripts/build-wasm.sh >/dev/null
source bench/jsc-option-sets.sh
node "$out/js/fe-bench.js" "$out" "$out/fe-eigen-ref" frontend/public/assets examples
