#!/usr/bin/env bash
# Writes the phantom files where writing fails on a real file system: a
# read-only folder, a missing folder, a full disk and a phantom file that is a
# folder; and an export (the event feed) on a full disk and in a read-only
# folder, beside phantom files written elsewhere. Each must exit with status
# 2, name the file in its message, and leave an earlier file of the same name
# whole. One case a run, as ctest runs them (tests/CMakeLists.txt):
#   usage: write_failures.sh WRAITHEN-BATCH EXAMPLES-DIR CASE
#   CASE: read-only-folder | missing-folder | full-disk | folder-as-file |
#         export-full-disk | export-read-only-folder
set -uo pipefail
batch=$1
examples=$2
case=$3
work=$(mktemp -d)
mounts=()
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A protocol whose phantom lines take about 300 KB.
for _ in $(seq 3000); do cat "$examples/protocol.txt"; done > "$work/protocol.txt"

# Runs the batch command writing to $2 (with the options after it, its other
# outputs) and checks the failure.
expect_failure() {
  local what=$1 target=$2
  shift 2
  local outputs=("$@")
  [ ${#outputs[@]} -gt 0 ] || outputs=(--output "$target")
  local status=0
  "$batch" --type team --tasks "$examples/tasks.txt" --protocol "$work/protocol.txt" \
    "${outputs[@]}" > "$work/out" 2> "$work/err" || status=$?
  if [ "$status" -ne 2 ]; then fail "$what: exit status $status, not 2"; fi
  if [ -s "$work/out" ]; then fail "$what: wrote to standard output"; fi
  if ! grep -qF "Не удалось записать файл $target" "$work/err" &&
     ! grep -qF "Не удалось записать файл ${target%/*}/fantoms.cfg" "$work/err"; then
    fail "$what: message does not name the file: $(cat "$work/err")"
  fi
  echo "ok: $what: $(cat "$work/err")"
}

# Gives a folder on its own small file system when this machine lets us mount
# one (as root), else a plain folder; sets $folder and $mounted.
make_folder() {
  folder="$work/$1"
  mkdir -p "$folder"
  mounted=no
  if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o "size=$2" tmpfs "$folder" 2>/dev/null; then
    mounts+=("$folder")
    mounted=yes
  fi
}

# A read-only folder, with an earlier phantom file in it.
read_only_folder() {
  make_folder readonly 1m
  printf 'earlier\r\n' > "$folder/ph.txt"
  if [ "$mounted" = yes ]; then
    mount -o remount,ro "$folder"
    expect_failure "read-only folder" "$folder/ph.txt"
  elif [ "$(id -u)" -ne 0 ]; then
    chmod 555 "$folder"
    expect_failure "read-only folder" "$folder/ph.txt"
    chmod 755 "$folder"
  else
    echo "skipped: read-only folder (root, and no tmpfs could be mounted)"
    exit 77
  fi
  [ "$(cat "$folder/ph.txt")" = $'earlier\r' ] || fail "read-only folder: earlier file changed"
}

missing_folder() {
  expect_failure "missing folder" "$work/missing/ph.txt"
  [ ! -e "$work/missing" ] || fail "missing folder: it was created"
}

# A 64 KB file system, or a 64 KB file-size limit.
full_disk() {
  make_folder full 64k
  printf 'earlier\r\n' > "$folder/ph.txt"
  if [ "$mounted" = yes ]; then
    expect_failure "full disk" "$folder/ph.txt"
  else
    # The limit's subshell counts its own failures: they come back as its status.
    (
      ulimit -f 64
      trap '' XFSZ
      expect_failure "file-size limit" "$folder/ph.txt"
      exit "$failures"
    ) || failures=$((failures + 1))
  fi
  [ "$(cat "$folder/ph.txt")" = $'earlier\r' ] || fail "full disk: earlier file changed"
  [ "$(ls "$folder")" = ph.txt ] || fail "full disk: left $(ls "$folder")"
}

folder_as_file() {
  mkdir -p "$work/dir/ph.txt"
  printf 'earlier\r\n' > "$work/dir/fantoms.cfg"
  expect_failure "phantom file is a folder" "$work/dir/ph.txt"
  [ -d "$work/dir/ph.txt" ] || fail "phantom file is a folder: the folder is gone"
  [ "$(cat "$work/dir/fantoms.cfg")" = $'earlier\r' ] || fail "phantom file is a folder: companion written"
}

# The event feed of the protocol (about 2 MB) where it cannot be written;
# the phantom files go to a folder of their own, and are written.
export_full_disk() {
  make_folder full 64k
  printf 'earlier\r\n' > "$folder/feed.ndjson"
  mkdir -p "$work/written"
  local outputs=(--output "$work/written/ph.txt" --event-feed "$folder/feed.ndjson")
  if [ "$mounted" = yes ]; then
    expect_failure "export on a full disk" "$folder/feed.ndjson" "${outputs[@]}"
  else
    (
      ulimit -f 64
      trap '' XFSZ
      expect_failure "export beyond a file-size limit" "$folder/feed.ndjson" "${outputs[@]}"
      exit "$failures"
    ) || failures=$((failures + 1))
  fi
  [ "$(cat "$folder/feed.ndjson")" = $'earlier\r' ] || fail "export on a full disk: earlier file changed"
  [ "$(ls "$folder")" = feed.ndjson ] || fail "export on a full disk: left $(ls "$folder")"
  [ -s "$work/written/ph.txt" ] || fail "export on a full disk: the phantom file is not written"
}

export_read_only_folder() {
  make_folder readonly 1m
  printf 'earlier\r\n' > "$folder/t.json"
  mkdir -p "$work/written"
  local outputs=(--output "$work/written/ph.txt" --standings "$folder/t.json")
  if [ "$mounted" = yes ]; then
    mount -o remount,ro "$folder"
  elif [ "$(id -u)" -ne 0 ]; then
    chmod 555 "$folder"
  else
    echo "skipped: export in a read-only folder (root, and no tmpfs could be mounted)"
    exit 77
  fi
  expect_failure "export in a read-only folder" "$folder/t.json" "${outputs[@]}"
  [ "$mounted" = yes ] || chmod 755 "$folder"
  [ "$(cat "$folder/t.json")" = $'earlier\r' ] || fail "export in a read-only folder: earlier file changed"
  [ -s "$work/written/ph.txt" ] || fail "export in a read-only folder: the phantom file is not written"
}

case $case in
  read-only-folder) read_only_folder ;;
  missing-folder) missing_folder ;;
  full-disk) full_disk ;;
  folder-as-file) folder_as_file ;;
  export-full-disk) export_full_disk ;;
  export-read-only-folder) export_read_only_folder ;;
  *)
    echo "write_failures.sh: no such case: $case" >&2
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "$case: the write failure is reported"
