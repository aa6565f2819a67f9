# Sourced by the tool scripts: build_tools TARGET... builds the tools in build/tools
# (configured once, without the tests); the build's output is shown only when it fails.
# Expects $root, the source tree.
build=$root/build/tools
log=$build/tools-build.log
mkdir -p "$build"
build_tools() {
  if ! { [ -f "$build/CMakeCache.txt" ] ||
         cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF; } >"$log" 2>&1 ||
     ! cmake --build "$build" -j8 --target "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "$0: building $* failed" >&2
    exit 1
  fi
}
