#!/usr/bin/env bash
# Windows (x86_64, mingw-w64) build.
#
#   scripts/windows.sh [stage...]
#       default: install_tools build_qt build_project test_project package_zip check_zip
#
# Qt 6.4.2 (Debian's qtbase source plus packaging/windows/qtbase-6.4.2.patch)
# is cross-built once and kept outside the work tree, in
#   ${WRAITHEN_CACHE_DIR:-$HOME/.cache/wraithen}/qt-6.4.2-win64
# A later run finds the stamp there and skips the build.
#
# Environment:
#   WRAITHEN_CACHE_DIR    cache root (default ~/.cache/wraithen)
#   WRAITHEN_SCRATCH_DIR  where qtbase is unpacked and built (default /tmp)
#   WRAITHEN_JOBS         parallel jobs (default: all cores)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QT_VERSION=6.4.2
CACHE_DIR=${WRAITHEN_CACHE_DIR:-$HOME/.cache/wraithen}
QT_PREFIX=$CACHE_DIR/qt-$QT_VERSION-win64
QT_STAMP=$QT_PREFIX/.wraithen-complete
QT_LOG=$CACHE_DIR/qt-$QT_VERSION-win64-build.log
SCRATCH_DIR=${WRAITHEN_SCRATCH_DIR:-${TMPDIR:-/tmp}/wraithen-qt-$QT_VERSION-win64}
JOBS=${WRAITHEN_JOBS:-$(nproc)}
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
QT_PATCH=$ROOT/packaging/windows/qtbase-$QT_VERSION.patch
# Debian's wine64 keeps its loader out of PATH.
WINE64=/usr/lib/wine/wine64
MINGW_DLL_DIRS=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)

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

# Waits for the wine server of the prefix to end, as it does a few seconds
# after its last program; one kept alive by wine's own services is stopped.
end_wineserver() {
    timeout 30 wineserver -w || wineserver -k || true
}

packages_missing() {
    local pkg status
    for pkg in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        [[ $status == "install ok installed" ]] || return 0
    done
    return 1
}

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
        >/etc/apt/sources.list.d/wraithen-deb-src.sources
    return 0
}

install_tools() {
    local packages=(
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
        wine wine64 xvfb xauth x11-apps x11-utils imagemagick zip unzip qt6-translations-l10n
        cmake ninja-build perl python3 dpkg-dev time
        qt6-base-dev-tools qt6-base-dev
        googletest shellcheck
    )
    local need_update=0
    ensure_deb_src && need_update=1
    if packages_missing "${packages[@]}"; then
        need_update=1
    fi
    if ((need_update)); then
        log "installing build tools"
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
    fi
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

# Windows programs built here run under wine64 with Qt's and mingw's DLLs
# found through WINEPATH. A wineserver left over from an earlier run keeps
# new windows from showing, so wait for it to exit first.
setup_wine() {
    export WINEPREFIX=${WINEPREFIX:-$CACHE_DIR/wine64}
    export WINEDEBUG=${WINEDEBUG:--all}
    local dirs=("$QT_PREFIX/bin" "${MINGW_DLL_DIRS[@]}")
    WINEPATH=$(IFS=';' && echo "${dirs[*]}")
    export WINEPATH
    # wine drops QT_* variables of the host and passes WINEQT_* on as QT_*.
    # Without a console QtTest's plain output goes to OutputDebugString.
    export WINEQT_FORCE_STDERR_LOGGING=1
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        log "initialising wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        "$WINE64" wineboot -i
    fi
    end_wineserver
}

# --- the project on Windows -------------------------------------------------

BUILD_DIR=${WRAITHEN_WINDOWS_BUILD_DIR:-$ROOT/build-windows}
MINGW_RUNTIME_DLLS=(libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)

build_project() {
    log "cross-building Wraithen into $BUILD_DIR"
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DWRAITHEN_QT_PREFIX="$QT_PREFIX" \
        -DWRAITHEN_WERROR="${WRAITHEN_WERROR:-OFF}" >/dev/null
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

# Every test that can run on Windows, under wine; the window's on a virtual
# display with Qt's Windows platform plugin.
test_project() {
    setup_wine
    log "running the tests under wine"
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j 1 --timeout 900
    end_wineserver
}

project_version() {
    sed -n 's/^project(Wraithen VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt"
}

find_runtime_dll() {
    local dir
    for dir in "${MINGW_DLL_DIRS[@]}"; do
        [[ -f $dir/$1 ]] && { echo "$dir/$1"; return; }
    done
    log "mingw runtime $1 not found"
    exit 1
}

# The folder users unpack: both programs, the Qt and mingw DLLs they load,
# Qt's Windows platform plugin and style, Qt's own Russian and English
# translations where Qt looks for them (translations/ beside the program),
# the read-mes and the sample files.
package_zip() {
    local name stage
    name=Wraithen-$(project_version)-win64
    stage=$BUILD_DIR/zip/$name
    log "assembling $name.zip"
    rm -rf "$BUILD_DIR/zip" "$BUILD_DIR/$name.zip"
    mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations" "$stage/examples"
    cp "$BUILD_DIR/window/wraithen.exe" "$BUILD_DIR/batch/wraithen-batch.exe" "$stage/"
    local dll
    for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$QT_PREFIX/bin/$dll.dll" "$stage/"; done
    for dll in "${MINGW_RUNTIME_DLLS[@]}"; do cp "$(find_runtime_dll "$dll")" "$stage/"; done
    cp "$QT_PREFIX/plugins/platforms/qwindows.dll" "$stage/platforms/"
    cp "$QT_PREFIX/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
    cp /usr/share/qt6/translations/qtbase_ru.qm /usr/share/qt6/translations/qtbase_en.qm \
        "$stage/translations/"
    cp "$ROOT/packaging/windows/README.ru.txt" "$ROOT/packaging/windows/README.txt" "$stage/"
    cp "$ROOT/examples/tasks.txt" "$ROOT/examples/protocol.txt" "$stage/examples/"
    # The runtime DLLs carry debug information and Qt's their symbol tables;
    # neither is needed to run, and together they are more than half the size.
    find "$stage" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
    (cd "$BUILD_DIR/zip" && zip -qr -9 "../$name.zip" "$name")
    log "built $BUILD_DIR/$name.zip ($(du -h "$BUILD_DIR/$name.zip" | cut -f1);" \
        "unpacked $(du -sh "$stage" | cut -f1))"
}

# The zip unpacked into an empty folder, with no Qt or mingw paths set: the
# batch command's files for the README example must equal the Linux build's
# byte for byte, and the window must start; its picture is kept beside the zip.
check_zip() {
    local name unpacked linux_batch
    name=Wraithen-$(project_version)-win64
    unpacked=$(mktemp -d)
    # shellcheck disable=SC2064 # the folder is fixed now
    trap "rm -rf '$unpacked'" RETURN
    (cd "$unpacked" && unzip -q "$BUILD_DIR/$name.zip")
    setup_wine
    # Only what the folder itself holds.
    unset WINEPATH
    local app=$unpacked/$name
    linux_batch=$ROOT/build/batch/wraithen-batch
    if [[ ! -x $linux_batch ]]; then
        cmake -S "$ROOT" -B "$ROOT/build" >/dev/null
        cmake --build "$ROOT/build" -j "$JOBS" --target wraithen-batch >/dev/null
    fi
    local failures=0 type
    for type in team individual; do
        mkdir -p "$unpacked/linux-$type" "$unpacked/windows-$type"
        "$linux_batch" --type "$type" --tasks "$ROOT/examples/tasks.txt" \
            --protocol "$ROOT/examples/protocol.txt" --name "Фантомы" \
            --output "$unpacked/linux-$type/phantoms.txt"
        (cd "$app" && "$WINE64" wraithen-batch.exe --type "$type" --tasks examples/tasks.txt \
            --protocol examples/protocol.txt --name "Фантомы" \
            --output "$(winepath_of "$unpacked/windows-$type/phantoms.txt")")
        if diff -r "$unpacked/linux-$type" "$unpacked/windows-$type"; then
            log "ok: wraithen-batch.exe --type $type writes the Linux build's files"
        else
            log "FAIL: wraithen-batch.exe --type $type differs from the Linux build"
            failures=$((failures + 1))
        fi
        # Standard input and output carry the bytes unchanged.
        if cmp <("$linux_batch" --type "$type" --tasks "$ROOT/examples/tasks.txt" --protocol - \
                <"$ROOT/examples/protocol.txt") \
            <(cd "$app" && "$WINE64" wraithen-batch.exe --type "$type" --tasks examples/tasks.txt \
                --protocol - <"$ROOT/examples/protocol.txt"); then
            log "ok: wraithen-batch.exe --type $type on standard streams"
        else
            log "FAIL: wraithen-batch.exe --type $type on standard streams"
            failures=$((failures + 1))
        fi
    done
    check_console_text "$app" "$linux_batch" "$unpacked" || failures=$((failures + 1))
    check_window_starts "$app" || failures=$((failures + 1))
    end_wineserver
    ((failures == 0)) || {
        log "$failures checks of the unpacked zip failed"
        exit 1
    }
    log "the unpacked zip runs both programs"
}

# On a console the batch command writes text, not bytes: Cyrillic phantom
# lines (Windows-1251) and a Russian message (UTF-8) must read as the Linux
# build's do. Under a terminal, wine gives the program a console.
check_console_text() {
    local app=$1 linux_batch=$2 scratch=$3 expected actual
    iconv -f cp1251 -t utf-8 "$ROOT/examples/protocol.txt" | sed 's/Petrov/Петров/' |
        iconv -f utf-8 -t cp1251 >"$scratch/cyrillic.txt"
    printf 'not a protocol line\r\n' >"$scratch/unreadable.txt"
    local protocol runs=()
    for protocol in cyrillic unreadable; do
        runs+=("$WINE64 wraithen-batch.exe --type team --tasks examples/tasks.txt --protocol '$(winepath_of "$scratch/$protocol.txt")';")
    done
    expected=$({
        "$linux_batch" --type team --tasks "$ROOT/examples/tasks.txt" \
            --protocol "$scratch/cyrillic.txt" | iconv -f cp1251 -t utf-8
        "$linux_batch" --type team --tasks "$ROOT/examples/tasks.txt" \
            --protocol "$scratch/unreadable.txt" 2>&1 || true
    } | tr -d '\r')
    # The terminal's CRs go, and so do the cursor and title codes of wine's console.
    actual=$(cd "$app" && LANG=C.UTF-8 script -qc "${runs[*]}" /dev/null |
        tr -d '\r' | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/\x1b\][^\x07]*\x07//g')
    if [[ $actual == "$expected" ]]; then
        log "ok: wraithen-batch.exe writes Cyrillic lines and messages as text on a console"
    else
        log "FAIL: wraithen-batch.exe on a console differs from the Linux build:"
        diff <(echo "$expected") <(echo "$actual") || true
        return 1
    fi
}

# A Unix path as the Windows programs under wine see it.
winepath_of() { echo "Z:${1//\//\\}"; }

# Starts wraithen.exe from `app` on a virtual display, waits for its window
# and keeps a screenshot of it as build-windows/wraithen-windows.png.
check_window_starts() {
    local app=$1 shot=$BUILD_DIR/wraithen-windows.png
    rm -f "$shot"
    # A wine server left from the runs without a display would keep the
    # window from showing on this one.
    end_wineserver
    # shellcheck disable=SC2016 # expanded by the inner shell
    xvfb-run -a -s "-screen 0 1100x800x24" bash -c '
        cd "$1" && "$2" wraithen.exe & pid=$!
        for _ in $(seq 60); do
            sleep 1
            xwininfo -root -tree 2>/dev/null | grep -q "\"Wraithen\"" && break
        done
        sleep 2
        xwininfo -root -tree | grep -q "\"Wraithen\"" || { echo "no window"; kill $pid; exit 1; }
        import -window root "$3"
        wineserver -k
        wait $pid || true' _ "$app" "$WINE64" "$shot" || {
        log "FAIL: wraithen.exe showed no window"
        return 1
    }
    log "ok: wraithen.exe starts from the unpacked zip (picture: $shot)"
}

main() {
    local stages=("$@")
    ((${#stages[@]})) ||
        stages=(install_tools build_qt build_project test_project package_zip check_zip)
    local stage
    for stage in "${stages[@]}"; do
        case $stage in
        install_tools | build_qt | setup_wine | build_project | test_project | package_zip | \
            check_zip) "$stage" ;;
        *)
            log "unknown stage: $stage"
            exit 2
            ;;
        esac
    done
}

main "$@"
