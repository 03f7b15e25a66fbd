#!/usr/bin/env bash
# Builds the Debian package into build-package/ and checks it: its
# dependencies, its files, and the programs run from a scratch root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps "${WRAITHEN_CHECK_PACKAGES[@]}"

build="build-package"
read -ra extra_args <<< "${WRAITHEN_CMAKE_ARGS:-}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWRAITHEN_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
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
for file in usr/bin/wraithen usr/bin/wraithen-batch usr/share/applications/wraithen.desktop \
            usr/share/icons/hicolor/scalable/apps/wraithen.svg; do
  check_what="contains /$file"; check test -f "$root/$file"
done
check_what="installs nothing else"
check test "$(cd "$root" && find . -type f | sort | tr '\n' ' ')" = \
  "./usr/bin/wraithen ./usr/bin/wraithen-batch ./usr/share/applications/wraithen.desktop ./usr/share/icons/hicolor/scalable/apps/wraithen.svg "
if command -v desktop-file-validate > /dev/null; then
  check_what="desktop entry is valid"; check desktop-file-validate "$root/usr/share/applications/wraithen.desktop"
fi
check_what="wraithen-batch --version runs"
check "$root/usr/bin/wraithen-batch" --version
check_what="wraithen-batch turns the example into phantom lines"
check cmp <("$root/usr/bin/wraithen-batch" --type individual --tasks examples/tasks.txt \
              --protocol examples/protocol.txt) examples/expected/individual/phantoms.txt

[ "$failures" -eq 0 ] || { echo "$failures package checks failed"; exit 1; }
echo "package checks passed"
