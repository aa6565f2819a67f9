#!/bin/sh
# Regenerates the outline and picture data of both characters from their pictures.
#
#   tools/regenerate.sh          checks characters/*/bone00.bmp ... bone19.bmp and writes
#                                characters/NAME/outline_data.cpp and picture_data.cpp
#   tools/regenerate.sh check    only checks the pictures
#
# Run it after every change of a picture and commit the pictures together with the two
# generated files: a test fails while the compiled-in data differ from the pictures.
# A picture that breaks a rule (colours, key border, size, mirror twin) is reported with its
# file and pixel, and nothing is written for that character.
#
# Builds the tool in build/tools on first use (CMake and a C++ compiler).
set -eu

command=generate
case $# in
  0) ;;
  1) [ "$1" = check ] || { echo "usage: $0 [check]" >&2; exit 2; }; command=check ;;
  *) echo "usage: $0 [check]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/tools
characters="OSSIO OSSIA"

# The build's output is shown only when it fails.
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
targets=
for name in $characters; do targets="$targets outline_tool_$name"; done
# shellcheck disable=SC2086  # one word per target
build_tools $targets

# Relative paths, so the messages name the files as the artists know them.
cd "$root"
status=0
for name in $characters; do
  "$build/tools/outline_tool_$name" "$command" "characters/$name" || status=1
done
exit $status
