#!/usr/bin/env bash
# Builds the Debian package into build-package/ and checks it: its
# dependencies, its files, and the programs run from a scratch root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps "${WRAITHEN_CHECK_PACKAGES[@]}"

build="build-package"  # the package preset's
read -ra extra_args <<< "${WRAITHEN_CMAKE_ARGS:-}"
# Debian's hardening flags on top of the release build's own optimisation.
hardening() {
  DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2" dpkg-buildflags --get "$1"
}
cmake --preset package \
  -DCMAKE_CXX_FLAGS="$(hardening CPPFLAGS) $(hardening CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(hardening LDFLAGS)" \
  "${extra_args[@]}"
cmake --build --preset package -j"$(nproc)"
rm -f "$build"/wraithen_*.deb
cpack --preset package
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
  usr/share/doc/wraithen/guide.ru.html usr/share/doc-base/wraithen.guide-ru
  "${icons[@]}" usr/share/icons/hicolor/scalable/apps/wraithen.svg
  usr/share/man/man1/wraithen-batch.1.gz usr/share/man/man1/wraithen.1.gz
  usr/share/metainfo/invalid.wraithen.wraithen.metainfo.xml
  usr/share/wraithen/translations/wraithen-batch_ru.qm
)
check_what="installs these files and nothing else"
check diff <(printf '%s\n' "${files[@]}" | sort) <(cd "$root" && find . -type f | sed 's|^\./||' | sort)
desktop="$root/usr/share/applications/wraithen.desktop"
metainfo="$root/usr/share/metainfo/invalid.wraithen.wraithen.metainfo.xml"
check_what="desktop entry is valid"
check desktop-file-validate "$desktop"
# The text in Cyrillic letters, as the packages' Russian texts are.
cyrillic() { LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}'; }
russian_desktop_entry() {
  grep -qx 'Name\[ru\]=.\+' "$desktop" && sed -n 's/^Comment\[ru\]=//p' "$desktop" | cyrillic
}
russian_metainfo() {
  grep -q '<name xml:lang="ru">.' "$metainfo" &&
    sed -n 's|.*<summary xml:lang="ru">\(.*\)</summary>.*|\1|p' "$metainfo" | cyrillic
}
# The page made from docs/guide.ru.md: its title, its pictures as data, not
# as files beside it.
is_guide() {
  grep -q '<title>Wraithen: руководство оператора</title>' "$1" &&
    grep -q '<img src="data:image/png;base64,' "$1" && ! grep -q '<img src="[^d]' "$1"
}
check_what="desktop entry has a Russian name and comment"
check russian_desktop_entry
check_what="the operators' guide, guide.ru.html, with its pictures inside"
check is_guide "$root/usr/share/doc/wraithen/guide.ru.html"
check_what="AppStream metadata is valid"
check appstreamcli validate --no-net --explain "$metainfo"
check_what="AppStream metadata launches the package's desktop entry"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
check test -f "$root/usr/share/applications/${launchable:-none}"
check_what="AppStream metadata has a Russian name and summary"
check russian_metainfo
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
