#!/usr/bin/env bash
# Sets up and runs every test: the unit tests of both programs on Linux, the same with
# AddressSanitizer and UndefinedBehaviorSanitizer (and the end-to-end scenarios without a window
# manager against the sanitized programs), the Windows build's tests under Wine, the end-to-end
# tests of both programs in a virtual display, the Debian packages' own checks (lintian,
# hardening-check, piuparts, reprotest), and the packages as a user has them (as root: the
# Debian package is installed and removed again).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test

jobs="$(nproc 2>/dev/null || echo 2)"
logs="$(mktemp -d)"

# The Debian packages are made from the sources alone and checked beside the builds below
# (tests/packaging/debian_checks.sh), in a process group of their own so that an early end
# stops all of it.
setsid bash tests/packaging/debian_checks.sh build/debian >"$logs/debian.log" 2>&1 &
debian_checks=$!
trap 'kill -- -"$debian_checks" 2>/dev/null || true; rm -rf "$logs"' EXIT

for preset in linux linux-asan windows; do
  cmake --preset "$preset" -DBUILD_TESTING=ON
  cmake --build --preset "$preset" -j "$jobs"
done

# A suite's output as it comes, each line marked with the preset's name, then its result. A
# sanitizer report fails the sanitized suite even where the process it ended did not fail a
# test (an end-to-end program's output goes nowhere): the test preset has them written to files.
reports=build/linux-asan/sanitizer
rm -f "$reports"/report.*
suite() {
  local preset="$1" status=0
  ctest --preset "$preset" -j "$jobs" 2>&1 | sed -u "s/^/[$preset] /" || status=1
  if [ "$preset" = linux-asan ] && compgen -G "$reports/report.*" >/dev/null; then
    for report in "$reports"/report.*; do
      echo "[$preset] sanitizer report $report:"
      sed "s/^/[$preset]   /" "$report"
    done
    status=1
  fi
  if [ "$status" -eq 0 ]; then
    echo "[$preset] suite passed"
  else
    echo "[$preset] suite FAILED (log: build/$preset/Testing/Temporary/LastTest.log)"
  fi
  return "$status"
}

# The Debian checks end before the suites start: the suites' desktops, compositors and Wine
# wait for what they see, and a machine busy with builds besides has made them wait too long.
status=0
if wait "$debian_checks"; then
  sed "s/^/[debian] /" "$logs/debian.log"
  echo "[debian] checks passed"
else
  sed "s/^/[debian] /" "$logs/debian.log"
  echo "[debian] checks FAILED"
  status=1
fi
# One suite after another, each running its tests side by side.
for preset in linux linux-asan windows; do
  suite "$preset" || status=1
done
[ "$status" -eq 0 ] || { echo "Tests failed." >&2; exit 1; }

# The packages a user installs: the Debian package just checked, and the zip made by cpack from
# the Windows build and the installer NSIS makes of the same files (scripts/package.sh makes
# them from clean folders). Checked, installed, started and removed as a user would, in a
# virtual display; the zip's programs under Wine in the end-to-end tests' prefix, the installer
# in a fresh prefix of its own.
rm -rf build/windows/packages
(cd build/windows && cpack >/dev/null)
cmake --build build/windows --target installer >/dev/null
python3 tests/e2e/run_packages.py \
  --deb build/debian/packages/ossio_*_amd64.deb --zip build/windows/packages/OSSIO-*-windows.zip \
  --installer build/windows/packages/OSSIO-*-setup.exe \
  --work build/package-test --prefix build/windows/e2e-wine/prefix-wine
