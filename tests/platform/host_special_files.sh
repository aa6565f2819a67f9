#!/bin/sh
# The Windows platform tests under Wine over what the system below Wine can put in a file's
# place and a Windows program cannot make: a pipe, links to a pipe, a device and a folder,
# a link loop, a 300 MB file. They are made here and read through Wine's drive Z:.
#   host_special_files.sh EMULATOR... TEST_PROGRAM
set -eu
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '[A]\r\nX=1\r\n' > "$work/regular.ini"
mkfifo "$work/pipe.ini"
ln -s pipe.ini "$work/pipe-link.ini"
ln -s /dev/zero "$work/endless-device.ini"
mkdir "$work/folder"
ln -s folder "$work/folder-link.ini"
ln -s loop-b.ini "$work/loop-a.ini"
ln -s loop-a.ini "$work/loop-b.ini"
cp "$work/regular.ini" "$work/huge.ini"
truncate -s 300M "$work/huge.ini"
OSSIO_HOST_SPECIAL_FILES="Z:$(printf '%s' "$work" | tr / '\\')"
export OSSIO_HOST_SPECIAL_FILES
# Wine passes the environment on to the Windows program.
"$@" --gtest_filter='ReadFileWin32.WhatTheHost*'
