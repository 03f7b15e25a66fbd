#!/usr/bin/env bash
# Checks that the README's example of the batch command quotes the files in
# examples/expected/team/ exactly: the lines its "$ cat /tmp/FILE" prints, each
# followed by CR LF, are FILE's bytes; and that its command is the one those
# files come from (a team competition, the sample files, the default start
# time and phantoms' name). One check a run, as ctest runs them
# (tests/CMakeLists.txt):
#   readme_example.sh PROJECT_ROOT command | phantoms.txt | fantoms.cfg
set -euo pipefail
root=$1
check=$2
readme="$root/README.md"
expected="$root/examples/expected/team"

# The example block: its indented lines from the batch command's "$ " line on.
example=$(awk '/^    \$ .*wraithen-batch / { on = 1 } on && !/^    / { exit } on { print substr($0, 5) }' \
  "$readme")
[ -n "$example" ] || { echo "FAIL: README.md shows no example of wraithen-batch"; exit 1; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

case $check in
  command)
    command=$(awk '/^\$ cat / { exit } { print }' <<< "$example")
    for word in "--type team" "--tasks examples/tasks.txt" "--protocol examples/protocol.txt" \
      "--output /tmp/phantoms.txt"; do
      grep -qF -- "$word" <<< "$command" || fail "the README's example command lacks \"$word\""
    done
    for word in --start --name --encoding; do
      if grep -qF -- "$word" <<< "$command"; then
        fail "the README's example command sets $word; the expected files are for its default"
      fi
    done
    ;;
  phantoms.txt | fantoms.cfg)
    # What the README shows "$ cat /tmp/FILE" printing, up to the next "$ ".
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    awk -v want="\$ cat /tmp/$check" '
      $0 == want { on = 1; found = 1; next }
      on && /^\$ / { on = 0 }
      on { printf "%s\r\n", $0 }
      END { exit !found }' <<< "$example" > "$work/$check" ||
      { echo "FAIL: the README's example does not show $check"; exit 1; }
    cmp -s "$work/$check" "$expected/$check" ||
      fail "the README's $check is not examples/expected/team/$check"
    ;;
  *)
    echo "readme_example.sh: no such check: $check" >&2
    exit 2
    ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "the README's example: $check as expected"
