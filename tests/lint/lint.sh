#!/usr/bin/env bash
# The house style, one tool a run (ctest tests with label lint, see
# tests/lint/CMakeLists.txt): C++ formatted by .clang-format, shell scripts
# clean under shellcheck. Changes nothing; `clang-format -i FILE` fixes a
# finding. Skipped (77) where the tool or the git work tree is missing;
# scripts/lint.sh installs the tools.
#   lint.sh clang-format | shellcheck SOURCE_DIR
set -euo pipefail
tool=$1
cd "$2"
command -v "$tool" > /dev/null || {
  echo "skipped: $tool is not installed (scripts/lint.sh installs it)"
  exit 77
}
git rev-parse --is-inside-work-tree > /dev/null 2>&1 || {
  echo "skipped: $PWD is not a git work tree, whose files are the ones checked"
  exit 77
}
case $tool in
  clang-format)
    echo "clang-format: $(git ls-files '*.cpp' '*.h' | wc -l) files"
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
    ;;
  shellcheck)
    echo "shellcheck: $(git ls-files '*.sh' '*.sh.in' .ci/run | wc -l) scripts"
    git ls-files -z '*.sh' '*.sh.in' .ci/run | xargs -0 shellcheck
    ;;
  *)
    echo "lint.sh: no such tool: $tool" >&2
    exit 2
    ;;
esac
