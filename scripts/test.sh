#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
#   WRAITHEN_BUILD_DIR   build folder (default: build)
#   WRAITHEN_CMAKE_ARGS  extra arguments for cmake
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps

build_dir=${WRAITHEN_BUILD_DIR:-build}
read -ra cmake_args <<< "${WRAITHEN_CMAKE_ARGS:-}"
cmake -S . -B "$build_dir" "${cmake_args[@]}"
cmake --build "$build_dir" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
