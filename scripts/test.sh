#!/usr/bin/env bash
# Sets up and runs every test: the unit tests of both programs on Linux, the Windows build's
# tests under Wine, the end-to-end tests of both programs in a virtual display, the Debian
# packages' own checks (lintian, hardening-check, piuparts, reprotest), and the packages as a
# user has them (as root: the Debian package is installed and removed again).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test

jobs="$(nproc 2>/dev/null || echo 2)"
logs="$(mktemp -d)"

# The Debian packages are made from the sources alone and checked beside the builds and the
# suites below (tests/packaging/debian_checks.sh), in a process group of their own so that an
# early end stops all of it.
setsid bash tests/packaging/debian_checks.sh build/debian >"$logs/debian.log" 2>&1 &
debian_checks=$!
trap 'kill -- -"$debian_checks" 2>/dev/null || true; rm -rf "$logs"' EXIT

cmake --preset linux -DBUILD_TESTING=ON
cmake --build --preset linux -j "$jobs"
cmake --preset windows -DBUILD_TESTING=ON
cmake --build --preset windows -j "$jobs"

# The two builds' tests side by side: each suite has its own virtual displays and Wine
# prefixes, and most of their time is spent waiting for windows. Each log is shown whole.
ctest --preset linux -j "$jobs" >"$logs/linux.log" 2>&1 &
linux_tests=$!
# The end-to-end variants under Wine each have a prefix and a display of their own.
ctest --preset windows -j "$jobs" >"$logs/windows.log" 2>&1 &
windows_tests=$!
status=0
wait "$linux_tests" || status=1
wait "$windows_tests" || status=1
wait "$debian_checks" || status=1
cat "$logs/linux.log" "$logs/windows.log" "$logs/debian.log"
[ "$status" -eq 0 ] || { echo "Tests failed." >&2; exit 1; }

# The packages a user installs: the Debian package just checked, and the zip made by cpack from
# the Windows build (scripts/package.sh makes both from clean folders). Checked, installed,
# started and removed as a user would, in a virtual display; the zip's programs under Wine in
# the end-to-end tests' prefix.
rm -rf build/windows/packages
(cd build/windows && cpack >/dev/null)
python3 tests/e2e/run_packages.py \
  --deb build/debian/packages/ossio_*_amd64.deb --zip build/windows/packages/OSSIO-*-windows.zip \
  --work build/package-test --prefix build/windows/e2e-wine/prefix-wine
