#!/usr/bin/env bash
# The batch command's own texts in the system's language (ctest runs this
# under a Russian and under the C locale): the usage, --help, its option
# errors (the exchange formats' refusal among them), read errors, the line on
# a guessed encoding and a failed write to standard output; the logic's and
# the file writing's messages stay Russian.
#   usage: languages.sh WRAITHEN-BATCH EXAMPLES-DIR ru|en
set -uo pipefail
batch=$1
examples=$2
language=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# Runs the command with the words after the expected text ($1) and checks that
# its standard output and error together hold that text.
expect() {
  local text=$1
  shift
  local output
  output=$("$batch" "$@" 2>&1)
  if grep -qF -- "$text" <<< "$output"; then
    echo "ok: $text"
  else
    echo "FAIL: \"$text\" not in the output of $*:"
    echo "$output"
    failures=$((failures + 1))
  fi
}

tasks=$examples/tasks.txt
protocol=$examples/protocol.txt
run=(--type team --tasks "$tasks" --protocol "$protocol")
iconv -f CP1251 -t UTF-8 "$protocol" > "$work/protocol.txt"
printf 'Other\r\n' > "$work/other.txt"
utf8_run=(--type team --tasks "$work/other.txt" --protocol "$work/protocol.txt")

if [ "$language" = ru ]; then
  expect "Использование: wraithen-batch --type team|individual --tasks ФАЙЛ" --help
  expect "  --start        время начала, часы:минуты[:секунды] (по умолчанию 09:00)" --help
  expect "Код выхода: 0 готово" --help
  expect "wraithen-batch: неизвестный параметр --frobnicate" --frobnicate
  expect "Использование: wraithen-batch" --frobnicate
  expect "wraithen-batch: --start должно быть цифрами часы:минуты[:секунды], а не 9.00" \
    "${run[@]}" --start 9.00
  expect "wraithen-batch: не удалось прочитать $work/missing.txt: Файл или каталог не существует" \
    --type team --tasks "$work/missing.txt" --protocol "$protocol"
  expect "$work/protocol.txt прочитан в кодировке UTF-8" "${utf8_run[@]}"
  expect "wraithen-batch: --ghosts с --type individual: эти форматы только для командных соревнований" \
    --type individual --tasks "$tasks" --protocol "$protocol" --output "$work/ph.txt" --ghosts "$work/g.dat"
  expect "  --length       длительность соревнования (по умолчанию — время последней" --help
  closed="не удалось записать строки фантомов в стандартный вывод: [А-Яа-я]+"
else
  expect "Usage: wraithen-batch --type team|individual --tasks FILE" --help
  expect "  --start        start time, hours:minutes[:seconds] (default 09:00)" --help
  expect "Exit status: 0 done" --help
  expect "wraithen-batch: unknown option --frobnicate" --frobnicate
  expect "Usage: wraithen-batch" --frobnicate
  expect "wraithen-batch: --start must be hours:minutes[:seconds] in digits, not 9.00" \
    "${run[@]}" --start 9.00
  expect "wraithen-batch: cannot read $work/missing.txt: No such file or directory" \
    --type team --tasks "$work/missing.txt" --protocol "$protocol"
  expect "$work/protocol.txt was read as UTF-8" "${utf8_run[@]}"
  expect "wraithen-batch: --ghosts with --type individual: these formats take team competitions" \
    --type individual --tasks "$tasks" --protocol "$protocol" --output "$work/ph.txt" --ghosts "$work/g.dat"
  expect "  --length       the contest's length (default: the last submission's time" --help
  closed="cannot write the phantom lines to standard output: [A-Z][a-z]+"
fi
# The logic's messages and the file writing's are Russian in every language.
expect "Ошибка в строке 0 (неизвестная задача)." "${utf8_run[@]}"
expect "Не удалось записать файл $work/missing/ph.txt: " "${run[@]}" --output "$work/missing/ph.txt"

# Standard output closed: the write fails with the system's reason, in the
# same language (no device is written to).
status=0
"$batch" "${run[@]}" > /dev/null 2> "$work/err" >&- || status=$?
if [ "$status" -eq 2 ] && grep -qE "^wraithen-batch: $closed" "$work/err"; then
  echo "ok: $(cat "$work/err")"
else
  echo "FAIL: closed standard output: status $status, $(cat "$work/err")"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "all texts in the expected language"
