#!/usr/bin/env bash
# Builds a release build with the benchmarks and prints the figures: the
# logic's Google Benchmark suite; the batch command on a 200,000-line protocol
# beside `wc -l` on the same file; the window's Generate on 100,000 lines
# (offscreen) beside the batch command on the same input; whole batch runs
# on 100,000 and 1,000,000 lines; and peak memory.
# Times are the best of five runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
source "$root/scripts/deps.sh"
install_deps "${WRAITHEN_CHECK_PACKAGES[@]}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DWRAITHEN_BENCH=ON -DWRAITHEN_TESTS=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" > /dev/null
batch="$build/batch/wraithen-batch"
make_protocol="$build/bench/make_protocol"

# Seconds a command takes, best of five runs, timed by the shell itself so
# that no helper process is counted.
best_of_five() {
  local best="" t TIMEFORMAT=%R
  for _ in 1 2 3 4 5; do
    t=$( { time "$@" > /dev/null 2>&1; } 2>&1 )
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
  done
  echo "$best"
}
# Peak resident memory of a command, in KB.
peak_kb() { /usr/bin/time -f %M -o "$work/peak" "$@" > /dev/null 2>&1; cat "$work/peak"; }
ratio() { awk "BEGIN{printf \"%.1f\", $1 / $2}"; }
run_batch() { "$batch" --type team --tasks "$work/tasks.txt" --protocol "$1"; }

echo "== generation logic"
"$build/bench/generation_bench" --benchmark_min_time=2

echo
echo "== batch command on 200,000 lines beside wc -l"
"$make_protocol" 200000 "$work/p200k.txt" "$work/tasks.txt"
wc_time=$(best_of_five wc -l "$work/p200k.txt")
batch_time=$(best_of_five run_batch "$work/p200k.txt")
echo "protocol $(( $(stat -c %s "$work/p200k.txt") / 1024 )) KB"
echo "wc -l ${wc_time} s, batch ${batch_time} s: ratio $(ratio "$batch_time" "$wc_time")"

echo
echo "== window Generate on 100,000 lines beside the batch command"
"$make_protocol" 100000 "$work/p100k.txt" "$work/tasks.txt"
generate=""
for _ in 1 2 3 4 5; do
  t=$("$build/bench/window_bench" "$work/p100k.txt" "$work/tasks.txt" 2> /dev/null | awk '/generate_seconds/ {print $2}')
  if [ -z "$generate" ] || awk "BEGIN{exit !($t < $generate)}"; then generate=$t; fi
done
batch_time=$(best_of_five run_batch "$work/p100k.txt")
echo "window Generate ${generate} s, batch ${batch_time} s: ratio $(ratio "$generate" "$batch_time")"
echo "inside Generate, the window's own parts:"
"$build/bench/window_bench" "$work/p100k.txt" "$work/tasks.txt" --parts 2> /dev/null | grep -E 'read_lines|append_lines'


echo
echo "== batch command on 100,000 and 1,000,000 lines, whole runs"
"$make_protocol" 1000000 "$work/p1m.txt" "$work/tasks.txt"
t100k=$(best_of_five run_batch "$work/p100k.txt")
t1m=$(best_of_five run_batch "$work/p1m.txt")
echo "100,000 lines ${t100k} s, 1,000,000 lines ${t1m} s: ratio $(ratio "$t1m" "$t100k")"

echo
echo "== peak memory (limit: 4 times the protocol + 50 MB)"
for file in p200k p1m; do
  size=$(( $(stat -c %s "$work/$file.txt") / 1024 ))
  peak=$(peak_kb "$batch" --type team --tasks "$work/tasks.txt" --protocol "$work/$file.txt")
  echo "batch on $file: protocol ${size} KB, peak ${peak} KB, limit $(( size * 4 + 51200 )) KB"
done
: > "$work/empty.txt"
echo "window with an empty protocol: peak $(peak_kb "$build/bench/window_bench" "$work/empty.txt" "$work/tasks.txt") KB"
size=$(( $(stat -c %s "$work/p100k.txt") / 1024 ))
echo "window on p100k: protocol ${size} KB, peak $(peak_kb "$build/bench/window_bench" "$work/p100k.txt" "$work/tasks.txt") KB, limit $(( size * 4 + 51200 )) KB"
