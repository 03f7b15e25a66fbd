#!/usr/bin/env bash
# The Debian package as users get it, one check a run, registered as ctest
# tests with label package by tests/package/CMakeLists.txt: its fields, its
# files and the programs run from the root it is unpacked into. CPack and the
# unpacking are the tests' fixtures.
#   checks.sh BUILD_DIR SOURCE_DIR CHECK [ARGUMENT]
set -euo pipefail
build=$1
source_dir=$2
check=$3
shift 3
root=$build/package-root
desktop=$root/usr/share/applications/wraithen.desktop
metainfo=$root/usr/share/metainfo/invalid.wraithen.wraithen.metainfo.xml

# The one package CPack made.
deb() {
  local debs
  debs=("$build"/wraithen_*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "not one package in $build: ${debs[*]}" >&2
    return 1
  fi
  echo "${debs[0]}"
}

cpack_package() {
  rm -f "$build"/wraithen_*.deb
  (cd "$build" && cpack -G DEB --config CPackConfig.cmake)
  echo "== built $(deb)"
}

unpack() {
  rm -rf "$root"
  dpkg-deb -x "$(deb)" "$root"
}

depends() {
  local depends
  depends=$(dpkg-deb -f "$(deb)" Depends)
  echo "Depends: $depends"
  grep -q "$1" <<< "$depends"
}

recommends_translations() {
  local recommends
  recommends=$(dpkg-deb -f "$(deb)" Recommends)
  echo "Recommends: $recommends"
  grep -q qt6-translations-l10n <<< "$recommends"
}

# qt6-translations-l10n puts qtbase_ru.qm where Qt looks.
translations_where_qt_looks() {
  grep -qx /usr/share/qt6/translations/qtbase_ru.qm <(dpkg -L qt6-translations-l10n)
}

# The package installs these files and nothing else.
files() {
  local icons=() size
  local sizes
  read -ra sizes < "$source_dir/packaging/icons/sizes"
  for size in "${sizes[@]}"; do
    icons+=("usr/share/icons/hicolor/${size}x$size/apps/wraithen.png")
  done
  local files=(
    usr/bin/wraithen usr/bin/wraithen-batch
    usr/share/applications/wraithen.desktop
    usr/share/doc/wraithen/changelog.gz usr/share/doc/wraithen/copyright
    usr/share/doc/wraithen/guide.ru.html usr/share/doc-base/wraithen.guide-ru
    "${icons[@]}" usr/share/icons/hicolor/scalable/apps/wraithen.svg
    usr/share/man/man1/wraithen-batch.1.gz usr/share/man/man1/wraithen.1.gz
    usr/share/metainfo/invalid.wraithen.wraithen.metainfo.xml
    usr/share/wraithen/translations/wraithen-batch_ru.qm
  )
  diff <(printf '%s\n' "${files[@]}" | sort) <(cd "$root" && find . -type f | sed 's|^\./||' | sort)
}

desktop_valid() { desktop-file-validate "$desktop"; }

# The text in Cyrillic letters, as the packages' Russian texts are.
cyrillic() { LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}'; }

desktop_russian() {
  grep -qx 'Name\[ru\]=.\+' "$desktop" && sed -n 's/^Comment\[ru\]=//p' "$desktop" | cyrillic
}

# The page made from docs/guide.ru.md: its title, its pictures as data, not
# as files beside it.
guide() {
  local page=$root/usr/share/doc/wraithen/guide.ru.html
  grep -q '<title>Wraithen: руководство оператора</title>' "$page" &&
    grep -q '<img src="data:image/png;base64,' "$page" && ! grep -q '<img src="[^d]' "$page"
}

appstream_valid() { appstreamcli validate --no-net --explain "$metainfo"; }

# The metadata launches the package's desktop entry.
appstream_launchable() {
  local launchable
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  test -f "$root/usr/share/applications/${launchable:-none}"
}

appstream_russian() {
  grep -q '<name xml:lang="ru">.' "$metainfo" &&
    sed -n 's|.*<summary xml:lang="ru">\(.*\)</summary>.*|\1|p' "$metainfo" | cyrillic
}

# Errors and warnings fail (manual pages included: lintian runs man on them);
# the informational and pedantic tags are shown (there are none today).
lintian_clean() { lintian --fail-on error,warning --display-info --pedantic "$(deb)"; }

batch_version() { "$root/usr/bin/wraithen-batch" --version; }

# The batch command turns the example into phantom lines.
batch_example() {
  cmp <("$root/usr/bin/wraithen-batch" --type individual --tasks "$source_dir/examples/tasks.txt" \
    --protocol "$source_dir/examples/protocol.txt") "$source_dir/examples/expected/individual/phantoms.txt"
}

# The batch command finds its Russian texts under a Russian locale.
batch_russian() {
  grep -q '^Использование: wraithen-batch' \
    <(env -u LANGUAGE LC_ALL=ru_RU.UTF-8 "$root/usr/bin/wraithen-batch" --help)
}

case $check in
  cpack_package | unpack | depends | recommends_translations | translations_where_qt_looks | \
    files | desktop_valid | desktop_russian | guide | appstream_valid | appstream_launchable | \
    appstream_russian | lintian_clean | batch_version | batch_example | batch_russian)
    "$check" "$@"
    ;;
  *)
    echo "checks.sh: no such check: $check" >&2
    exit 2
    ;;
esac
