#!/usr/bin/env bash
# Serves the built page for an ordinary browser on http://127.0.0.1:5173/.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ ${1:-} == --no-build ]] || bash scripts/build.sh
echo "Vandrel is served at http://127.0.0.1:5173/"
exec npx vite preview --host 127.0.0.1 --port 5173 --strictPort
