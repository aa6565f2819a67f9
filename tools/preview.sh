#!/bin/sh
# Preview of an assembled skeleton, for drawing the bone pictures.
#
#   tools/preview.sh NAME OUTDIR      e.g.  tools/preview.sh OSSIO /tmp/preview
#
# Places characters/NAME/bone00.bmp ... bone19.bmp by the pose in characters/NAME/NAME.ini
# (the skull's X and Y in twips, every other bone's offset from the skull; 15 twips to the
# pixel), stacked as the program stacks them: bone 1 at the back, the skull in front. Key
# (magenta) pixels are transparent. Writes OUTDIR/NAME-light-1x.png, NAME-light-4x.png,
# NAME-dark-1x.png and NAME-dark-4x.png, cropped to the figure with a small margin.
# Missing pictures are left out; pictures that break a rule are shown and named in a note.
#
# Builds the preview in build/tools on first use (CMake and a C++ compiler; ImageMagick's
# convert turns the pictures into PNG).
set -eu

usage() {
  echo "usage: $0 NAME OUTDIR   (NAME: a folder of characters/, e.g. OSSIO or OSSIA)" >&2
  exit 2
}

[ $# -eq 2 ] || usage
name=$1
root=$(cd "$(dirname "$0")/.." && pwd)
case $name in
  *[!A-Za-z0-9_]* | "") usage ;;
esac
[ -f "$root/characters/$name/character.cpp" ] || usage

mkdir -p -- "$2"
outdir=$(cd -- "$2" && pwd)
. "$root/tools/build_tools.sh"
build_tools "preview_$name"

cd "$root"
"$build/tools/preview_$name" "characters/$name" "$outdir/$name" >/dev/null
for picture in light-1x light-4x dark-1x dark-4x; do
  convert "$outdir/$name-$picture.bmp" "$outdir/$name-$picture.png"
  rm -f -- "$outdir/$name-$picture.bmp"
  echo "$outdir/$name-$picture.png"
done
