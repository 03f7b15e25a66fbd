# shellcheck shell=bash
# Installs the Debian packages that building, running and testing need.
# Sourced by the other scripts; installs only when something is missing.

WRAITHEN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  qt6-translations-l10n qt6-l10n-tools locales
  fonts-liberation2 openbox x11-utils
  dosfstools fusefat
  python3-jsonschema
)

# The window's tests run under these locales; the C library speaks a
# language only for a locale that has been generated.
WRAITHEN_LOCALES=(ru_RU.UTF-8 en_US.UTF-8)

# Only for the fuzz targets, the benchmarks and the package check (pandoc
# makes the operators' guide into the page the packages carry).
# shellcheck disable=SC2034 # used by the scripts that source this one
WRAITHEN_CHECK_PACKAGES=(clang libclang-rt-14-dev time dpkg-dev file desktop-file-utils
  lintian appstream help2man pandoc)

# Only for the Windows build (scripts/windows.sh): the cross compiler, wine
# to run the programs and tests, the host Qt tools of the same version as the
# Windows Qt, and what makes and checks the zip and the installer (pandoc:
# the guide's page).
# shellcheck disable=SC2034 # used by the scripts that source this one
WRAITHEN_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  wine wine64 xvfb xauth x11-apps x11-utils imagemagick unzip qt6-translations-l10n
  cmake ninja-build perl python3 dpkg-dev time
  qt6-base-dev-tools qt6-base-dev qt6-l10n-tools googletest
  wixl icoutils pandoc
)

# Runs a command as root: through sudo unless already root.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs WRAITHEN_PACKAGES and any packages named as arguments; after a
# first argument --no-install-recommends, without what they recommend.
install_deps() {
  local options=()
  if [ "${1:-}" = --no-install-recommends ]; then
    options+=("$1")
    shift
  fi
  install_locales
  local missing=()
  local package
  for package in "${WRAITHEN_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${options[@]}" "${missing[@]}"
  install_locales
}

# Generates the WRAITHEN_LOCALES that are missing (once the locales package is in).
install_locales() {
  command -v locale-gen > /dev/null || return 0
  local locale wanted=()
  for locale in "${WRAITHEN_LOCALES[@]}"; do
    locale -a | grep -qix "${locale%%.*}.utf8" || wanted+=("$locale")
  done
  [ ${#wanted[@]} -eq 0 ] && return 0
  for locale in "${wanted[@]}"; do
    grep -qx "$locale UTF-8" /etc/locale.gen ||
      echo "$locale UTF-8" | as_root tee -a /etc/locale.gen > /dev/null
  done
  as_root locale-gen
}
