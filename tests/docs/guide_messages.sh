#!/usr/bin/env bash
# Checks that the operators' guide quotes, word for word, every text that the
# program shows or looks for, from the one home each layer keeps them in:
# - in the guide and in the read-me of the Windows archive: the phrases of the
#   logic (generation/phrases.h, Windows-1251 escapes), and the Russian texts
#   of the window's messages (window/Unit1.cpp) and of the file writing
#   (io/phantom_files.cpp);
# - in the guide: what a run says of how it read the protocol
#   (generation/explanations.cpp), the window's findings
#   (window/findings_texts.h) and what the menu «Результаты» says
#   (window/results_texts.h).
# The access-key "&" is not shown in the window, and "%1" stands for what the
# program fills in, so the pieces between such places are looked for one by
# one.
#   guide_messages.sh [PROJECT_ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
guide=$root/docs/guide.ru.md
readme=$root/packaging/windows/README.ru.txt
for document in "$guide" "$readme"; do
  [ -f "$document" ] || { echo "FAIL: no $document"; exit 1; }
done

# The string literals of `file` that hold Cyrillic (UTF-8 starts it with the
# byte D0 or D1), adjacent literals joined into one text, one text a line.
literals() {
  perl -0777 -ne '
    while (/((?:(?:u8|u)?"(?:[^"\\\n]|\\.)*"\s*)+)/g) {
      my ($joined, $text) = ($1, "");
      $text .= $1 while $joined =~ /"((?:[^"\\\n]|\\.)*)"/g;
      print "$text\n" if $text =~ /[\xd0\xd1]/;
    }' "$@"
}

messages=()
# The logic's phrases: each constant's string literals, joined and decoded.
while IFS= read -r escaped; do
  messages+=("$(printf '%b' "$escaped" | iconv -f CP1251 -t UTF-8)")
done < <(awk '
  /inline constexpr std::string_view [A-Za-z]+ =/ { collecting = 1; text = ""; next }
  collecting {
    line = $0
    while (match(line, /"[^"]*"/)) {
      text = text substr(line, RSTART + 1, RLENGTH - 2)
      line = substr(line, RSTART + RLENGTH)
    }
    if ($0 ~ /;[[:space:]]*$/) { print text; collecting = 0 }
  }' "$root/generation/phrases.h")
phrases=${#messages[@]}
while IFS= read -r text; do messages+=("${text//&/}"); done < <(
  literals "$root/window/Unit1.cpp" "$root/io/phantom_files.cpp")

explanations=()
while IFS= read -r text; do explanations+=("${text//&/}"); done < <(
  literals "$root/generation/explanations.cpp" "$root/window/findings_texts.h" \
    "$root/window/results_texts.h")

if [ "$phrases" -eq 0 ] || [ "${#messages[@]}" -eq "$phrases" ] || [ "${#explanations[@]}" -eq 0 ]; then
  echo "FAIL: found no texts to look for (has the source's form changed?)"
  exit 1
fi

# The documents with their line breaks and indents as single blanks, so that a
# quote may run over lines.
declare -A flat=()
for document in "$guide" "$readme"; do
  flat[$document]=$(tr -s ' \n\r' '   ' < "$document")
done

missing=0
declare -A seen=()
# check TEXT DOCUMENT...: each piece of TEXT between %1-style places is quoted
# in every DOCUMENT; a piece without a letter says nothing.
check() {
  local text=$1 piece document
  shift
  [ -z "${seen[$text]:-}" ] || return 0
  seen[$text]=1
  while IFS= read -r piece; do
    LC_ALL=C grep -q $'[\xd0\xd1]' <<< "$piece" || [[ "$piece" =~ [A-Za-z] ]] || continue
    for document in "$@"; do
      if [[ ${flat[$document]} != *"$piece"* ]]; then
        echo "FAIL: ${document#"$root"/} does not quote \"$piece\" (from \"$text\")"
        missing=$((missing + 1))
      fi
    done
  done <<< "${text//%[0-9]/$'\n'}"
}
for text in "${messages[@]}"; do check "$text" "$guide" "$readme"; done
for text in "${explanations[@]}"; do check "$text" "$guide"; done
[ "$missing" -eq 0 ] || exit 1
echo "the documents quote all ${#seen[@]} texts"
