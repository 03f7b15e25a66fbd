#!/usr/bin/env bash
# Saves on a real FAT file system, which is case-insensitive as USB sticks
# are: the phantom file must never be named so that its companion replaces
# it. The volume is a small image made with mkfs.vfat, mounted by the kernel
# where it can, else through FUSE (fusefat); without either the test is
# skipped and says so. One case a run, on a volume of its own, as ctest runs
# them (tests/CMakeLists.txt):
#   usage: fat_volume.sh WRAITHEN-BATCH EXAMPLES-DIR CASE
#   CASE: a name that must be refused for the individual phantom file, or
#   team (the individual companion's name is an ordinary phantom file there)
set -uo pipefail
batch=$1
examples=$2
case=$3
work=$(mktemp -d)
volume=$work/volume
mounted=
cleanup() {
  case $mounted in
    kernel) umount "$volume" 2>/dev/null ;;
    fuse) fusermount -u "$volume" 2>/dev/null || umount "$volume" 2>/dev/null ;;
  esac
  rm -rf "$work"
}
trap cleanup EXIT

skip() {
  echo "skipped: $*"
  exit 77
}

command -v mkfs.vfat > /dev/null || skip "no mkfs.vfat (dosfstools)"
truncate -s 8M "$work/fat.img"
mkfs.vfat "$work/fat.img" > /dev/null || skip "mkfs.vfat failed"
mkdir -p "$volume"
if [ "$(id -u)" -eq 0 ] && mount -t vfat -o loop "$work/fat.img" "$volume" 2> /dev/null; then
  mounted=kernel
elif command -v fusefat > /dev/null && [ -e /dev/fuse ] &&
  fusefat -o rw+ "$work/fat.img" "$volume" > /dev/null 2>&1; then
  mounted=fuse
else
  skip "no FAT volume could be mounted here (no vfat in the kernel, no usable fusefat)"
fi
echo "FAT volume mounted ($mounted)"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The hazard itself: one file under two spellings.
printf 'x' > "$volume/CASE.TXT"
printf 'y' > "$volume/case.txt"
[ "$(ls "$volume")" = CASE.TXT ] || skip "this FAT volume tells letter cases apart"
rm -f "$volume/CASE.TXT"

run() {
  "$batch" --type "$1" --tasks "$examples/tasks.txt" --protocol "$examples/protocol.txt" \
    --output "$volume/$2" > "$work/out" 2> "$work/err"
}

# An earlier save that must stay whole.
run individual ph.txt || fail "the first save failed: $(cat "$work/err")"
cmp -s "$volume/ph.txt" "$examples/expected/individual/phantoms.txt" ||
  fail "the first save wrote other phantom lines"
before=$(cd "$volume" && sha256sum -- * | sort)

if [ "$case" = team ]; then
  # The other type's companion name is an ordinary phantom file there.
  run team PFANTOMS.CFG || fail "team, PFANTOMS.CFG: $(cat "$work/err")"
  cmp -s "$volume/PFANTOMS.CFG" "$examples/expected/team/phantoms.txt" ||
    fail "team, PFANTOMS.CFG: wrong phantom lines"
  printf 'ZQ\r\nPFANTOMS.CFG\r\n' | cmp -s - "$volume/fantoms.cfg" ||
    fail "team, PFANTOMS.CFG: wrong companion"
else
  name=$case
  status=0
  run individual "$name" || status=$?
  [ "$status" -eq 2 ] || fail "$name: exit status $status, not 2"
  grep -qxF "wraithen-batch: Файл фантомов не может называться pfantoms.cfg." "$work/err" ||
    fail "$name: message: $(cat "$work/err")"
  [ "$(cd "$volume" && sha256sum -- * | sort)" = "$before" ] || fail "$name: the volume changed"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "$case: the companion does not replace the phantom file on FAT"
