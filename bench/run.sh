#!/usr/bin/env bash
# Builds a release build with the benchmarks and prints each speed and memory
# target with its measured figure:
#   - the batch command on 200,000 realistic lines with 100 tasks (and with
#     20) beside its floor (`bench/batch_floor TASKS PROTOCOL`: the same
#     start-up, reading and writing, and the bare generation, which stops at
#     the first unreadable line and looks for no findings: the batch's road
#     before the findings, so that the findings road must cost nothing
#     measurable on a clean protocol) and `mawk '{print $1","$2}'` on the
#     same file;
#     for information only, no target: `batch_floor --copy` (the start-up,
#     mapping the protocol, finding its line breaks and writing a text of the
#     phantom text's size) and `wc -l` (it measures the machine: a vectorised
#     `wc` is several times quicker than any reading of the lines);
#   - whole batch runs on 100,000 and 1,000,000 lines (linear);
#   - the batch command's peak memory beside the protocol's size;
#   - the window's Generate on 100,000 lines (offscreen) beside the floor,
#     what the text fields themselves cost for the same work, each timed in a
#     process of its own so that neither reuses memory the other freed;
# and the Google Benchmark suites of the logic and of the Windows-1251
# boundary.
# Commands that are compared run interleaved, round after round, and each
# keeps its fastest round; a ratio compares figures of the same script run.
#   WRAITHEN_BENCH_BUILD  build folder (default: wraithen-build-bench in TMPDIR)
#   WRAITHEN_BENCH_ROUNDS rounds of each comparison (default 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WRAITHEN_BENCH_BUILD:-${TMPDIR:-/tmp}/wraithen-build-bench}
rounds=${WRAITHEN_BENCH_ROUNDS:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
source "$root/scripts/deps.sh"
install_deps "${WRAITHEN_CHECK_PACKAGES[@]}" mawk

(cd "$root" && cmake --preset bench -B "$build" > /dev/null)
cmake --build "$build" -j"$(nproc)" --target wraithen-batch make_protocol generation_bench window_bench batch_floor cp1251_bench > /dev/null
batch="$build/batch/wraithen-batch"
make_protocol="$build/bench/make_protocol"

# Seconds one run of a command takes, by the shell's own microsecond clock,
# so that no helper process is counted.
seconds() {
  local begin=$EPOCHREALTIME
  "$@" > /dev/null 2>&1
  awk "BEGIN{printf \"%.4f\", $EPOCHREALTIME - $begin}"
}
smaller() { awk "BEGIN{exit !($1 < $2)}"; }
ratio() { awk "BEGIN{printf \"%.2f\", $1 / $2}"; }
verdict() { if awk "BEGIN{exit !($1)}"; then echo met; else echo MISSED; fi; }
# Peak resident memory of a command, in KB.
peak_kb() { /usr/bin/time -f %M -o "$work/peak" "$@" > /dev/null 2>&1; cat "$work/peak"; }
batch_on() { "$batch" --type team --tasks "$1" --protocol "$2"; }
mawk_on() { mawk '{print $1","$2}' "$1"; }

"$make_protocol" 200000 "$work/p200k.txt" "$work/tasks.txt"
"$make_protocol" 200000 "$work/p200k-20.txt" "$work/tasks20.txt" 20
"$make_protocol" 100000 "$work/p100k.txt" "$work/tasks.txt"
"$make_protocol" 1000000 "$work/p1m.txt" "$work/tasks.txt"
# The output is the same whatever the build: a changed byte shows here.
echo "== phantom text of 200,000 lines: sha256 $(batch_on "$work/tasks.txt" "$work/p200k.txt" | sha256sum | cut -c1-16)"

floor_on() { "$build/bench/batch_floor" "$1" "$2"; }
copy_on() { "$build/bench/batch_floor" --copy "$1" "$2"; }
for tasks in 100 20; do
  if [ "$tasks" = 100 ]; then file="$work/p200k.txt" list="$work/tasks.txt"; else file="$work/p200k-20.txt" list="$work/tasks20.txt"; fi
  phantom_size=$(batch_on "$list" "$file" | wc -c)
  if ! floor_on "$list" "$file" | cmp -s - <(batch_on "$list" "$file"); then
    echo "the floor's phantom text differs from the batch's" >&2
    exit 1
  fi
  echo
  echo "== batch command on 200,000 lines ($(( $(stat -c %s "$file") / 1024 )) KB), $tasks tasks, beside its floor and mawk; $rounds rounds"
  wc_best="" batch_best="" mawk_best="" floor_best="" copy_best=""
  for _ in $(seq "$rounds"); do
    t=$(seconds floor_on "$list" "$file"); if [ -z "$floor_best" ] || smaller "$t" "$floor_best"; then floor_best=$t; fi
    t=$(seconds batch_on "$list" "$file"); if [ -z "$batch_best" ] || smaller "$t" "$batch_best"; then batch_best=$t; fi
    t=$(seconds mawk_on "$file"); if [ -z "$mawk_best" ] || smaller "$t" "$mawk_best"; then mawk_best=$t; fi
    t=$(seconds copy_on "$file" "$phantom_size"); if [ -z "$copy_best" ] || smaller "$t" "$copy_best"; then copy_best=$t; fi
    t=$(seconds wc -l "$file"); if [ -z "$wc_best" ] || smaller "$t" "$wc_best"; then wc_best=$t; fi
  done
  echo "batch ${batch_best} s, floor ${floor_best} s, mawk ${mawk_best} s"
  echo "target batch <= 1.05 x floor: $(ratio "$batch_best" "$floor_best") x, $(verdict "$batch_best <= 1.05 * $floor_best")"
  echo "target batch faster than mawk: mawk takes $(ratio "$mawk_best" "$batch_best") x the batch, $(verdict "$batch_best < $mawk_best")"
  echo "information (no target): reading and writing alone ${copy_best} s ($(ratio "$batch_best" "$copy_best") x), wc -l ${wc_best} s ($(ratio "$batch_best" "$wc_best") x)"
done

echo
echo "== batch command on 100,000 and 1,000,000 lines, whole runs; $rounds rounds"
small="" large=""
for _ in $(seq "$rounds"); do
  t=$(seconds batch_on "$work/tasks.txt" "$work/p100k.txt"); if [ -z "$small" ] || smaller "$t" "$small"; then small=$t; fi
  t=$(seconds batch_on "$work/tasks.txt" "$work/p1m.txt"); if [ -z "$large" ] || smaller "$t" "$large"; then large=$t; fi
done
echo "100,000 lines ${small} s, 1,000,000 lines ${large} s"
echo "target 1,000,000 lines <= 10 x 100,000: $(ratio "$large" "$small") x, $(verdict "$large <= 10 * $small")"

echo
echo "== batch command's peak memory (target: 1.5 x the protocol + 16 MB)"
for file in p200k p1m; do
  size=$(( $(stat -c %s "$work/$file.txt") / 1024 ))
  peak=$(peak_kb "$batch" --type team --tasks "$work/tasks.txt" --protocol "$work/$file.txt")
  limit=$(( size * 3 / 2 + 16384 ))
  echo "target on $file: protocol ${size} KB, peak ${peak} KB, limit ${limit} KB: $(ratio "$peak" "$limit") of the limit, $(verdict "$peak <= $limit")"
done

echo
echo "== window Generate on 100,000 lines beside the floor (a bare text field taking the same"
echo "   phantom text, plus reading the protocol's text out of its field), each in a process"
echo "   of its own after the same paste; $rounds rounds"
batch_on "$work/tasks.txt" "$work/p100k.txt" > "$work/phantoms100k.txt"
generate="" floor=""
for _ in $(seq "$rounds"); do
  "$build/bench/window_bench" "$work/p100k.txt" "$work/tasks.txt" > "$work/window" 2> /dev/null
  t=$(awk '/^generate_seconds/ {print $2}' "$work/window"); if [ -z "$generate" ] || smaller "$t" "$generate"; then generate=$t; fi
  "$build/bench/window_bench" --floor "$work/p100k.txt" "$work/phantoms100k.txt" > "$work/floor" 2> /dev/null
  t=$(awk '/^floor_seconds/ {print $2}' "$work/floor"); if [ -z "$floor" ] || smaller "$t" "$floor"; then floor=$t; fi
done
grep -E '^floor_(read|append)' "$work/floor"
echo "Generate ${generate} s, floor ${floor} s"
echo "target Generate <= 1.2 x floor: $(ratio "$generate" "$floor") x, $(verdict "$generate <= 1.2 * $floor")"

echo
echo "== generation logic"
"$build/bench/generation_bench" --benchmark_min_time=1 | tee "$work/logic"
# Generate's whole road beside the bare generation, on the same protocol.
awk '$1 == "BM_GeneratePhantoms/100000" {g = $4} $1 == "BM_RunGeneration/100000" {r = $4}
     END {if (g > 0) printf "information: RunGeneration on 100,000 lines takes %.2f x GeneratePhantoms (processor time)\n", r / g}' "$work/logic"

echo
echo "== Windows-1251 boundary on 10 MB"
"$build/bench/cp1251_bench" --benchmark_min_time=1
