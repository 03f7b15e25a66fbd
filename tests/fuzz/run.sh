#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, failing
# on any finding. A finding is left in the build folder as crash-* (or
# timeout-*, leak-*, oom-*) to be turned into a regression test; see
# tests/fuzz/README.md.
#   WRAITHEN_FUZZ_SECONDS    time for each target (default 60)
#   WRAITHEN_FUZZ_BUILD_DIR  build folder (default build-fuzz in the work tree)
#   WRAITHEN_FUZZ_TARGETS    targets to run (default all of them)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${WRAITHEN_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${WRAITHEN_FUZZ_SECONDS:-60}
source "$root/scripts/deps.sh"
install_deps "${WRAITHEN_CHECK_PACKAGES[@]}"

# The fuzz preset (clang, warnings as errors), in the chosen folder.
(cd "$root" && cmake --preset fuzz -B "$build")
cmake --build "$build" -j"$(nproc)"

cd "$build"
read -ra targets <<< "${WRAITHEN_FUZZ_TARGETS:-generation findings text_helpers cp1251 standings formats}"
for target in "${targets[@]}"; do
  options=(-max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
  [ -f "$root/tests/fuzz/$target.dict" ] && options+=(-dict="$root/tests/fuzz/$target.dict")
  mkdir -p "corpus-$target"
  echo "== fuzzing $target for ${seconds}s"
  "./tests/fuzz/${target}_fuzz" "${options[@]}" "corpus-$target" "$root/tests/fuzz/corpus/$target"
done
