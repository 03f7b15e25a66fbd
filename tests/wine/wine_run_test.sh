#!/usr/bin/env bash
# The wine wrapper (tests/wine_run.sh.in), configured with fake_wine.sh and
# fake_wineserver.sh in place of wine: when a program is started once more,
# that every program finds a wine server up, and that a session keeps one.
#   wine_run_test.sh CONFIGURED_WRAPPER
set -uo pipefail
wrapper=$1
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export FAKE_WINE_DIR=$scratch
export WINEPREFIX=$scratch/prefix
unset WINEDEBUG WRAITHEN_WINE_SESSION WRAITHEN_WINE_DISPLAY

# Clears the fake's state: a made prefix, no server, the outcomes given, no
# input.
fresh() {
  rm -rf "${scratch:?}"/*
  mkdir -p "$WINEPREFIX"
  touch "$WINEPREFIX/system.reg"
  printf '%s\n' "$@" | sed '/^$/d' >"$scratch/plan"
  : >"$scratch/log"
  : >"$scratch/input"
  : >"$scratch/out"
  : >"$scratch/err"
}

# Runs the wrapper with these arguments and standard input; keeps the status,
# standard output and error.
wrap() {
  status=0
  "$wrapper" "$@" <"$scratch/input" >"$scratch/out" 2>"$scratch/err" || status=$?
}

# verdict WHAT: after the condition of a case, by its status.
verdict() {
  local passed=$? what=$1
  if ((passed == 0)); then
    echo "ok: $what"
    return
  fi
  echo "FAIL: $what"
  echo "  status $status; output:"
  sed 's/^/    /' "$scratch/out"
  echo "  errors:"
  sed 's/^/    /' "$scratch/err"
  echo "  log:"
  sed 's/^/    /' "$scratch/log"
  failures=$((failures + 1))
}
starts() { grep -c '^start ' "$scratch/log"; }
started_programs() { sed -n 's/^start \([^ ]*\).*/\1/p' "$scratch/log" | paste -sd' '; }
server_calls() { sed -n 's/^server //p' "$scratch/log" | paste -sd' '; }
output_is() { [[ $(cat "$scratch/out") == "$1" ]]; }

# name | outcomes of the starts | status | starts | output
retries=(
  "a start-up failure of wine's is retried once|start_failure ok|0|2|ran: <prog.exe> <a b>"
  "two in a row fail, the second run's status|start_failure start_failure|1|2|"
  "the program's own failure is never retried|own_failure|1|1|"
  "a run that succeeds is run once|ok|0|1|ran: <prog.exe> <a b>"
)
for row in "${retries[@]}"; do
  IFS='|' read -r name plan want_status want_starts want_output <<<"$row"
  # shellcheck disable=SC2086 # one outcome per word
  fresh $plan
  wrap prog.exe "a b"
  [ "$status" = "$want_status" ] && [ "$(starts)" = "$want_starts" ] && output_is "$want_output"
  verdict "$name"
done
fresh own_failure
wrap prog.exe
grep -qx "the program's own error" "$scratch/err"
verdict "the program's own error reaches the caller"
fresh start_failure
wrap prog.exe
grep -q "starting it once more" "$scratch/err"
verdict "the retry is said on standard error"

fresh start_failure echo_input
printf 'protocol\r\nlines\r\n' >"$scratch/input"
wrap prog.exe --protocol -
cmp -s "$scratch/input" "$scratch/out"
verdict "standard input reaches the program started once more"

fresh
wrap prog.exe "Фантомы" 'C:\res\ph.txt' '' "two  spaces"
output_is 'ran: <prog.exe> <Фантомы> <C:\res\ph.txt> <> <two  spaces>'
verdict "arguments pass unchanged"

fresh crlf
wrap tests.exe --gtest_list_tests
output_is $'Suite.\n  Case'
verdict "GoogleTest's listing loses its CRs"

fresh ok ok
wrap a.exe
wrap b.exe
[ "$status" = 0 ] && [ "$(server_calls)" = "-p -k -w -p -k -w" ] && [ "$(starts)" = 2 ]
verdict "outside a session every program has a server of its own, ended after it"

fresh
touch "$scratch/server"
wrap a.exe
[ "$status" = 0 ] && [ -f "$scratch/server" ] && [ "$(server_calls)" = "-p" ]
verdict "a server up already is used and left up"

# Before its command, a session starts what stays up with the server.
fresh
# shellcheck disable=SC2016 # expanded by the inner shell
DISPLAY=:77 wrap --session bash -c '"$0" a.exe && "$0" b.exe && test -f "$FAKE_WINE_DIR/server"' \
  "$wrapper"
[ "$status" = 0 ] && [ "$(server_calls)" = "-k -w -p -k -w" ] &&
  [ "$(started_programs)" = "cmd rundll32 a.exe b.exe" ] && [ ! -f "$scratch/server" ]
verdict "a session keeps one server up for all its programs and ends it"
fresh
DISPLAY=:77 wrap --session false
[ "$status" = 1 ] && [ ! -f "$scratch/server" ]
verdict "a session gives its command's status and still ends the server"
fresh
rm "$WINEPREFIX/system.reg"
DISPLAY=:77 wrap --session true
[ "$(started_programs)" = "wineboot cmd rundll32" ]
verdict "a session makes a new prefix first"

fresh ok ok
wrap a.exe
WINEDEBUG=+seh wrap --bare b.exe
grep -qx "start a.exe | debug=-all,err+virtual path=/build/dlls display=none" "$scratch/log" &&
  grep -qx "start b.exe | debug=+seh,err+virtual path=none display=none" "$scratch/log"
verdict "wine's err channel for virtual is on; --bare drops the build's DLL folders"

fresh long
"$wrapper" long.exe </dev/null >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q '^start long.exe' "$scratch/log" && break
  sleep 0.1
done
sleep 0.2
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
grep -qx terminated "$scratch/log" && [ ! -f "$scratch/server" ]
verdict "TERM ends the program, and its server"

if ((failures)); then
  echo "$failures checks of the wine wrapper failed"
  exit 1
fi
echo "all checks of the wine wrapper passed"
