#!/bin/bash
# Stands in for wineserver in wine_run_test.sh: logs its calls and keeps "up"
# as the file $FAKE_WINE_DIR/server.
set -u
dir=$FAKE_WINE_DIR
echo "server $*" >>"$dir/log"
case $1 in
-p) [[ -f $dir/server ]] && exit 2; touch "$dir/server" ;;
-k) [[ -f $dir/server ]] || exit 1; rm "$dir/server" ;;
-w) ;;
esac
