#!/usr/bin/env bash
# Checks that the operators' guide and the read-me of the Windows archive
# quote, word for word, every text that the program shows or looks for: the
# phrases of the logic (generation/phrases.h, Windows-1251 escapes), and the
# Russian texts of the window (window/Unit1.cpp) and of the file writing
# (io/phantom_files.cpp). The access-key "&" is not shown in the window, and
# "%1" stands for what the program fills in, so the pieces between such places
# are looked for one by one.
#   guide_messages.sh [PROJECT_ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
documents=("$root/docs/guide.ru.md" "$root/packaging/windows/README.ru.txt")
for document in "${documents[@]}"; do
  [ -f "$document" ] || { echo "FAIL: no $document"; exit 1; }
done

texts=()

# The logic's phrases: each constant's string literals, joined and decoded.
while IFS= read -r escaped; do
  texts+=("$(printf '%b' "$escaped" | iconv -f CP1251 -t UTF-8)")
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
phrases=${#texts[@]}

# The Russian literals of the window and of the file writing (UTF-8 Cyrillic
# starts with the byte D0 or D1).
while IFS= read -r literal; do
  literal=${literal#*\"}
  literal=${literal%\"*}
  texts+=("${literal//&/}")
done < <(LC_ALL=C grep -ohE '(u"[^"]*"_qs|QStringLiteral\("[^"]*"\))' \
           "$root/window/Unit1.cpp" "$root/io/phantom_files.cpp" | LC_ALL=C grep $'[\xd0\xd1]')

if [ "$phrases" -eq 0 ] || [ "${#texts[@]}" -eq "$phrases" ]; then
  echo "FAIL: found no texts to look for (has the source's form changed?)"
  exit 1
fi

missing=0
declare -A seen=()
for text in "${texts[@]}"; do
  [ -z "${seen[$text]:-}" ] || continue
  seen[$text]=1
  # The pieces between %1-style places; a piece without a letter says nothing.
  while IFS= read -r piece; do
    LC_ALL=C grep -q $'[\xd0\xd1]' <<< "$piece" || [[ "$piece" =~ [A-Za-z] ]] || continue
    for document in "${documents[@]}"; do
      if ! grep -qF -- "$piece" "$document"; then
        echo "FAIL: ${document#"$root"/} does not quote \"$piece\" (from \"$text\")"
        missing=$((missing + 1))
      fi
    done
  done <<< "${text//%[0-9]/$'\n'}"
done
[ "$missing" -eq 0 ] || exit 1
echo "both documents quote all ${#seen[@]} texts"
