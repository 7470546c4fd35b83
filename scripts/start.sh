#!/usr/bin/env bash
# Builds everything and starts the desktop application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [[ -x build/native/src/vandrel ]]; then
  exec build/native/src/vandrel
fi
echo "The desktop host is not built yet; serving the page instead."
exec bash scripts/serve.sh --no-build
