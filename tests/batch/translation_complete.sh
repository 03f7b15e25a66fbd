#!/usr/bin/env bash
# The batch command's Russian translation holds every text of its source,
# each translated and none left over: lupdate, run on the sources into a copy
# of the .ts, finds nothing new, unfinished or gone.
#   usage: translation_complete.sh LUPDATE PROJECT-ROOT SOURCE...
# (the sources with the command's texts, as batch/CMakeLists.txt lists them)
set -euo pipefail
lupdate=$1
root=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ts=$root/batch/translations/wraithen-batch_ru.ts
cp "$ts" "$work/copy.ts"
"$lupdate" -silent -locations none -I "$root" "$@" -ts "$work/copy.ts"
if ! diff -u "$ts" "$work/copy.ts"; then
  echo "FAIL: lupdate changes $ts (the lines above): a text is new, changed or gone"
  exit 1
fi
if grep -nE 'type="(unfinished|vanished|obsolete)"' "$ts"; then
  echo "FAIL: $ts has texts without a finished translation"
  exit 1
fi
echo "every text of the batch command has its Russian translation"
