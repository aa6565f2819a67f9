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
characters="OSSIO OSSIA"
. "$root/tools/build_tools.sh"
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
