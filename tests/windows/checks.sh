#!/usr/bin/env bash
# What a user unpacks or installs on Windows, checked under wine: one check a
# run, registered as ctest tests by tests/windows/CMakeLists.txt (labels zip
# and msi), where the packaging steps are the tests' fixtures.
#
#   checks.sh BUILD_DIR CHECK [ARGUMENTS...]
#
# Every wine run goes through the build's wrapper (build/tests/wine_run.sh).
# The zip's checks use the prefix of the tests; the installer's use a prefix of
# their own in the build folder, made afresh by msi_fresh_prefix and with its
# server kept up until msi_stop_server.
set -euo pipefail

BUILD_DIR=$1
CHECK=$2
shift 2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
EXPECTED=$ROOT/examples/expected
WINE_RUN=$BUILD_DIR/tests/wine_run.sh
# The packages' name and version, as the build has them.
{ read -r PACKAGE_NAME && read -r VERSION; } < "$BUILD_DIR/windows-package.txt"
ZIP=$BUILD_DIR/$PACKAGE_NAME.zip
MSI=$BUILD_DIR/$PACKAGE_NAME.msi
# The unpacked zip, and what the installer's checks keep between their runs.
UNPACKED=$BUILD_DIR/checks/zip
MSI_STATE=$BUILD_DIR/checks/msi
MSI_PREFIX=$BUILD_DIR/wine64-msi
# The same files as a later version, made from the same install rules.
NEWER_VERSION=${VERSION%.*}.$((${VERSION##*.} + 1))
NEWER_MSI=$MSI_STATE/newer/$PACKAGE_NAME.msi

# The folder the programs are in: the unpacked zip, or Program Files in the
# installer's prefix (whose checks run in that prefix).
app_of() {
  case $1 in
    zip) echo "$UNPACKED/$PACKAGE_NAME" ;;
    msi) echo "$MSI_PREFIX/drive_c/Program Files/Wraithen" ;;
    *)
      echo "checks.sh: no such place: $1" >&2
      exit 2
      ;;
  esac
}
if [[ $CHECK == msi_* || ${1:-} == msi ]]; then
  export WINEPREFIX=$MSI_PREFIX
fi

# A Windows program as a user runs it, with no Qt or mingw paths set.
wine_bare() { "$WINE_RUN" --bare "$@"; }

# A Unix path as the Windows programs under wine see it.
winepath_of() { echo "Z:${1//\//\\}"; }

# --- the packages ---------------------------------------------------------------

# The zip and the MSI, by CPack from the install rules
# (packaging/windows/CMakeLists.txt).
packages() {
  rm -f "$ZIP" "$MSI"
  cmake --build "$BUILD_DIR" --target package > /dev/null
  local file
  for file in "$ZIP" "$MSI"; do
    [[ -f $file ]] || {
      echo "CPack made no $file" >&2
      return 1
    }
    echo "built $file ($(du -h "$file" | cut -f1))"
  done
}

# The zip unpacked into an empty folder.
zip_unpack() {
  rm -rf "$UNPACKED"
  mkdir -p "$UNPACKED"
  (cd "$UNPACKED" && unzip -q "$ZIP")
  echo "the unpacked zip holds:"
  (cd "$(app_of zip)" && find . -type f | sort)
}

# --- both programs, from the zip or installed -------------------------------------

# An icon group (14), version information (16) and a manifest (24) in the
# program `exe` of `where`.
resources() {
  local exe listing
  exe="$(app_of "$1")/$2"
  listing=$(wrestool -l "$exe")
  printf '%s\n' "$listing"
  grep -q -- '--type=14 ' <<< "$listing" && grep -q -- '--type=16 ' <<< "$listing" &&
    grep -q -- '--type=24 ' <<< "$listing"
}

# The batch command in the folder of `where` (as its current folder), writing
# the example of that folder for `type` into an empty folder that must then
# hold just the expected files.
writes_expected_files() {
  local app type=$2 out status=0
  app=$(app_of "$1")
  out=$(mktemp -d)
  (cd "$app" && wine_bare wraithen-batch.exe --type "$type" --tasks examples/tasks.txt \
    --protocol examples/protocol.txt --output "$(winepath_of "$out/phantoms.txt")") &&
    diff -r "$EXPECTED/$type" "$out" || status=1
  rm -rf "$out"
  return $status
}

# The same on standard input and output: the bytes of phantoms.txt.
streams_expected_bytes() {
  local app type=$2
  app=$(app_of "$1")
  cmp "$EXPECTED/$type/phantoms.txt" \
    <(cd "$app" && wine_bare wraithen-batch.exe --type "$type" --tasks examples/tasks.txt \
      --protocol - < "$app/examples/protocol.txt")
}

# The operators' guide, guide.ru.html, as the build made it.
guide() { cmp "$BUILD_DIR/packaging/guide.ru.html" "$(app_of "$1")/guide.ru.html"; }

# --- the zip alone ------------------------------------------------------------------

# A Cyrillic --name reaches the companion in Windows-1251 through Windows'
# command line; the phantom file is the expected one.
writes_cyrillic_name() {
  local app out status=0
  app=$(app_of zip)
  out=$(mktemp -d)
  (cd "$app" && wine_bare wraithen-batch.exe --type team --tasks examples/tasks.txt \
    --protocol examples/protocol.txt --name "Фантомы" \
    --output "$(winepath_of "$out/phantoms.txt")") &&
    cmp "$EXPECTED/team/phantoms.txt" "$out/phantoms.txt" &&
    cmp <(printf '\xd4\xe0\xed\xf2\xee\xec\xfb\r\nphantoms.txt\r\n') "$out/fantoms.cfg" ||
    status=1
  rm -rf "$out"
  return $status
}

# A word in single quotes for the shell that `script` starts.
quoted() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

# On a console the batch command writes text, not bytes: Cyrillic phantom
# lines (Windows-1251) and a Russian message (UTF-8) must read as they do in
# a file. Under a terminal, wine gives the program a console.
writes_console_text() {
  local app scratch expected actual status=0
  app=$(app_of zip)
  scratch=$(mktemp -d)
  iconv -f cp1251 -t utf-8 "$app/examples/protocol.txt" | sed 's/Petrov/Петров/' |
    iconv -f utf-8 -t cp1251 > "$scratch/cyrillic.txt"
  printf 'not a protocol line\r\n' > "$scratch/unreadable.txt"
  local batch=("$WINE_RUN" --bare wraithen-batch.exe --type team --tasks examples/tasks.txt
    --protocol)
  # The message as the program writes it into a file, UTF-8.
  local message
  message=$(cd "$app" && "${batch[@]}" "$(winepath_of "$scratch/unreadable.txt")" 2>&1 > /dev/null) &&
    status=1
  expected=$({
    iconv -f cp1251 -t utf-8 "$EXPECTED/team/phantoms.txt" | sed 's/Petrov/Петров/'
    printf '%s\n' "$message"
  } | tr -d '\r')
  # A terminal wider than any line: wine's console breaks lines at its width,
  # and one that `script` makes without a terminal of its own has no width.
  local protocol word runs=(stty cols 1000 ";")
  for protocol in cyrillic unreadable; do
    for word in "${batch[@]}" "$(winepath_of "$scratch/$protocol.txt")"; do
      runs+=("$(quoted "$word")")
    done
    runs+=(";")
  done
  # The terminal's CRs go, and so do the cursor and title codes of wine's console.
  actual=$(cd "$app" && LANG=C.UTF-8 script -qc "${runs[*]}" /dev/null |
    tr -d '\r' | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/\x1b\][^\x07]*\x07//g')
  if [[ -z $message || $actual != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$actual") || true
    status=1
  fi
  rm -rf "$scratch"
  return $status
}

# Starts wraithen.exe from the zip on the display, waits for its window and
# keeps a screenshot of the display as build/wraithen-windows.png. Without a
# display (outside the session of scripts/windows.sh), on a virtual one.
shows_window() {
  if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' bash "${BASH_SOURCE[0]}" "$BUILD_DIR" "$CHECK"
  fi
  local app shot=$BUILD_DIR/wraithen-windows.png pid status=0
  app=$(app_of zip)
  rm -f "$shot"
  (cd "$app" && exec "$WINE_RUN" --bare wraithen.exe) &
  pid=$!
  local _
  for _ in $(seq 60); do
    sleep 1
    xwininfo -root -tree 2> /dev/null | grep -q '"Wraithen"' && break
  done
  sleep 2
  if xwininfo -root -tree | grep -q '"Wraithen"'; then
    import -window root "$shot" || status=1
  else
    echo "no window"
    status=1
  fi
  kill "$pid" 2> /dev/null || true
  wait "$pid" || true
  return $status
}

# --- the installer, in a wine prefix of its own -------------------------------------

# The newer version's installer.
msi_newer_package() {
  rm -rf "$MSI_STATE/newer"
  mkdir -p "$MSI_STATE/newer"
  (cd "$BUILD_DIR" && WRAITHEN_MSI_VERSION=$NEWER_VERSION \
    cpack -G External -B "$MSI_STATE/newer" > /dev/null)
  [[ -f $NEWER_MSI ]]
}

# Every file of the prefix's C: drive and every registry line that names
# Wraithen, once the prefix's server has ended and wine has written its
# registry out; temporary files left aside, and Windows Installer's cache
# folder, which Windows always has and wine makes at the first install.
prefix_state() {
  "$WINE_RUN" --stop-server
  (cd "$WINEPREFIX/drive_c" && find . -path ./users/\*/Temp -prune -o -print |
    grep -vx './windows/Installer' | sort)
  grep -i wraithen "$WINEPREFIX"/*.reg || true
}

# Start-menu shortcuts (common or the user's: wine puts a per-machine one in
# the user's), relative to the C: drive.
start_menu_shortcuts() {
  (cd "$WINEPREFIX/drive_c" && find ProgramData/Microsoft/Windows/Start\ Menu \
    users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu -name '*.lnk' 2> /dev/null | sort)
}

# The prefix's server, kept up for the checks after this one: it must hold
# none of ctest's pipes, or ctest would wait for it to end.
start_server() {
  local log status=0
  log=$(mktemp)
  "$WINE_RUN" --start-server < /dev/null > "$log" 2>&1 || status=$?
  cat "$log"
  rm -f "$log"
  return $status
}

# A fresh prefix, its state before the installer kept, its server up.
msi_fresh_prefix() {
  "$WINE_RUN" --stop-server
  rm -rf "$WINEPREFIX" "$MSI_STATE/before" "$MSI_STATE/shortcuts-before"
  start_server
  prefix_state > "$MSI_STATE/before"
  start_menu_shortcuts > "$MSI_STATE/shortcuts-before"
  start_server
}

msi_stop_server() { "$WINE_RUN" --stop-server; }

msi_install() { wine_bare msiexec /i "$(winepath_of "$MSI")" /qn; }
msi_upgrade() { wine_bare msiexec /i "$(winepath_of "$NEWER_MSI")" /qn; }
msi_uninstall() { wine_bare msiexec /x "$(winepath_of "$NEWER_MSI")" /qn; }

# Program Files\Wraithen holds the zip's files.
msi_files() {
  diff <(unzip -Z1 "$ZIP" | grep -v '/$' | sed "s|^$PACKAGE_NAME/|./|" | sort) \
    <(cd "$(app_of msi)" && find . -type f | sort)
}

# Two new Start-menu shortcuts: Wraithen.lnk, to wraithen.exe, and Wraithen
# guide.lnk, to guide.ru.html, and no others.
msi_shortcuts() {
  local added window guide
  added=$(comm -13 "$MSI_STATE/shortcuts-before" <(start_menu_shortcuts))
  echo "new Start-menu shortcuts: ${added:-none}"
  window=$(grep '/Wraithen\.lnk$' <<< "$added") &&
    guide=$(grep '/Wraithen guide\.lnk$' <<< "$added") &&
    [[ $(wc -l <<< "$added") == 2 ]] &&
    grep -qai 'wraithen.exe' "$WINEPREFIX/drive_c/$window" &&
    grep -qai 'guide.ru.html' "$WINEPREFIX/drive_c/$guide"
}

# The installed programs list Wraithen in the one version given (the
# installed one, or after the upgrade the newer one).
msi_listed() {
  local version=$VERSION entry
  [[ ${1:-} == newer ]] && version=$NEWER_VERSION
  entry=$(wine_bare reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s \
    2> /dev/null | tr -d '\r' | awk '
      /^HKEY/ { name = ""; version = "" }
      $1 == "DisplayName" { name = $3 }
      $1 == "DisplayVersion" { version = $3 }
      name == "Wraithen" && version != "" { print name, version; name = "" }')
  echo "listed: ${entry:-nothing}"
  [[ $entry == "Wraithen $version" ]]
}

# Windows Installer keeps the entry's icon (ARPPRODUCTICON) for the list.
msi_entry_icon() {
  compgen -G "$WINEPREFIX/drive_c/windows/Installer/{*}/wraithen.ico" > /dev/null
}

# Nothing of it is left once removed: files, shortcuts, registry.
msi_nothing_left() { diff "$MSI_STATE/before" <(prefix_state); }

mkdir -p "$MSI_STATE"
case $CHECK in
  packages | zip_unpack | resources | writes_expected_files | streams_expected_bytes | guide | \
    writes_cyrillic_name | writes_console_text | shows_window | msi_newer_package | \
    msi_fresh_prefix | msi_stop_server | msi_install | msi_upgrade | msi_uninstall | \
    msi_files | msi_shortcuts | msi_listed | msi_entry_icon | msi_nothing_left)
    "$CHECK" "$@"
    ;;
  *)
    echo "checks.sh: no such check: $CHECK" >&2
    exit 2
    ;;
esac
