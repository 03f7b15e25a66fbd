#!/usr/bin/env bash
# Checks that the README's example of the batch command quotes the files in
# examples/expected/team/ exactly: the lines its "$ cat /tmp/FILE" prints, each
# followed by CR LF, are FILE's bytes; and that its command is the one those
# files come from (a team competition, the sample files, the default start
# time and phantoms' name).
#   readme_example.sh [PROJECT_ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
readme="$root/README.md"
expected="$root/examples/expected/team"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The example block: its indented lines from the batch command's "$ " line on.
awk '/^    \$ .*wraithen-batch / { on = 1 } on && !/^    / { exit } on { print substr($0, 5) }' \
  "$readme" > "$work/example"
[ -s "$work/example" ] || { echo "FAIL: README.md shows no example of wraithen-batch"; exit 1; }

command=$(awk '/^\$ cat / { exit } { print }' "$work/example")
for word in "--type team" "--tasks examples/tasks.txt" "--protocol examples/protocol.txt" \
            "--output /tmp/phantoms.txt"; do
  grep -qF -- "$word" <<< "$command" || fail "the README's example command lacks \"$word\""
done
for word in --start --name --encoding; do
  if grep -qF -- "$word" <<< "$command"; then
    fail "the README's example command sets $word; the expected files are for its default"
  fi
done

for file in phantoms.txt fantoms.cfg; do
  # What the README shows "$ cat /tmp/FILE" printing, up to the next "$ ".
  awk -v want="\$ cat /tmp/$file" '
    $0 == want { on = 1; found = 1; next }
    on && /^\$ / { on = 0 }
    on { printf "%s\r\n", $0 }
    END { exit !found }' "$work/example" > "$work/$file" ||
    { fail "the README's example does not show $file"; continue; }
  cmp -s "$work/$file" "$expected/$file" ||
    fail "the README's $file is not examples/expected/team/$file"
done
[ "$failures" -eq 0 ] || exit 1
echo "the README quotes the example's expected files exactly"
