#!/usr/bin/env bash
# Builds the Debian package into build-package/ and checks it (ctest -L
# package there reruns the checks): its dependencies, its files, and the
# programs run from a scratch root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps "${WRAITHEN_CHECK_PACKAGES[@]}"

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
# CPack, then the checks of what it made (tests/package/).
ctest --preset package -j"$(nproc)"
