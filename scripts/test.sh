#!/usr/bin/env bash
# Builds and runs every test suite (native, sanitizer, page unit, browser) and
# ends with one line that totals them. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh || { echo "0 passed, 1 failed"; exit 1; }
# Browser tests run against a test build: the same page plus test-only handles.
npx vite build --mode test --outDir ../dist-test --logLevel warn || { echo "0 passed, 1 failed"; exit 1; }

results=build/test-results
rm -rf "$results"; mkdir -p "$results"
jobs=$(nproc)

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVANDREL_SANITIZE=ON >/dev/null &&
  cmake --build build/sanitize -j "$jobs" ||
  echo "sanitize-build-failed" >"$results/build-failures"

ctest --test-dir build/native -j "$jobs" --output-on-failure --output-junit "$PWD/$results/native.xml"
if [[ -d build/sanitize ]]; then
  ctest --test-dir build/sanitize -j "$jobs" --output-on-failure --output-junit "$PWD/$results/sanitize.xml"
fi
npx vitest run --config vitest.config.ts --reporter=default --reporter=json --outputFile.json="$results/unit.json"
npx vitest run --config vitest.browser.config.ts --reporter=default --reporter=json --outputFile.json="$results/browser.json"

node scripts/tally.mjs "$results"
