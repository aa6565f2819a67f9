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

flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -I"$top")
platform=("$top"/platform/*.cpp "$top"/platform/posix/*.cpp)
clang++ "${flags[@]}" -o "$out/profile_fuzz" "$here/profile_fuzz.cpp" \
  "$top/model/profile_file.cpp" "$top/model/shift_jis.cpp" "${platform[@]}"
clang++ "${flags[@]}" -o "$out/number_fuzz" "$here/number_fuzz.cpp" "$top/model/number_rule.cpp"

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
