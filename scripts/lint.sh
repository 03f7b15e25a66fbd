#!/usr/bin/env bash
# Checks the house style: C++ formatted by .clang-format, shell scripts clean
# under shellcheck. Changes nothing; `clang-format -i FILE` fixes a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps clang-format shellcheck

failures=0
echo "clang-format: $(git ls-files '*.cpp' '*.h' | wc -l) files"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror || failures=$((failures + 1))
echo "shellcheck: $(git ls-files '*.sh' '*.sh.in' .ci/run | wc -l) scripts"
git ls-files -z '*.sh' '*.sh.in' .ci/run | xargs -0 shellcheck || failures=$((failures + 1))
[ "$failures" -eq 0 ] || { echo "lint failed"; exit 1; }
echo "lint passed"
