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
#   - the batch command's peak memory beside the protocol's size, and that of
#     --check on 50 MB, clean and with every line broken;
#   - the window's Generate on 100,000 lines (offscreen) beside the floor,
#     what the text fields themselves cost for the same work, each timed in a
#     process of its own so that neither reuses memory the other freed;
#   - the standings of 1,000,000 phantom lines by 1,000 participants (the
#     team phantoms of make_protocol's protocol, read back, ranked and
#     checked for the table's findings) beside the generation of those
#     lines, in one process (`bench/standings_bench`); for information, a
#     participant for every line (the worst case), and whole processes
#     (`bench/standings_run` beside `batch_floor`);
#   - the window's Generate on 50 MB of lines that cannot be read (each
#     "Программирование - " with an en dash, a near miss that every line is
#     explained by), with its busy cursor;
#   - the table window over 100,000 phantoms (offscreen): opened, scrolled,
#     and read again after an edit, with the longest turn of the event loop;
#   - the batch command's `--phantoms FILE --standings out.json` on
#     1,000,000 phantom lines of 1,000 participants beside its generation of the same
#     protocol, whole processes;
# the Google Benchmark suites of the logic and of the Windows-1251
# boundary; and the exchange formats (Gym ghosts, ICPC event feed) of
# 1,000,000 submissions by 1,000 participants beside the generation of their
# phantoms, the writer alone and its whole road from the phantom text.
# The benchmarks that are compared in one process run their repetitions
# interleaved at random, and each keeps its fastest.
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
cmake --build "$build" -j"$(nproc)" --target wraithen-batch make_protocol generation_bench window_bench batch_floor cp1251_bench standings_bench standings_run formats_bench table_window_bench > /dev/null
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
# Peak memory in KB of a command, whatever its exit status (time(1) puts a
# line about a failing status before the figure).
peak_kb() { /usr/bin/time -f %M -o "$work/peak" "$@" > /dev/null 2>&1 || true; tail -n 1 "$work/peak"; }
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
echo "== --check's peak memory on 50 MB, clean and with every line broken (target: the protocol + 64 MB,"
echo "   whatever the number of findings, which are printed as they are found)"
# As many of the realistic lines as make 50 MB; broken, each line's marker
# has an en dash (0x96) for its " - ", so that every line is an error with
# its notes. (A "[" for the "(" would not do: the marker is read without it.)
lines50=$(( 50 * 1024 * 1024 * 200000 / $(stat -c %s "$work/p200k.txt") ))
"$make_protocol" "$lines50" "$work/p50m.txt" "$work/tasks.txt"
LC_ALL=C sed 's/\xe5 - /\xe5 \x96 /' "$work/p50m.txt" > "$work/p50m-broken.txt"
for file in p50m p50m-broken; do
  size=$(( $(stat -c %s "$work/$file.txt") / 1024 ))
  findings=$("$batch" --check --type team --tasks "$work/tasks.txt" --protocol "$work/$file.txt" | wc -l || true)
  if [ "$file" = p50m-broken ] && [ "$findings" -eq 0 ]; then
    echo "bench: the broken protocol reads clean" >&2
    exit 1
  fi
  peak=$(peak_kb "$batch" --check --type team --tasks "$work/tasks.txt" --protocol "$work/$file.txt")
  limit=$(( size + 65536 ))
  echo "target on $file ($findings lines of findings): protocol ${size} KB, peak ${peak} KB, limit ${limit} KB: $(ratio "$peak" "$limit") of the limit, $(verdict "$peak <= $limit")"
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
echo "== window Generate on 50 MB of lines that cannot be read, to its message (target: under"
echo "   2 s, with a busy cursor); $rounds rounds"
# The broken 50 MB of --check's row above.
refused="" busy=yes
for _ in $(seq "$rounds"); do
  if ! "$build/bench/window_bench" --refused "$work/p50m-broken.txt" "$work/tasks.txt" > "$work/refused" 2> /dev/null; then
    busy=no
  fi
  t=$(awk '/^generate_seconds/ {print $2}' "$work/refused"); if [ -z "$refused" ] || smaller "$t" "$refused"; then refused=$t; fi
done
grep -E '^(listed|more)_findings' "$work/refused"
echo "Generate on $(( $(stat -c %s "$work/p50m-broken.txt") / 1048576 )) MB ${refused} s, busy cursor: $busy"
echo "target Generate < 2 s with a busy cursor: $(verdict "$refused < 2 && \"$busy\" == \"yes\"")"
echo "== table window over 100,000 phantoms (100 tasks), offscreen: opened from the menu,"
echo "   scrolled, and read again after a key typed into the memo; the longest turn of the"
echo "   event loop in each round; the verdict takes the best of $rounds rounds, as every row"
echo "   here does, and the worst round is shown beside it (target: no frame over 100 ms)"
[ -s "$work/phantoms100k.txt" ] || batch_on "$work/tasks.txt" "$work/p100k.txt" > "$work/phantoms100k.txt"
table_frame="" table_worst=""
for _ in $(seq "$rounds"); do
  "$build/bench/table_window_bench" "$work/phantoms100k.txt" "$work/tasks.txt" > "$work/table" 2> /dev/null
  t=$(awk '/^longest_frame_seconds/ {print $2}' "$work/table")
  if [ -z "$table_frame" ] || smaller "$t" "$table_frame"; then table_frame=$t; table_best=$(cat "$work/table"); fi
  if [ -z "$table_worst" ] || smaller "$table_worst" "$t"; then table_worst=$t; fi
done
echo "$table_best" | grep -E '^(rows|columns|open_|scroll_|frames|keystroke_|refresh_)'
echo "target longest frame <= 0.1 s: ${table_frame} s (worst round ${table_worst} s), $(verdict "$table_frame <= 0.1")"

echo
echo "== generation logic"
"$build/bench/generation_bench" --benchmark_min_time=1 | tee "$work/logic"
# Generate's whole road beside the bare generation, on the same protocol.
awk '$1 == "BM_GeneratePhantoms/100000" {g = $4} $1 == "BM_RunGeneration/100000" {r = $4}
     END {if (g > 0) printf "information: RunGeneration on 100,000 lines takes %.2f x GeneratePhantoms (processor time)\n", r / g}' "$work/logic"

echo
echo "== standings of 1,000,000 phantom lines by 1,000 participants beside the generation of"
echo "   those lines (processor time, fastest of $rounds repetitions in one process, interleaved)"
"$build/bench/standings_bench" --benchmark_min_time=0.5 --benchmark_repetitions="$rounds" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_filter='BM_(Generation|Standings|StandingsModel)/lines:1000000/' > "$work/standings"
# The fastest repetition of each, aggregates left out.
fastest() { awk -v name="$1" '$1 == name && (best == "" || $4 < best) {best = $4} END {print best}' "$2"; }
realistic=lines:1000000/participants:1000 everyone=lines:1000000/participants:0
generation=$(fastest "BM_Generation/$realistic" "$work/standings")
checked=$(fastest "BM_Standings/$realistic" "$work/standings")
model=$(fastest "BM_StandingsModel/$realistic" "$work/standings")
generation_all=$(fastest "BM_Generation/$everyone" "$work/standings")
checked_all=$(fastest "BM_Standings/$everyone" "$work/standings")
model_all=$(fastest "BM_StandingsModel/$everyone" "$work/standings")
echo "generation ${generation} ms, standings with the table's findings ${checked} ms"
echo "target standings (read back, ranked and checked) <= 1.5 x generation: $(ratio "$checked" "$generation") x, $(verdict "$checked <= 1.5 * $generation")"
echo "information (no target): read back and ranked alone ${model} ms ($(ratio "$model" "$generation") x); a participant for every line, checked ${checked_all} ms ($(ratio "$checked_all" "$generation_all") x its generation's ${generation_all} ms), ranked alone ${model_all} ms ($(ratio "$model_all" "$generation_all") x)"

echo
echo "== the same as whole processes, each on fresh memory: the standings of the phantom file"
echo "   (bench/standings_run) and the Gym ghosts and event feed from it, beside the generation"
echo "   of that file (batch_floor); $rounds rounds"
"$make_protocol" 1000000 "$work/p1m-1k.txt" "$work/tasks.txt" 100 1000
floor_on "$work/tasks.txt" "$work/p1m-1k.txt" > "$work/phantoms1m-1k.txt"
run_on() { "$build/bench/standings_run" "$@" "$work/tasks.txt" "$work/phantoms1m-1k.txt"; }
floor_best="" run_best="" gym_best="" feed_best=""
for _ in $(seq "$rounds"); do
  t=$(seconds floor_on "$work/tasks.txt" "$work/p1m-1k.txt"); if [ -z "$floor_best" ] || smaller "$t" "$floor_best"; then floor_best=$t; fi
  t=$(seconds run_on); if [ -z "$run_best" ] || smaller "$t" "$run_best"; then run_best=$t; fi
  t=$(seconds run_on --gym); if [ -z "$gym_best" ] || smaller "$t" "$gym_best"; then gym_best=$t; fi
  t=$(seconds run_on --feed); if [ -z "$feed_best" ] || smaller "$t" "$feed_best"; then feed_best=$t; fi
done
echo "information (no target): generation ${floor_best} s; standings, checked ${run_best} s ($(ratio "$run_best" "$floor_best") x), Gym ghosts ${gym_best} s ($(ratio "$gym_best" "$floor_best") x), event feed ${feed_best} s ($(ratio "$feed_best" "$floor_best") x)"

echo
echo "== batch command's standings of 1,000,000 phantom lines (--phantoms FILE --standings out.json)"
echo "   beside its generation of the same protocol (--output), whole processes; $rounds rounds"
# A contest's size, as the standings rows above: their protocol of 1,000
# participants and its phantom file.
mkdir -p "$work/generated"
generate_on() { "$batch" --type team --tasks "$work/tasks.txt" --protocol "$1" --output "$work/generated/phantoms.txt"; }
standings_on() { "$batch" --type team --phantoms "$1" --standings "$work/standings.json"; }
generated="" ranked=""
for _ in $(seq "$rounds"); do
  t=$(seconds generate_on "$work/p1m-1k.txt"); if [ -z "$generated" ] || smaller "$t" "$generated"; then generated=$t; fi
  t=$(seconds standings_on "$work/phantoms1m-1k.txt"); if [ -z "$ranked" ] || smaller "$t" "$ranked"; then ranked=$t; fi
done
echo "generation ${generated} s, standings ${ranked} s ($(( $(stat -c %s "$work/standings.json") / 1024 )) KB of srk JSON, $("$batch" --type team --phantoms "$work/phantoms1m-1k.txt" --check | grep -c ': warning: ') warnings)"
# No target here: the standings' target is met in one process above; as a
# whole process the table's fresh memory costs page faults that the
# generation's buffer, in huge pages, mostly spares (docs/performance.md).
echo "information (no target): standings $(ratio "$ranked" "$generated") x generation, whole processes"

echo
echo "== Windows-1251 boundary on 10 MB"
"$build/bench/cp1251_bench" --benchmark_min_time=1

echo
echo "== exchange formats of 1,000,000 submissions by 1,000 participants (100 tasks) beside the"
echo "   generation of their phantoms from the protocol (processor time, fastest of $rounds"
echo "   repetitions in one process, interleaved)"
"$build/bench/formats_bench" --benchmark_min_time=0.5 --benchmark_repetitions="$rounds" \
  --benchmark_enable_random_interleaving=true > "$work/formats"
generation=$(fastest "BM_Generation/$realistic" "$work/formats")
generation_all=$(fastest "BM_Generation/$everyone" "$work/formats")
echo "generation ${generation} ms"
for format in GymGhosts EventFeed; do
  writer=$(fastest "BM_$format/$realistic" "$work/formats")
  road=$(fastest "BM_${format}FromPhantoms/$realistic" "$work/formats")
  road_all=$(fastest "BM_${format}FromPhantoms/$everyone" "$work/formats")
  if [ -z "$writer" ] || [ -z "$road" ]; then
    echo "no figures for $format" >&2
    exit 1
  fi
  echo "target $format from the phantom text (read, ranked, written) <= 1.5 x generation: ${road} ms, $(ratio "$road" "$generation") x, $(verdict "$road <= 1.5 * $generation")"
  echo "target $format from the standings model (the writer alone) <= 1.5 x generation: ${writer} ms, $(ratio "$writer" "$generation") x, $(verdict "$writer <= 1.5 * $generation")"
  echo "information (no target): $format from the phantom text of a participant for every submission ${road_all} ms, $(ratio "$road_all" "$generation_all") x its generation"
done
