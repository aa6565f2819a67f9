#!/usr/bin/env bash
# Sets up (Debian 12, as root), builds and starts the native Linux OSSIO.
#   scripts/run.sh            OSSIO as the user knows it
#   scripts/run.sh setup      with any argument: setup mode ("位置情報取得" in the menu)
# Without a display ($DISPLAY and $WAYLAND_DISPLAY unset) OSSIO stands in a virtual display
# (Xvfb) instead: the script waits until the skeleton stands, saves a screenshot, prints its
# path and ends the program. Safe to run twice.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run

# Without a display, this script runs again inside a virtual display of its own, which
# tests/e2e/xvfb.py makes and names in DISPLAY and OSSIO_VIRTUAL_DISPLAY.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here (DISPLAY and WAYLAND_DISPLAY are not set): OSSIO runs in a virtual display (Xvfb)."
  exec python3 tests/e2e/xvfb.py -- bash scripts/run.sh "$@"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
# The tests are the test command's business; the program needs none of their packages (the
# build leaves the tests out while GoogleTest is missing).
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs" --target ossio
build=build/linux
program="$build/bin/ossio"

if [ -z "${OSSIO_VIRTUAL_DISPLAY:-}" ] || [ "${DISPLAY:-}" != "$OSSIO_VIRTUAL_DISPLAY" ]; then
  exec "$program" "$@"
fi

work="$(mktemp -d)"
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
fi

"$program" "$@" &
program_pid=$!

# The skeleton stands when the program has 20 windows mapped and the screen stops changing.
bones_shown() {
  local count=0 id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/\("ossio" "ossio"\)/ { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      count=$((count + 1))
    fi
  done
  [ "$count" -ge 20 ]
}
deadline=$((SECONDS + 60))
until bones_shown; do
  if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$program_pid" 2>/dev/null; then
    echo "OSSIO did not put its 20 bones on the screen." >&2
    exit 1
  fi
  sleep 0.1
done
previous=""
while :; do
  current="$(import -window root rgb:- 2>/dev/null | md5sum)"
  [ "$current" = "$previous" ] && break
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "The screen did not settle." >&2
    exit 1
  fi
  previous="$current"
  sleep 0.1
done

shot="$PWD/$build/ossio-screenshot.png"
import -window root "$shot"
echo "OSSIO stands in the virtual display $DISPLAY. Screenshot: $shot"

# The platform's own ending: the program closes its windows and saves nothing.
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
