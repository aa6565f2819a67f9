#!/usr/bin/env bash
# Builds the two fuzz targets with clang's libFuzzer (outside the normal build) and runs them
# side by side.  Usage: tests/fuzz/run.sh [seconds per target, default 60]
# FUZZ_BUILD_DIR chooses where binaries, corpora, logs and crash files go (default build/fuzz).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
out=${FUZZ_BUILD_DIR:-$top/build/fuzz}
seconds=${1:-60}
mkdir -p "$out"

# The targets are part of the build graph: a clang build of their own, instrumented throughout.
cmake -S "$top" -B "$out/build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOSSIO_FUZZ=ON -DBUILD_TESTING=OFF >"$out/configure.log"
cmake --build "$out/build" --target profile_fuzz number_fuzz -j "$(nproc 2>/dev/null || echo 2)"
cp "$out/build/tests/fuzz/profile_fuzz" "$out/build/tests/fuzz/number_fuzz" "$out/"

# Each target grows its own corpus in the build folder; the seeds are read, never written.
pids=()
for target in profile number; do
  mkdir -p "$out/corpus_$target"
  dict=()
  [ -f "$here/$target.dict" ] && dict=(-dict="$here/$target.dict")
  "$out/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/${target}_" "${dict[@]}" \
    "$out/corpus_$target" "$here/seeds/$target" >"$out/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done
for target in profile number; do
  echo "== $target ($out/$target.log)"
  grep -E '^#[0-9]+.*(DONE|pulse)|ERROR|property failed|SUMMARY' "$out/$target.log" | tail -n 3
done
exit $status
