#!/usr/bin/env bash
# Start-up and Save positions with a normal, a 50 MB and a 300 MB settings file: the program's
# own work with the file, on the fake toolkit (bench/settings_file). The files are written to
# the build folder, on the disk the build is on, and removed afterwards.
#   bench/linux/settings_file.sh [RUNS]   (median of RUNS, default 5)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."

jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset linux -DBUILD_TESTING=ON >/dev/null
cmake --build --preset linux -j "$jobs" --target settings_file_bench >/dev/null

work="$(mktemp -d build/bench-settings.XXXXXX)"
trap 'rm -rf "$work"' EXIT
build/linux/bench/settings_file/settings_file_bench "$work" "${1:-5}"
