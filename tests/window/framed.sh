#!/usr/bin/env bash
# Runs the window's framed tests on a virtual X server with a 1366 x 768 and a
# 1920 x 1080 screen at scale factors from 100 % to 200 %, first without a
# window manager and then under openbox.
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
managers=()
finish() {
  local manager
  for manager in "${managers[@]}"; do kill "$manager" 2> /dev/null && wait "$manager" 2> /dev/null; done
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

# One server with an X screen per screen size; each run of the program picks
# its screen through DISPLAY and its scale factor through QT_SCALE_FACTOR.
screens=(1366x768 1920x1080)
scales=(1 1.25 1.5 2)
screen_args=()
for i in "${!screens[@]}"; do screen_args+=(-screen "$i" "${screens[i]}x24"); done
# The server picks a free display and writes its number.
Xvfb -displayfd 3 "${screen_args[@]}" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
server=$!
await test -s "$work/display" || {
  cat "$work/xvfb.log" >&2
  echo "Xvfb did not start" >&2
  exit 1
}
display=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
# Under LeakSanitizer, leave the system libraries' own leaks out.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/framed.supp"
export LSAN_OPTIONS

# Every test on the first screen at 100 %; elsewhere the window's placement,
# its captions and the message box with the widest text, which are what the
# screen and scale change.
failed=()
run_everywhere() {
  local manager=$1 i scale
  for i in "${!screens[@]}"; do
    for scale in "${scales[@]}"; do
      local only=(placesTheWindowWithinTheUsableArea showsEveryCaptionWhole
        drawsNothingBesideEachCaption "laysOutEveryMessageWithinTheScreen:long file name")
      [ "$i" -eq 0 ] && [ "$scale" = 1 ] && only=()
      echo "== ${screens[i]} at scale $scale, window manager: $manager"
      DISPLAY="$display.$i" QT_SCALE_FACTOR=$scale WRAITHEN_WINDOW_MANAGER=$manager \
        "$program" "${only[@]}" || failed+=("${screens[i]} at $scale with $manager")
    done
  done
}

run_everywhere none

# Openbox on each screen, keeping 40 pixels at the bottom free as a task bar
# would, so that the usable area is smaller than the screen.
cat > "$work/openbox.xml" << 'END'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
</openbox_config>
END
for i in "${!screens[@]}"; do
  DISPLAY="$display.$i" openbox --sm-disable --config-file "$work/openbox.xml" \
    > "$work/openbox-$i.log" 2>&1 &
  managers+=($!)
  # shellcheck disable=SC2016 # expanded by the inner shell
  await env DISPLAY="$display.$i" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || {
    cat "$work/openbox-$i.log" "$work/xvfb.log" >&2
    echo "openbox did not start on screen $i" >&2
    exit 1
  }
done
run_everywhere openbox

if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
