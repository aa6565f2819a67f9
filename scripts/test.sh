#!/usr/bin/env bash
# Sets up and runs every test: the unit tests of both programs on Linux, the Windows build's
# tests under Wine, the end-to-end tests of both programs in a virtual display, and the
# packages (as root: the Debian package is installed and removed again).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test

jobs="$(nproc 2>/dev/null || echo 2)"

cmake --preset linux -DBUILD_TESTING=ON
cmake --build --preset linux -j "$jobs"
cmake --preset windows -DBUILD_TESTING=ON
cmake --build --preset windows -j "$jobs"

# The two builds' tests side by side: each suite has its own virtual displays and Wine
# prefixes, and most of their time is spent waiting for windows. Each log is shown whole.
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
ctest --preset linux -j "$jobs" >"$logs/linux.log" 2>&1 &
linux_tests=$!
# The end-to-end variants under Wine each have a prefix and a display of their own.
ctest --preset windows -j "$jobs" >"$logs/windows.log" 2>&1 &
windows_tests=$!
status=0
wait "$linux_tests" || status=1
wait "$windows_tests" || status=1
cat "$logs/linux.log" "$logs/windows.log"
[ "$status" -eq 0 ] || { echo "Tests failed." >&2; exit 1; }

# The packages a user installs, made by cpack from these builds (scripts/package.sh makes them
# from clean folders): checked, installed, started and removed as a user would, in a virtual
# display; the zip's programs under Wine in the end-to-end tests' prefix, the Windows installer
# in a fresh prefix of its own.
for build in build/linux build/windows; do
  rm -rf "$build/packages"
  (cd "$build" && cpack >/dev/null)
done
cmake --build build/windows --target installer >/dev/null
python3 tests/e2e/run_packages.py \
  --deb build/linux/packages/ossio_*_amd64.deb --zip build/windows/packages/OSSIO-*-windows.zip \
  --installer build/windows/packages/OSSIO-*-setup.exe \
  --work build/package-test --prefix build/windows/e2e-wine/prefix-wine
