#!/usr/bin/env bash
# Runs the batch command for help2man with the arguments help2man gives
# (--help, --version). help2man takes only the first line of a usage as the
# synopsis, so the usage's wrapped lines are joined into it here; the rest of
# the text is the command's own.
#   batch-help.sh PROGRAM ARGUMENTS...
set -euo pipefail
program=$1
shift
"$program" "$@" | awk '
  joining && /^ +\[/ { sub(/^ +/, " "); usage = usage $0; next }
  joining { print usage; joining = 0 }
  /^Usage:/ { usage = $0; joining = 1; next }
  { print }
  END { if (joining) print usage }'
