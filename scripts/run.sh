#!/usr/bin/env bash
# Installs what is needed, builds, and runs the batch command on the example
# protocol in examples/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps

cmake -S . -B build -DWRAITHEN_TESTS=OFF
cmake --build build -j"$(nproc)"
./build/batch/wraithen-batch --type team --tasks examples/tasks.txt --protocol examples/protocol.txt
