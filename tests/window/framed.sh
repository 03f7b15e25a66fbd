#!/usr/bin/env bash
# Runs the window's framed tests on a virtual X server, first without a window
# manager and then under openbox.
#   framed.sh FRAMED_TEST_PROGRAM
# Exits with 77 (skipped) when Xvfb is not installed.
set -euo pipefail
program=$1

if ! command -v Xvfb > /dev/null; then
  echo "SKIPPED: Xvfb is not installed (Debian package xvfb); the framed window tests need it"
  exit 77
fi
for tool in openbox xprop xwininfo; do
  command -v "$tool" > /dev/null || {
    echo "$tool is not installed (scripts/deps.sh installs it)" >&2
    exit 1
  }
done

work=$(mktemp -d)
server=
manager=
finish() {
  [ -n "$manager" ] && kill "$manager" 2> /dev/null && wait "$manager" 2> /dev/null
  [ -n "$server" ] && kill "$server" 2> /dev/null && wait "$server" 2> /dev/null
  rm -rf "$work"
}
trap finish EXIT

# Waits up to 30 seconds for a command to succeed.
await() {
  local tries=0
  until "$@" > /dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || return 1
    sleep 0.1
  done
}

# The server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
server=$!
await test -s "$work/display" || {
  cat "$work/xvfb.log" >&2
  echo "Xvfb did not start" >&2
  exit 1
}
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
# Under LeakSanitizer, leave the system libraries' own leaks out.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/framed.supp"
export LSAN_OPTIONS

echo "== without a window manager"
WRAITHEN_WINDOW_MANAGER=none "$program"

echo "== under openbox"
openbox --sm-disable > "$work/openbox.log" 2>&1 &
manager=$!
await sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || {
  cat "$work/openbox.log" >&2
  echo "openbox did not start" >&2
  exit 1
}
WRAITHEN_WINDOW_MANAGER=openbox "$program"
