#!/usr/bin/env bash
# Builds the packages a user installs, each from a clean build folder, and prints their paths:
#   build/package-linux/ossio_<version>-<revision>_amd64.deb    (Debian 12 and its kin), with
#     its debug symbols (ossio-dbgsym_...) and the source package it is built from
#     (ossio_<version>-<revision>.dsc, scripts/package-deb.sh)
#   build/package-windows/packages/OSSIO-<version>-setup.exe    (Windows, the installer)
#   build/package-windows/packages/OSSIO-<version>-windows.zip  (Windows, to unpack anywhere)
# Sets up first (Debian 12, as root: scripts/setup.sh package). The test command
# (scripts/test.sh) checks, installs and tries both packages.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh package

# CMake's own variable sets how many jobs build; by default one per processor.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
linux=build/package-linux
windows=build/package-windows
rm -rf "$linux" "$windows"

# dpkg-buildpackage says much; its log is shown when it fails.
mkdir -p build
log=build/package-linux.log
bash scripts/package-deb.sh "$linux" >"$log" 2>&1 ||
  { tail -n 60 "$log"; echo "The Debian package failed to build (log: $log)." >&2; exit 1; }
grep "package-deb.sh: note:" "$log" >&2 || true

cmake --preset windows -B "$windows" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$windows" -j "$jobs" >/dev/null
(cd "$windows" && cpack >/dev/null)
cmake --build "$windows" --target installer >/dev/null

for package in "$linux"/*.dsc "$linux"/*.orig.tar.* "$linux"/*.debian.tar.* "$linux"/*.deb \
               "$windows"/packages/*-setup.exe "$windows"/packages/*.zip; do
  echo "$PWD/$package"
done
