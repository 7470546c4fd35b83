#!/usr/bin/env bash
# Builds everything: the mesher module in WebAssembly, the page (dist/), and
# the native tree (host, native mesher, tests) in build/native. The host
# compiles dist/ in, so the page is built before the native tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
if [[ -f scripts/build-wasm.sh ]]; then
  bash scripts/build-wasm.sh
fi
npx vite build --logLevel warn

cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j "$jobs"
