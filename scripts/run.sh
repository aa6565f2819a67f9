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

jobs="$(nproc 2>/dev/null || echo 2)"
# The tests are the test command's business; the program needs none of their packages (the
# build leaves the tests out while GoogleTest is missing).
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs" --target ossio
build=build/linux
program="$build/bin/ossio"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

echo "No display here (DISPLAY and WAYLAND_DISPLAY are not set): OSSIO runs in a virtual display (Xvfb)."
work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 30))
until [ -s "$work/display" ]; do
  if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "Xvfb did not start." >&2
    exit 1
  fi
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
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
