#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test, through one of the
# presets in CMakePresets.json (`cmake --list-presets` lists them).
#   WRAITHEN_PRESET  preset to configure, build and test (default: default)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps

preset=${WRAITHEN_PRESET:-default}
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
