#!/bin/bash
# Stands in for wine64 in wine_run_test.sh. Each start is logged and takes the
# next outcome from $FAKE_WINE_DIR/plan (ok once none is left); like wine, it
# cannot run a program while no wine server is up.
set -u
dir=$FAKE_WINE_DIR
echo "start $* | debug=$WINEDEBUG path=${WINEPATH-none} display=${DISPLAY:-none}" >>"$dir/log"
if [[ ! -f $dir/server ]]; then
  echo "wine client error:0: recvmsg: Connection reset by peer" >&2
  exit 1
fi
outcome=ok
if [[ -s $dir/plan ]]; then
  outcome=$(head -n1 "$dir/plan")
  sed -i 1d "$dir/plan"
fi
case $outcome in
ok) printf 'ran:'; printf ' <%s>' "$@"; echo ;;
echo_input) cat ;;
crlf) printf 'Suite.\r\n  Case\r\n' ;;
start_failure)
  echo "0024:err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018" >&2
  exit 1
  ;;
own_failure)
  echo "the program's own error" >&2
  exit 1
  ;;
long)
  trap 'echo terminated >>"$dir/log"; exit 143' TERM
  sleep 60 &
  wait
  ;;
esac
