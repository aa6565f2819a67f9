#!/usr/bin/env bash
# Builds the packages a user installs, each from a clean build folder, and prints their paths:
#   build/package-linux/packages/ossio_<version>_amd64.deb     (Debian 12 and its kin)
#   build/package-windows/packages/OSSIO-<version>-setup.exe   (Windows, the installer)
#   build/package-windows/packages/OSSIO-<version>-windows.zip (Windows, to unpack anywhere)
# Sets up first (Debian 12, as root: scripts/setup.sh package). The test command
# (scripts/test.sh) installs and tries both packages.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh package

# CMake's own variable sets how many jobs build; by default one per processor.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
linux=build/package-linux
windows=build/package-windows
rm -rf "$linux" "$windows"

# The Linux programs with Debian's build flags for packages (hardening); CMake takes CXXFLAGS
# and LDFLAGS from the environment when it first configures a folder.
(
  eval "$(dpkg-buildflags --export=sh)"
  export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
  cmake --preset linux -B "$linux" -DBUILD_TESTING=OFF >/dev/null
)
cmake --build "$linux" -j "$jobs" >/dev/null
(cd "$linux" && cpack >/dev/null)

cmake --preset windows -B "$windows" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$windows" -j "$jobs" >/dev/null
(cd "$windows" && cpack >/dev/null)
cmake --build "$windows" --target installer >/dev/null

for package in "$linux"/packages/*.deb "$windows"/packages/*-setup.exe "$windows"/packages/*.zip; do
  echo "$PWD/$package"
done
