#!/usr/bin/env bash
# Installs what the build and the tests need and is not there yet: Debian
# packages (only when one is missing, so a warm machine skips apt entirely)
# and the page's npm packages from package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev
  libcgal-dev libboost-dev libeigen3-dev
  emscripten
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev webkit2gtk-driver
  nlohmann-json3-dev libbrotli-dev brotli libgdk-pixbuf-2.0-dev
  chromium xvfb xauth x11-utils xdotool imagemagick
  fonts-dejavu-core fonts-noto-color-emoji poppler-utils libxml2-utils
  libegl1 libgles2 libegl-mesa0 libvulkan1
  libjavascriptcoregtk-4.0-bin
)

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "Node.js 20 or newer with npm is needed (node and npm on PATH)." >&2
  exit 1
fi

# npm ci wipes node_modules; skip it when the lock file has not changed since
# the last install.
stamp=node_modules/.vandrel-lock-stamp
if [[ ! -f $stamp ]] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
