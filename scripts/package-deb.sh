#!/usr/bin/env bash
# Makes the Debian source package from the work tree and builds its binary packages, all in
# FOLDER (emptied first if this script made it; put it under build/, which git ignores):
#   scripts/package-deb.sh FOLDER
#   FOLDER/ossio_<version>.orig.tar.xz          the files git tracks or would track (nothing it
#                                               ignores), as they are in the work tree now
#   FOLDER/ossio_<version>-<revision>.dsc       with .debian.tar.xz: packaging/debian as debian/
#   FOLDER/ossio_<version>-<revision>_amd64.deb and ossio-dbgsym_..._amd64.deb (the debug
#                                               symbols), with the .buildinfo and .changes
#   FOLDER/ossio-<version>/                     the unpacked source, built with
#                                               dpkg-buildpackage -us -uc
# The upstream tarball's times are the Debian changelog's date, its order, owners and modes fixed,
# so the same files give the same source package; the binary packages take the same date
# (SOURCE_DATE_EPOCH). Needs what scripts/setup.sh package installs.
set -euo pipefail
# The folders unpacked from the upstream tarball (which lists files only) go into the Debian
# tarball with their modes: the same ones whatever the caller's umask.
umask 022
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
mkdir -p "$1"
folder="$(cd "$1" && pwd)"
cd "$(dirname "$0")/.."
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "$0: the sources must be a git work tree: git says which files are the project's" >&2; exit 1; }

changelog=packaging/debian/changelog
source_name="$(dpkg-parsechangelog -l "$changelog" -S Source)"
version="$(dpkg-parsechangelog -l "$changelog" -S Version)"
upstream="${version%-*}"
release="$(dpkg-parsechangelog -l packaging/changelog -S Version)"
if [ "$upstream" != "$release" ]; then
  echo "$0: $changelog is at $upstream, the release history (packaging/changelog) at $release;" \
       "add an entry for $release to $changelog (dch -v $release-1)" >&2
  exit 1
fi
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$changelog" -S Timestamp)"
export SOURCE_DATE_EPOCH
if [ -n "$(git status --porcelain)" ]; then
  echo "$0: note: the work tree differs from its last commit; the packages hold it as it is" >&2
fi

# Only a folder this script filled before is emptied, never one that holds anything else.
marker="$folder/.made-by-package-deb"
if [ -n "$(ls -A "$folder")" ] && [ ! -e "$marker" ]; then
  echo "$0: $folder is not empty and was not made by this script; give a new folder" >&2
  exit 1
fi
find "$folder" -mindepth 1 -delete
touch "$marker"
tree="$folder/$source_name-$upstream"
orig="$folder/${source_name}_$upstream.orig.tar.xz"

# A file deleted but not yet committed is left out; xz on one thread, whose output does not
# depend on the machine.
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  [ -e "$file" ] && printf '%s\0' "$file"
done | tar --create --null --files-from=- --sort=name --format=gnu \
  --owner=0 --group=0 --numeric-owner --mode='u=rwX,go=rX' --mtime="@$SOURCE_DATE_EPOCH" \
  --transform="s,^,$source_name-$upstream/," \
  | xz -6 -T1 -c >"$orig"

tar --extract --file="$orig" --directory="$folder"
cp -a "$tree/packaging/debian" "$tree/debian"

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
(cd "$tree" && dpkg-buildpackage -us -uc -j"$jobs")
