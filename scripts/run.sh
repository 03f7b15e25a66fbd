#!/usr/bin/env bash
# Installs what is needed, builds, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps

cmake --preset default
cmake --build --preset default -j"$(nproc)" --target wraithen wraithen-batch

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built build/window/wraithen, but this machine has no display to show it on."
  echo "Run it under a virtual X server instead:"
  echo "    xvfb-run -a build/window/wraithen"
  exit 0
fi
exec build/window/wraithen
