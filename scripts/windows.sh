#!/usr/bin/env bash
# Windows (x86_64, mingw-w64) build: what CMake cannot do itself.
#
#   scripts/windows.sh [stage...]
#       default: install_tools build_qt build_project test_project package check_zip check_msi
#
# Qt (Debian's qtbase source plus packaging/windows/qtbase-VERSION.patch) is
# cross-built once and kept outside the work tree, where
# cmake/windows_qt.cmake says (qt-VERSION-win64 in the cache folder). A later
# run finds the stamp there and skips the build. The project itself is an
# ordinary CMake cross build (the windows preset): its tests run under wine
# through ctest, its zip and installer come from CPack; this script checks what
# a user unpacks or installs. Every wine run goes through the build's wrapper
# (tests/wine_run.sh.in): the stages that run wine share one X display and one
# wine server for the prefix of the tests and the zip, kept up throughout.
#
# Environment:
#   WRAITHEN_CACHE_DIR    cache root (default ~/.cache/wraithen)
#   WRAITHEN_SCRATCH_DIR  where qtbase is unpacked and built (default /tmp)
#   WRAITHEN_JOBS         parallel jobs (default: all cores)
#   WRAITHEN_WERROR       ON: warnings are errors
#   WRAITHEN_WINDOWS_BUILD_DIR  the build folder (default build-windows)
#   WINEPREFIX            the wine prefix of the tests and the zip (default:
#                         wine64 in the cache folder)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/deps.sh
source "$ROOT/scripts/deps.sh"
JOBS=${WRAITHEN_JOBS:-$(nproc)}
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
BUILD_DIR=${WRAITHEN_WINDOWS_BUILD_DIR:-$ROOT/build-windows}
EXPECTED=$ROOT/examples/expected
# The build's wine wrapper, and the installer's prefix, made afresh each check.
WINE_RUN=$BUILD_DIR/tests/wine_run.sh
MSI_PREFIX=$BUILD_DIR/wine64-msi

# The Qt's version and place (cmake/windows_qt.cmake), once cmake is there.
locate_qt() {
    local found
    mapfile -t found < <(cmake -P "$ROOT/cmake/windows_qt.cmake")
    QT_VERSION=${found[0]}
    CACHE_DIR=${found[1]}
    QT_PREFIX=${found[2]}
    QT_STAMP=$QT_PREFIX/.wraithen-complete
    QT_LOG=$QT_PREFIX-build.log
    SCRATCH_DIR=${WRAITHEN_SCRATCH_DIR:-${TMPDIR:-/tmp}/wraithen-qt-$QT_VERSION-win64}
    QT_PATCH=$ROOT/packaging/windows/qtbase-$QT_VERSION.patch
}

# Only what a Widgets app and its QtTest tests need: fewer modules and
# plugins keep the cold build inside CI's time limit.
# - tabletevent: Debian's source has no wintab headers.
# - direct2d: would also build the separate direct2d platform plugin;
#   the patch lets the windows plugin link without it.
# - freetype: Windows uses its own font engine.
QT_CONFIGURE_ARGS=(
    -release -shared -opensource -confirm-license
    -nomake examples -nomake tests
    -qt-host-path /usr
    -no-icu -no-opengl -no-vulkan -no-dbus
    -qt-zlib -qt-pcre -qt-harfbuzz -qt-libpng -no-libjpeg -no-freetype
    -no-feature-network -no-feature-sql -no-feature-xml
    -no-feature-printsupport -no-feature-concurrent
    -no-feature-tabletevent -no-feature-direct2d
    -no-feature-androiddeployqt -no-feature-windeployqt
)

log() { printf '==> %s\n' "$*" >&2; }

# --- checks ------------------------------------------------------------------

FAILED_CHECKS=0

# check DESCRIPTION COMMAND...: runs the command and counts it as failed
# unless it succeeds.
check() {
    local what=$1
    shift
    if "$@"; then
        log "ok: $what"
    else
        log "FAIL: $what"
        FAILED_CHECKS=$((FAILED_CHECKS + 1))
    fi
}

# Ends the script when a check of `what` failed.
all_checks_passed() {
    if ((FAILED_CHECKS)); then
        log "$FAILED_CHECKS checks of $1 failed"
        exit 1
    fi
    log "all checks of $1 passed"
}

# --- tools and Qt ------------------------------------------------------------

# Source packages come from the same archive and suites as the binaries.
ensure_deb_src() {
    if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ ||
        grep -qs '^deb-src' /etc/apt/sources.list; then
        return 1
    fi
    log "adding deb-src entries for Debian's archive"
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /URIs:[^\n]*debian/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
         }' /etc/apt/sources.list.d/debian.sources \
        | as_root tee /etc/apt/sources.list.d/wraithen-deb-src.sources >/dev/null
    return 0
}

install_tools() {
    if ensure_deb_src; then
        as_root apt-get update
    fi
    install_deps --no-install-recommends "${WRAITHEN_WINDOWS_PACKAGES[@]}"
    locate_qt
    # moc/rcc/uic of the host Qt generate code for the Windows Qt: they
    # must be the same version.
    local host_qt
    host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    [[ $host_qt == "$QT_VERSION"* ]] || {
        log "host Qt tools are $host_qt, need $QT_VERSION"
        exit 1
    }
}

# Anything that changes the installed Qt goes into the stamp, so a change
# of options or patch rebuilds it.
qt_build_key() {
    {
        printf '%s\n' "$QT_VERSION" "${QT_CONFIGURE_ARGS[@]}"
        dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix qt6-base-dev-tools
        cat "$QT_PATCH"
    } | sha256sum | cut -d' ' -f1
}

qt_is_built() {
    [[ -f $QT_STAMP && $(cat "$QT_STAMP") == "$(qt_build_key)" &&
        -f $QT_PREFIX/bin/Qt6Widgets.dll &&
        -f $QT_PREFIX/plugins/platforms/qwindows.dll ]]
}

fetch_qt_source() {
    local src_dir=$SCRATCH_DIR/src
    rm -rf "$SCRATCH_DIR"
    mkdir -p "$SCRATCH_DIR"
    log "fetching Debian's qt6-base source"
    # _apt cannot write into root's scratch dirs; the warning is harmless.
    (cd "$SCRATCH_DIR" && apt-get source qt6-base)
    local unpacked
    unpacked=$(find "$SCRATCH_DIR" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-$QT_VERSION*" | head -n1)
    [[ -n $unpacked ]] || {
        log "apt-get source did not unpack qt6-base $QT_VERSION"
        exit 1
    }
    mv "$unpacked" "$src_dir"
    log "applying $(basename "$QT_PATCH")"
    patch -d "$src_dir" -p1 --forward <"$QT_PATCH"
}

build_qt() {
    if qt_is_built; then
        log "Qt $QT_VERSION for Windows already in $QT_PREFIX"
        return
    fi
    fetch_qt_source
    local src_dir=$SCRATCH_DIR/src build_dir=$SCRATCH_DIR/build
    rm -rf "$QT_PREFIX" "$build_dir"
    mkdir -p "$build_dir" "$CACHE_DIR"
    local timing='%C\n    wall %e s, user %U s, sys %S s, max RSS %M KiB'
    log "configuring Qt (log: $QT_LOG)"
    (cd "$build_dir" && /usr/bin/time -f "$timing" \
        "$src_dir/configure" -prefix "$QT_PREFIX" "${QT_CONFIGURE_ARGS[@]}" -- \
        -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DWRAITHEN_QT_PREFIX="$QT_PREFIX") \
        >"$QT_LOG" 2>&1 || {
        tail -n 60 "$QT_LOG" >&2
        exit 1
    }
    tail -n 3 "$QT_LOG" >&2
    log "building Qt with $JOBS jobs"
    /usr/bin/time -f "$timing" ninja -C "$build_dir" -j "$JOBS" >>"$QT_LOG" 2>&1 || {
        tail -n 60 "$QT_LOG" >&2
        exit 1
    }
    tail -n 2 "$QT_LOG" >&2
    ninja -C "$build_dir" install >>"$QT_LOG" 2>&1 || {
        tail -n 60 "$QT_LOG" >&2
        exit 1
    }
    qt_build_key >"$QT_STAMP"
    log "Qt installed in $QT_PREFIX ($(du -sh "$QT_PREFIX" | cut -f1))"
    rm -rf "$SCRATCH_DIR"
}

# --- wine ----------------------------------------------------------------------

# A Windows program as a user runs it, with no Qt or mingw paths set.
wine_bare() { "$WINE_RUN" --bare "$@"; }

# A Unix path as the Windows programs under wine see it.
winepath_of() { echo "Z:${1//\//\\}"; }

# --- the project -------------------------------------------------------------

build_project() {
    log "cross-building Wraithen into $BUILD_DIR"
    (cd "$ROOT" && cmake --preset windows -B "$BUILD_DIR" \
        -DWRAITHEN_WERROR="${WRAITHEN_WERROR:-OFF}" >/dev/null)
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

# Every test that can run on Windows, under wine, as `ctest` in the build
# tree runs them by hand (the build knows the prefix and the DLLs), in the
# session's display and wine server.
test_project() {
    log "running the tests under wine"
    ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 900
}

# The zip and the MSI, by CPack from the install rules
# (packaging/windows/CMakeLists.txt).
package() {
    log "packaging with CPack"
    rm -f "$BUILD_DIR/$PACKAGE_NAME".{zip,msi}
    cmake --build "$BUILD_DIR" --target package >/dev/null
    local file
    for file in "$BUILD_DIR/$PACKAGE_NAME".{zip,msi}; do
        [[ -f $file ]] || {
            log "CPack made no $file"
            exit 1
        }
        log "built $file ($(du -h "$file" | cut -f1))"
    done
}

# --- checks of what users get ---------------------------------------------------

# An icon group (14), version information (16) and a manifest (24) in `exe`.
has_resources() {
    local listing
    listing=$(wrestool -l "$1") || return 1
    printf '%s\n' "$listing" >&2
    grep -q -- '--type=14 ' <<<"$listing" && grep -q -- '--type=16 ' <<<"$listing" &&
        grep -q -- '--type=24 ' <<<"$listing"
}

# The batch command in folder `app` (as its current folder), writing the
# example of that folder for `type` into an empty folder that must then hold
# just the expected files.
writes_expected_files() {
    local app=$1 type=$2 out
    out=$(mktemp -d)
    (cd "$app" && wine_bare wraithen-batch.exe --type "$type" --tasks examples/tasks.txt \
        --protocol examples/protocol.txt --output "$(winepath_of "$out/phantoms.txt")") &&
        diff -r "$EXPECTED/$type" "$out"
    local status=$?
    rm -rf "$out"
    return $status
}

# The same on standard input and output: the bytes of phantoms.txt.
streams_expected_bytes() {
    local app=$1 type=$2
    cmp "$EXPECTED/$type/phantoms.txt" \
        <(cd "$app" && wine_bare wraithen-batch.exe --type "$type" --tasks examples/tasks.txt \
            --protocol - <"$app/examples/protocol.txt")
}

# A Cyrillic --name reaches the companion in Windows-1251 through Windows'
# command line; the phantom file is the expected one.
writes_cyrillic_name() {
    local app=$1 out status=0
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
    local app=$1 scratch expected actual status=0
    scratch=$(mktemp -d)
    iconv -f cp1251 -t utf-8 "$app/examples/protocol.txt" | sed 's/Petrov/Петров/' |
        iconv -f utf-8 -t cp1251 >"$scratch/cyrillic.txt"
    printf 'not a protocol line\r\n' >"$scratch/unreadable.txt"
    local batch=("$WINE_RUN" --bare wraithen-batch.exe --type team --tasks examples/tasks.txt
        --protocol)
    # The message as the program writes it into a file, UTF-8.
    local message
    message=$(cd "$app" && "${batch[@]}" "$(winepath_of "$scratch/unreadable.txt")" 2>&1 >/dev/null) &&
        status=1
    expected=$({
        iconv -f cp1251 -t utf-8 "$EXPECTED/team/phantoms.txt" | sed 's/Petrov/Петров/'
        printf '%s\n' "$message"
    } | tr -d '\r')
    local protocol word runs=()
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
        diff <(echo "$expected") <(echo "$actual") >&2 || true
        status=1
    fi
    rm -rf "$scratch"
    return $status
}

# Starts wraithen.exe from `app` on the session's display, waits for its window
# and keeps a screenshot of the display as `shot`.
shows_window() {
    local app=$1 shot=$2 pid status=0
    rm -f "$shot"
    (cd "$app" && exec "$WINE_RUN" --bare wraithen.exe) &
    pid=$!
    local _
    for _ in $(seq 60); do
        sleep 1
        xwininfo -root -tree 2>/dev/null | grep -q '"Wraithen"' && break
    done
    sleep 2
    if xwininfo -root -tree | grep -q '"Wraithen"'; then
        import -window root "$shot" || status=1
    else
        echo "no window" >&2
        status=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    return $status
}

# Both programs as a user runs them from the folder the batch command and the
# window were installed or unpacked into, with no Qt or mingw paths set.
check_programs() {
    local app=$1 where=$2 exe type
    for exe in wraithen.exe wraithen-batch.exe; do
        check "$where: $exe carries an icon, version information and a manifest" \
            has_resources "$app/$exe"
    done
    for type in team individual; do
        check "$where: wraithen-batch.exe --type $type writes examples/expected/$type" \
            writes_expected_files "$app" "$type"
        check "$where: wraithen-batch.exe --type $type on standard streams" \
            streams_expected_bytes "$app" "$type"
    done
    check "$where: the operators' guide, guide.ru.html, as the build made it" \
        cmp "$BUILD_DIR/packaging/guide.ru.html" "$app/guide.ru.html"
}

# The zip unpacked into an empty folder: its files, both programs, the
# window's picture kept as build-windows/wraithen-windows.png.
check_zip() {
    local unpacked app
    unpacked=$(mktemp -d)
    # shellcheck disable=SC2064 # the folder is fixed now
    trap "rm -rf '$unpacked'" RETURN
    (cd "$unpacked" && unzip -q "$BUILD_DIR/$PACKAGE_NAME.zip")
    app=$unpacked/$PACKAGE_NAME
    log "the unpacked zip holds:"
    (cd "$app" && find . -type f | sort) >&2
    check_programs "$app" zip
    check "zip: a Cyrillic --name reaches fantoms.cfg in Windows-1251" writes_cyrillic_name "$app"
    check "zip: Cyrillic lines and messages as text on a console" writes_console_text "$app"
    check "zip: wraithen.exe shows its window" shows_window "$app" "$BUILD_DIR/wraithen-windows.png"
    all_checks_passed "the unpacked zip"
}

# --- the installer, in a wine prefix of its own -------------------------------------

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

# The entry of the installed programs list for Wraithen: "name version".
installed_entry() {
    wine_bare reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
        tr -d '\r' | awk '
            /^HKEY/ { name = ""; version = "" }
            $1 == "DisplayName" { name = $3 }
            $1 == "DisplayVersion" { version = $3 }
            name == "Wraithen" && version != "" { print name, version; name = "" }'
}

# Start-menu shortcuts (common or the user's: wine puts a per-machine one in
# the user's), relative to the C: drive.
start_menu_shortcuts() {
    (cd "$WINEPREFIX/drive_c" && find ProgramData/Microsoft/Windows/Start\ Menu \
        users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu -name '*.lnk' 2>/dev/null | sort)
}

# The shortcuts in `added` (a list of them) are Wraithen.lnk, to wraithen.exe,
# and Wraithen guide.lnk, to guide.ru.html, and no others.
are_the_shortcuts() {
    local added=$1 window guide
    window=$(grep '/Wraithen\.lnk$' <<<"$added") &&
        guide=$(grep '/Wraithen guide\.lnk$' <<<"$added") &&
        [[ $(wc -l <<<"$added") == 2 ]] &&
        grep -qai 'wraithen.exe' "$WINEPREFIX/drive_c/$window" &&
        grep -qai 'guide.ru.html' "$WINEPREFIX/drive_c/$guide"
}

# The installed programs list Wraithen in the one version given.
lists_installed() { [[ $(installed_entry) == "Wraithen $1" ]]; }

# Windows Installer keeps the entry's icon (ARPPRODUCTICON) for the list.
keeps_entry_icon() {
    compgen -G "$WINEPREFIX/drive_c/windows/Installer/{*}/wraithen.ico" >/dev/null
}

# The MSI installed quietly into a fresh prefix, run, replaced by a newer
# one, and removed: nothing of it may be left.
check_msi() {
    local msi=$BUILD_DIR/$PACKAGE_NAME.msi newer_dir newer_msi
    newer_dir=$(mktemp -d)
    # The same files as a later version, made from the same install rules.
    local newer_version=${VERSION%.*}.$((${VERSION##*.} + 1))
    (cd "$BUILD_DIR" && WRAITHEN_MSI_VERSION=$newer_version \
        cpack -G External -B "$newer_dir" >/dev/null)
    newer_msi=$newer_dir/$PACKAGE_NAME.msi

    local WINEPREFIX=$MSI_PREFIX
    export WINEPREFIX
    # shellcheck disable=SC2064 # the folder is fixed now
    trap "rm -rf '$newer_dir'; WINEPREFIX='$MSI_PREFIX' '$WINE_RUN' --stop-server" RETURN
    "$WINE_RUN" --stop-server
    rm -rf "$WINEPREFIX"
    "$WINE_RUN" --start-server
    local before shortcuts_before
    before=$(prefix_state)
    shortcuts_before=$(start_menu_shortcuts)
    "$WINE_RUN" --start-server

    check "msi: msiexec /i /qn installs" wine_bare msiexec /i "$(winepath_of "$msi")" /qn
    local app="$WINEPREFIX/drive_c/Program Files/Wraithen"
    check "msi: Program Files\\Wraithen holds the zip's files" \
        diff <(unzip -Z1 "$BUILD_DIR/$PACKAGE_NAME.zip" | grep -v '/$' |
            sed "s|^$PACKAGE_NAME/|./|" | sort) <(cd "$app" && find . -type f | sort)
    check_programs "$app" msi
    local added
    added=$(comm -13 <(echo "$shortcuts_before") <(start_menu_shortcuts))
    log "new Start-menu shortcuts: ${added:-none}"
    check "msi: two Start-menu shortcuts, Wraithen to wraithen.exe and Wraithen guide to guide.ru.html" \
        are_the_shortcuts "$added"
    check "msi: the installed programs list Wraithen $VERSION" lists_installed "$VERSION"
    check "msi: the entry's icon is kept by Windows Installer" keeps_entry_icon

    check "msi: $newer_version installs over $VERSION" \
        wine_bare msiexec /i "$(winepath_of "$newer_msi")" /qn
    check "msi: the installed programs list only Wraithen $newer_version" \
        lists_installed "$newer_version"
    check "msi: $newer_version runs" writes_expected_files "$app" team

    check "msi: msiexec /x /qn removes it" wine_bare msiexec /x "$(winepath_of "$newer_msi")" /qn
    check "msi: nothing of it is left (files, shortcuts, registry)" \
        diff <(echo "$before") <(prefix_state)
    all_checks_passed "the installer"
}

STAGES=(install_tools build_qt build_project test_project package check_zip check_msi)

main() {
    local stages=("$@") stage i
    ((${#stages[@]})) || stages=("${STAGES[@]}")
    for stage in "${stages[@]}"; do
        [[ " ${STAGES[*]} " == *" $stage "* ]] || {
            log "unknown stage: $stage"
            exit 2
        }
    done
    for i in "${!stages[@]}"; do
        stage=${stages[i]}
        [[ $stage == install_tools ]] || [[ -n ${QT_PREFIX:-} ]] || locate_qt
        case $stage in
        package | check_zip | check_msi)
            # The packages' name and version, as the build has them.
            [[ -n ${PACKAGE_NAME:-} ]] ||
                { read -r PACKAGE_NAME && read -r VERSION; } <"$BUILD_DIR/windows-package.txt"
            ;;&
        test_project | check_zip | check_msi)
            # The stages left run with one X display and one wine server of
            # the tests' prefix for all their wine runs.
            if [[ -z ${WRAITHEN_WINE_SESSION:-} ]]; then
                log "one wine server and display for: ${stages[*]:i}"
                "$WINE_RUN" --session bash "${BASH_SOURCE[0]}" "${stages[@]:i}"
                return
            fi
            ;;
        esac
        "$stage"
    done
}

main "$@"
