#!/usr/bin/env bash
# The Linux program beside the toolkit's floor (floor.cpp: one empty Qt window), in one run
# and in a virtual display of its own without a window manager:
#   start-up until all windows are mapped (median of $RUNS starts), resident and private
#   memory, CPU and wake-ups while idle for 10 s (there is no timer), and the program's size.
# Needs the linux preset's packages (scripts/setup.sh run) and xvfb.
#   bench/linux/bench.sh [ossio|ossia]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."

program_name="${1:-ossio}"
case "$program_name" in ossio|ossia) ;; *) echo "usage: $0 [ossio|ossia]" >&2; exit 2 ;; esac
runs="${RUNS:-7}"
idle_seconds=10

# The rest runs in a virtual display of its own, which tests/e2e/xvfb.py makes and names in
# DISPLAY and OSSIO_VIRTUAL_DISPLAY.
if [ -z "${OSSIO_VIRTUAL_DISPLAY:-}" ] || [ "${DISPLAY:-}" != "$OSSIO_VIRTUAL_DISPLAY" ]; then
  exec python3 tests/e2e/xvfb.py -- bash "$here/bench.sh" "$@"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs" --target "$program_name" >/dev/null
program="build/linux/bin/$program_name"
out=build/bench-linux
# The floor is built as the program is (RelWithDebInfo, the same compiler).
cmake -S "$here" -B "$out" -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$out" -j "$jobs" >/dev/null

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# stop PID: the platform's own ending (SIGTERM), then wait until the process is gone.
stop() {
  kill "$1" 2>/dev/null || true
  while kill -0 "$1" 2>/dev/null; do sleep 0.01; done
}

# start WINDOWS PROGRAM: prints "PID MILLISECONDS"
start() { "$out/startwatch" "$1" "$2"; }

median() { sort -n | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); print v[m] }'; }

startup_ms() {  # WINDOWS PROGRAM
  local i pid ms
  for ((i = 0; i < runs; i++)); do
    read -r pid ms < <(start "$1" "$2")
    pids+=("$pid")
    stop "$pid"
    echo "$ms"
  done | median
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ { n += $2 } END { print n }' "/proc/$1/status"; }
memory_kib() {  # PID FIELD...: the sum of the smaps_rollup fields
  local pid="$1"
  shift
  awk -v fields="$*" 'BEGIN { split(fields, f, " "); for (i in f) want[f[i] ":"] = 1 }
                      want[$1] { n += $2 } END { print n }' "/proc/$pid/smaps_rollup"
}

program_start="$(startup_ms 20 "$program")"
floor_start="$(startup_ms 1 "$out/floor")"

# Both at once for the rest: memory after start-up, then the idle stretch.
read -r program_pid _ < <(start 20 "$program")
pids+=("$program_pid")
read -r floor_pid _ < <(start 1 "$out/floor")
pids+=("$floor_pid")
program_cpu0="$(cpu_ticks "$program_pid")"; floor_cpu0="$(cpu_ticks "$floor_pid")"
program_wake0="$(wakeups "$program_pid")"; floor_wake0="$(wakeups "$floor_pid")"
sleep "$idle_seconds"  # the measured stretch itself
program_cpu1="$(cpu_ticks "$program_pid")"; floor_cpu1="$(cpu_ticks "$floor_pid")"
program_wake1="$(wakeups "$program_pid")"; floor_wake1="$(wakeups "$floor_pid")"
tick_ms=$((1000 / $(getconf CLK_TCK)))

program_rss="$(memory_kib "$program_pid" Rss)"; floor_rss="$(memory_kib "$floor_pid" Rss)"
program_private="$(memory_kib "$program_pid" Private_Clean Private_Dirty)"
floor_private="$(memory_kib "$floor_pid" Private_Clean Private_Dirty)"
stop "$program_pid"
stop "$floor_pid"

strip -o "$out/$program_name.stripped" "$program"
strip -o "$out/floor.stripped" "$out/floor"
size() { stat -c %s "$1"; }

row() {  # LABEL PROGRAM FLOOR
  awk -v label="$1" -v a="$2" -v b="$3" 'BEGIN {
    ratio = (b > 0) ? sprintf("%.2f", a / b) : "-"
    printf "%-34s %12s %12s %8s\n", label, a, b, ratio }'
}
echo
printf "%-34s %12s %12s %8s\n" "" "$program_name" "floor" "ratio"
row "start-up to all windows mapped, ms" "$program_start" "$floor_start"
row "resident memory (RSS), KiB" "$program_rss" "$floor_rss"
row "private memory, KiB" "$program_private" "$floor_private"
row "CPU while idle ${idle_seconds} s, ms" "$(((program_cpu1 - program_cpu0) * tick_ms))" "$(((floor_cpu1 - floor_cpu0) * tick_ms))"
row "wake-ups while idle ${idle_seconds} s" "$((program_wake1 - program_wake0))" "$((floor_wake1 - floor_wake0))"
row "program file, bytes" "$(size "$program")" "$(size "$out/floor")"
row "program file stripped, bytes" "$(size "$out/$program_name.stripped")" "$(size "$out/floor.stripped")"
echo "(start-up: median of $runs starts; ${program_name}: 20 bone windows, floor: 1 window)"
