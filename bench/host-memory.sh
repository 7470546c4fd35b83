#!/usr/bin/env bash
# The host's peak memory answering the page's read of a file, against the
# file's size: builds the benchmark in build/native and prints its table.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_BENCH=ON >/dev/null
cmake --build build/native --target vandrel_host_memory_bench -j "$(nproc)" >/dev/null
build/native/src/services/vandrel_host_memory_bench
