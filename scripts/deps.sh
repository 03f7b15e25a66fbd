# shellcheck shell=bash
# Installs the Debian packages that building, running and testing need.
# Sourced by the other scripts; installs only when something is missing.

WRAITHEN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
)

# Only for the fuzz targets, the benchmarks and the package check.
# shellcheck disable=SC2034 # used by the scripts that source this one
WRAITHEN_CHECK_PACKAGES=(clang libclang-rt-14-dev time dpkg-dev file desktop-file-utils)

# Installs WRAITHEN_PACKAGES and any packages named as arguments.
install_deps() {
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
}
