# shellcheck shell=bash
# Installs the Debian packages that building, running and testing need.
# Sourced by the other scripts; installs only when something is missing.

WRAITHEN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  qt6-translations-l10n locales
  fonts-liberation2 openbox x11-utils
  dosfstools fusefat
)

# The window's tests run under these locales; the C library speaks a
# language only for a locale that has been generated.
WRAITHEN_LOCALES=(ru_RU.UTF-8 en_US.UTF-8)

# Only for the fuzz targets, the benchmarks and the package check.
# shellcheck disable=SC2034 # used by the scripts that source this one
WRAITHEN_CHECK_PACKAGES=(clang libclang-rt-14-dev time dpkg-dev file desktop-file-utils
  lintian appstream help2man)

# Installs WRAITHEN_PACKAGES and any packages named as arguments.
install_deps() {
  install_locales
  local missing=()
  local package
  for package in "${WRAITHEN_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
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
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  for locale in "${wanted[@]}"; do
    grep -qx "$locale UTF-8" /etc/locale.gen ||
      echo "$locale UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen > /dev/null
  done
  "${sudo[@]}" locale-gen
}
