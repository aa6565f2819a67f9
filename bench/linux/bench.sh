#!/usr/bin/env bash
# The Linux program paired with the toolkit's floors, in a virtual display of its own without a
# window manager. Start-up until all windows are mapped is timed in interleaved pairs (program,
# floor, program, floor, ...), so that a noisy machine slows both alike; the figures are the
# median of the per-pair ratios and its spread (the middle half of the ratios), and the same for
# the CPU time spent by then (the program's and the X server's), which waiting for a busy
# machine's CPU does not lengthen:
#   floor20  the program's inherent work in plain Qt: 20 shaped windows with their pictures,
#            standing where the program, started with the shipped pose, stands its bones
#   floor    one empty Qt window
# Then private and resident memory after start-up, CPU and wake-ups while idle for 10 s (there
# is no timer: both must be 0) and the file sizes.
# Needs the linux preset's packages (scripts/setup.sh run) and xvfb.
#   bench/linux/bench.sh [ossio|ossia]      PAIRS=N sets the pairs per floor (default 31)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."

program_name="${1:-ossio}"
case "$program_name" in ossio|ossia) ;; *) echo "usage: $0 [ossio|ossia]" >&2; exit 2 ;; esac
pairs="${PAIRS:-31}"
idle_seconds=10

# The rest runs in a virtual display of its own, which tests/e2e/xvfb.py makes and names in
# DISPLAY and OSSIO_VIRTUAL_DISPLAY.
if [ -z "${OSSIO_VIRTUAL_DISPLAY:-}" ] || [ "${DISPLAY:-}" != "$OSSIO_VIRTUAL_DISPLAY" ]; then
  exec python3 tests/e2e/xvfb.py -- bash "$here/bench.sh" "$@"
fi

# The floors are built with the program, by the same compiler with the same flags.
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs" --target "$program_name" floor floor20 startwatch >/dev/null
floor1=build/linux/bench/floor
floor20=build/linux/bench/floor20
startwatch=build/linux/bench/startwatch

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# The program in a folder of its own with the shipped pose beside it, whatever pose the build's
# copy has saved; the floor stands its windows where the program stands its bones.
character="${program_name^^}"
mkdir "$work/program"
cp "build/linux/bin/$program_name" "$work/program/"
cp "characters/$character/$character.ini" "$work/program/"
program="$work/program/$program_name"
read -r -a places < <(python3 bench/pose.py "$character")
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# The fields of /proc/PID/stat after the program's name, which may hold blanks and brackets.
stat_fields() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null; }
# ended PID: the process is gone or only a zombie is left (startwatch has gone: whoever
# inherited the process reaps it in its own time).
ended() { [ ! -e "/proc/$1" ] || [ "$(stat_fields "$1" | awk '{ print $1 }')" = Z ]; }

# stop PID: the platform's own ending (SIGTERM), then wait until the process has ended.
stop() {
  kill "$1" 2>/dev/null || true
  until ended "$1"; do sleep 0.005; done
}

# start WINDOWS PROGRAM [ARGUMENT...]: prints "PID MILLISECONDS CPU-MILLISECONDS
# SERVER-CPU-MILLISECONDS"
start() { "$startwatch" "$@"; }

timed() {  # WINDOWS PROGRAM [ARGUMENT...]: prints the milliseconds to all windows mapped and the CPU's
  local pid ms cpu
  read -r pid ms cpu _ < <(start "$@")
  pids+=("$pid")
  stop "$pid"
  echo "$ms $cpu"
}

# paired FLOOR_WINDOWS FLOOR [ARGUMENT...]: two lines, the start-up's time and its CPU time,
# each "median-ratio q1 q3 program-median floor-median"
paired() {
  local i
  for ((i = 0; i < pairs; i++)); do
    echo "$(timed 20 "$program") $(timed "$@")"
  done | awk '{ r[NR] = $1 / $3; a[NR] = $1; b[NR] = $3; cr[NR] = $2 / $4; ca[NR] = $2; cb[NR] = $4 }
    function sort(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j > 0 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    }
    function summary(r, a, b, n) {
      sort(r, n); sort(a, n); sort(b, n)
      printf "%.3f %.3f %.3f %.1f %.1f\n", r[int((n + 1) / 2)], r[int((n + 3) / 4)], r[int((3 * n + 1) / 4)], a[int((n + 1) / 2)], b[int((n + 1) / 2)]
    }
    END { summary(r, a, b, NR); summary(cr, ca, cb, NR) }'
}

{ read -r ratio20 q1_20 q3_20 program_ms20 floor20_ms
  read -r cratio20 cq1_20 cq3_20 program_cpu_ms20 floor20_cpu_ms; } < <(paired 20 "$floor20" "${places[@]}")
{ read -r ratio1 q1_1 q3_1 program_ms1 floor1_ms
  read -r cratio1 cq1_1 cq3_1 program_cpu_ms1 floor1_cpu_ms; } < <(paired 1 "$floor1")

cpu_ticks() { stat_fields "$1" | awk '{ print $12 + $13 }'; }
wakeups() {  # PID: context switches of all its threads (Qt reads X events in a thread of its own)
  cat "/proc/$1"/task/*/status |
    awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ { n += $2 } END { print n }'
}
memory_kib() {  # PID FIELD...: the sum of the smaps_rollup fields
  local pid="$1"
  shift
  awk -v fields="$*" 'BEGIN { split(fields, f, " "); for (i in f) want[f[i] ":"] = 1 }
                      want[$1] { n += $2 } END { print n }' "/proc/$pid/smaps_rollup"
}

# Both at once for the rest: memory after start-up, then the idle stretch.
read -r program_pid _ _ _ < <(start 20 "$program")
pids+=("$program_pid")
read -r floor_pid _ _ _ < <(start 20 "$floor20" "${places[@]}")
pids+=("$floor_pid")
sleep 1  # the last pictures drawn and the last restack done: idle from here on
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

strip -o "$work/program.stripped" "$program"
strip -o "$work/floor20.stripped" "$floor20"
size() { stat -c %s "$1"; }

row() {  # LABEL PROGRAM FLOOR
  awk -v label="$1" -v a="$2" -v b="$3" 'BEGIN {
    ratio = (b > 0) ? sprintf("%.2f", a / b) : "-"
    printf "%-38s %12s %12s %8s\n", label, a, b, ratio }'
}
echo
echo "start-up to all windows mapped, $pairs interleaved pairs each (median ratio, middle half):"
printf "  %s / floor20 (20 windows): %s  [%s .. %s]   medians %s ms / %s ms\n" \
  "$program_name" "$ratio20" "$q1_20" "$q3_20" "$program_ms20" "$floor20_ms"
printf "  %s / floor (1 window):     %s  [%s .. %s]   medians %s ms / %s ms\n" \
  "$program_name" "$ratio1" "$q1_1" "$q3_1" "$program_ms1" "$floor1_ms"
echo "CPU time by then, the program's and the X server's, same pairs:"
printf "  %s / floor20 (20 windows): %s  [%s .. %s]   medians %s ms / %s ms\n" \
  "$program_name" "$cratio20" "$cq1_20" "$cq3_20" "$program_cpu_ms20" "$floor20_cpu_ms"
printf "  %s / floor (1 window):     %s  [%s .. %s]   medians %s ms / %s ms\n" \
  "$program_name" "$cratio1" "$cq1_1" "$cq3_1" "$program_cpu_ms1" "$floor1_cpu_ms"
echo
printf "%-38s %12s %12s %8s\n" "" "$program_name" "floor20" "ratio"
row "private memory, KiB" "$program_private" "$floor_private"
row "resident memory (RSS), KiB" "$program_rss" "$floor_rss"
row "CPU while idle ${idle_seconds} s, ms" "$(((program_cpu1 - program_cpu0) * tick_ms))" "$(((floor_cpu1 - floor_cpu0) * tick_ms))"
row "wake-ups while idle ${idle_seconds} s" "$((program_wake1 - program_wake0))" "$((floor_wake1 - floor_wake0))"
row "program file, bytes" "$(size "$program")" "$(size "$floor20")"
row "program file stripped, bytes" "$(size "$work/program.stripped")" "$(size "$work/floor20.stripped")"
