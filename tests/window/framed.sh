#!/usr/bin/env bash
# The window's framed tests on one virtual X server with a 1366 x 768 and a
# 1920 x 1080 screen at scale factors from 100 % to 200 %, first without a
# window manager and then under openbox. ctest runs each step as a test
# (tests/CMakeLists.txt): the server and openbox are started and stopped by
# fixtures, and each screen and scale is a run of the program.
#   framed.sh STATE_DIR start-server | stop-server | start-manager | stop-manager
#   framed.sh STATE_DIR run FRAMED_TEST_PROGRAM SCREEN SCALE MANAGER
# SCREEN is the X screen's number, MANAGER none or openbox. Exits with 77
# (skipped) when Xvfb is not installed.
set -euo pipefail
state=$1
step=$2
shift 2

if ! command -v Xvfb > /dev/null; then
  echo "skipped: Xvfb is not installed (Debian package xvfb); the framed window tests need it"
  exit 77
fi
for tool in openbox xprop xwininfo; do
  command -v "$tool" > /dev/null || {
    echo "$tool is not installed (scripts/deps.sh installs it)" >&2
    exit 1
  }
done

# One X screen per screen size; each run of the program picks its screen
# through DISPLAY and its scale factor through QT_SCALE_FACTOR.
screens=(1366x768 1920x1080)

# Waits up to 30 seconds for a command to succeed.
await() {
  local tries=0
  until "$@" > /dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || return 1
    sleep 0.1
  done
}

# Ends the process whose id is in the file, and forgets it.
stop() {
  local pid
  [ -f "$1" ] || return 0
  pid=$(cat "$1")
  kill "$pid" 2> /dev/null || true
  await sh -c "! kill -0 $pid" || echo "process $pid did not end" >&2
  rm -f "$1"
}

# What the fixtures started runs on after them with no file of ctest's open,
# lest ctest wait for it.
start_server() {
  [ ! -f "$state/server.pid" ] || stop "$state/server.pid"
  rm -rf "$state"
  mkdir -p "$state"
  chmod 700 "$state"
  local i screen_args=()
  for i in "${!screens[@]}"; do screen_args+=(-screen "$i" "${screens[i]}x24"); done
  # The server picks a free display and writes its number.
  Xvfb -displayfd 3 "${screen_args[@]}" -nolisten tcp 3> "$state/display" \
    < /dev/null > "$state/xvfb.log" 2>&1 &
  echo $! > "$state/server.pid"
  await test -s "$state/display" || {
    cat "$state/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    exit 1
  }
  echo "Xvfb on :$(head -n1 "$state/display")"
}

display() { echo ":$(head -n1 "$state/display")"; }

# Openbox on each screen, keeping 40 pixels at the bottom free as a task bar
# would, so that the usable area is smaller than the screen.
start_manager() {
  cat > "$state/openbox.xml" << 'END'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
</openbox_config>
END
  local i
  for i in "${!screens[@]}"; do
    DISPLAY="$(display).$i" openbox --sm-disable --config-file "$state/openbox.xml" \
      < /dev/null > "$state/openbox-$i.log" 2>&1 &
    echo $! > "$state/openbox-$i.pid"
    # shellcheck disable=SC2016 # expanded by the inner shell
    await env DISPLAY="$(display).$i" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || {
      cat "$state/openbox-$i.log" "$state/xvfb.log" >&2
      echo "openbox did not start on screen $i" >&2
      exit 1
    }
  done
}

stop_manager() {
  local i
  for i in "${!screens[@]}"; do stop "$state/openbox-$i.pid"; done
}

# Every test on the first screen at 100 %; elsewhere the window's placement,
# its captions and the message box with the widest text, which are what the
# screen and scale change.
run() {
  local program=$1 screen=$2 scale=$3 manager=$4
  [ -s "$state/display" ] || {
    echo "no X server: the framed_start_server fixture did not run" >&2
    exit 1
  }
  local only=(placesTheWindowWithinTheUsableArea showsEveryCaptionWhole
    drawsNothingBesideEachCaption "laysOutEveryMessageWithinTheScreen:long file name")
  [ "$screen" -eq 0 ] && [ "$scale" = 1 ] && only=()
  echo "== ${screens[screen]} at scale $scale, window manager: $manager"
  # Under LeakSanitizer, leave the system libraries' own leaks out.
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/framed.supp" \
    QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$state" DISPLAY="$(display).$screen" \
    QT_SCALE_FACTOR=$scale WRAITHEN_WINDOW_MANAGER=$manager "$program" "${only[@]}"
}

case $step in
  start-server) start_server ;;
  stop-server) stop "$state/server.pid" ;;
  start-manager) start_manager ;;
  stop-manager) stop_manager ;;
  run) run "$@" ;;
  *)
    echo "framed.sh: no such step: $step" >&2
    exit 2
    ;;
esac
