#!/usr/bin/env bash
# Sets up and runs every test: the unit tests of both programs on Linux, the Windows build's
# tests under Wine and the end-to-end tests of both programs in a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test

jobs="$(nproc 2>/dev/null || echo 2)"

cmake --preset linux -DBUILD_TESTING=ON
cmake --build --preset linux -j "$jobs"
ctest --preset linux -j "$jobs"

cmake --preset windows -DBUILD_TESTING=ON
cmake --build --preset windows -j "$jobs"
# The end-to-end variants under Wine each have a prefix and a display of their own.
ctest --preset windows -j "$jobs"
