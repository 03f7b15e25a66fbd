#!/usr/bin/env bash
# Builds the Debian package into build-package/ and checks it: its
# dependencies, its files, and the programs run from a scratch root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps "${WRAITHEN_CHECK_PACKAGES[@]}"

build="build-package"
read -ra extra_args <<< "${WRAITHEN_CMAKE_ARGS:-}"
# Debian's hardening flags on top of the release build's own optimisation.
hardening() {
  DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2" dpkg-buildflags --get "$1"
}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWRAITHEN_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(hardening CPPFLAGS) $(hardening CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(hardening LDFLAGS)" \
  "${extra_args[@]}"
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/wraithen_*.deb)
echo "== built $deb"

failures=0
check() { if "$@"; then echo "ok: ${check_what}"; else echo "FAIL: ${check_what}"; failures=$((failures + 1)); fi; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  check_what="depends on $lib"; check grep -q "$lib" <<< "$depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
check_what="recommends qt6-translations-l10n"; check grep -q qt6-translations-l10n <<< "$recommends"
check_what="qt6-translations-l10n puts qtbase_ru.qm where Qt looks"
check grep -qx /usr/share/qt6/translations/qtbase_ru.qm <(dpkg -L qt6-translations-l10n)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
icons=()
for size in 16 24 32 48 64 128 256; do icons+=("usr/share/icons/hicolor/${size}x$size/apps/wraithen.png"); done
files=(
  usr/bin/wraithen usr/bin/wraithen-batch
  usr/share/applications/wraithen.desktop
  usr/share/doc/wraithen/changelog.gz usr/share/doc/wraithen/copyright
  "${icons[@]}" usr/share/icons/hicolor/scalable/apps/wraithen.svg
  usr/share/man/man1/wraithen-batch.1.gz usr/share/man/man1/wraithen.1.gz
  usr/share/metainfo/invalid.wraithen.wraithen.metainfo.xml
  usr/share/wraithen/translations/wraithen-batch_ru.qm
)
check_what="installs these files and nothing else"
check diff <(printf '%s\n' "${files[@]}" | sort) <(cd "$root" && find . -type f | sed 's|^\./||' | sort)
check_what="desktop entry is valid"
check desktop-file-validate "$root/usr/share/applications/wraithen.desktop"
check_what="AppStream metadata is valid"
check appstreamcli validate --no-net --explain "$root/usr/share/metainfo/invalid.wraithen.wraithen.metainfo.xml"
check_what="AppStream metadata launches the package's desktop entry"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' \
  "$root/usr/share/metainfo/invalid.wraithen.wraithen.metainfo.xml")
check test -f "$root/usr/share/applications/${launchable:-none}"
# Errors and warnings fail (manual pages included: lintian runs man on them);
# the informational and pedantic tags are shown (there are none today).
check_what="lintian finds no error or warning"
check lintian --fail-on error,warning --display-info --pedantic "$deb"
check_what="wraithen-batch --version runs"
check "$root/usr/bin/wraithen-batch" --version
check_what="wraithen-batch turns the example into phantom lines"
check cmp <("$root/usr/bin/wraithen-batch" --type individual --tasks examples/tasks.txt \
              --protocol examples/protocol.txt) examples/expected/individual/phantoms.txt
check_what="wraithen-batch finds its Russian texts under a Russian locale"
check grep -q '^Использование: wraithen-batch' \
  <(env -u LANGUAGE LC_ALL=ru_RU.UTF-8 "$root/usr/bin/wraithen-batch" --help)

[ "$failures" -eq 0 ] || { echo "$failures package checks failed"; exit 1; }
echo "package checks passed"
