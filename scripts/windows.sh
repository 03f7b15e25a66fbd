#!/usr/bin/env bash
# Windows (x86_64, mingw-w64) build: what CMake cannot do itself.
#
#   scripts/windows.sh [stage...]
#       default: install_tools build_qt build_project test_project
#       check_zip, check_msi: only the checks of the zip or of the installer
#
# Qt (Debian's qtbase source plus packaging/windows/qtbase-VERSION.patch) is
# cross-built once and kept outside the work tree, where
# cmake/windows_qt.cmake says (qt-VERSION-win64 in the cache folder). A later
# run finds the stamp there and skips the build. The project itself is an
# ordinary CMake cross build (the windows preset): its tests, and the checks of
# what a user unpacks or installs (tests/windows/, with CPack's zip and
# installer as their fixtures), run under wine through ctest. Every wine run
# goes through the build's wrapper (tests/wine_run.sh.in), and ctest runs in
# one X display and one wine server for the prefix of the tests and the zip,
# kept up throughout.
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
# The build's wine wrapper.
WINE_RUN=$BUILD_DIR/tests/wine_run.sh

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

# --- the project -------------------------------------------------------------

build_project() {
    log "cross-building Wraithen into $BUILD_DIR"
    (cd "$ROOT" && cmake --preset windows -B "$BUILD_DIR" \
        -DWRAITHEN_WERROR="${WRAITHEN_WERROR:-OFF}" >/dev/null)
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

# Every test that can run on Windows and the checks of the zip and the
# installer (tests/windows/), under wine, as `ctest` in the build tree runs
# them by hand (the build knows the prefix and the DLLs), in one X display and
# one wine server of the tests' prefix for all their wine runs; ctest's own
# arguments follow (-L zip: only the zip's checks).
run_ctest() {
    "$WINE_RUN" --session ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 900 "$@"
}

test_project() {
    log "running the tests and the checks of the zip and the installer under wine"
    run_ctest
}
check_zip() { run_ctest -L zip; }
check_msi() { run_ctest -L msi; }

STAGES=(install_tools build_qt build_project test_project check_zip check_msi)
DEFAULT_STAGES=(install_tools build_qt build_project test_project)

main() {
    local stages=("$@") stage
    ((${#stages[@]})) || stages=("${DEFAULT_STAGES[@]}")
    for stage in "${stages[@]}"; do
        [[ " ${STAGES[*]} " == *" $stage "* ]] || {
            log "unknown stage: $stage"
            exit 2
        }
    done
    for stage in "${stages[@]}"; do
        [[ $stage == install_tools ]] || [[ -n ${QT_PREFIX:-} ]] || locate_qt
        "$stage"
    done
}

main "$@"
