#!/usr/bin/env bash
# Checks the house style: C++ formatted by .clang-format, shell scripts clean
# under shellcheck (tests/lint/lint.sh, run by ctest with label lint). Changes
# nothing; `clang-format -i FILE` fixes a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps clang-format shellcheck

cmake --preset lint > /dev/null
ctest --preset lint
