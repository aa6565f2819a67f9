#!/usr/bin/env bash
# Builds the model tests for Windows with mingw-w64 and runs them under Wine, once per
# character: the Win32 file replacement (read-only attribute, files held open) is only
# exercised there.  Usage: tests/model/run_windows.sh
# MODEL_WIN_BUILD_DIR chooses the build folder (default build/model-windows); WINEPREFIX,
# if unset, is created inside it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
out=${MODEL_WIN_BUILD_DIR:-$top/build/model-windows}
gtest=/usr/src/googletest/googletest
# The posix thread model: googletest needs std::mutex.
cxx=x86_64-w64-mingw32-g++-posix
mkdir -p "$out"

flags=(-std=c++20 -O1 -Wall -Wextra -Wpedantic -I"$top" -I"$gtest/include")
[ -f "$out/gtest-all.o" ] || "$cxx" "${flags[@]}" -I"$gtest" -c "$gtest/src/gtest-all.cc" -o "$out/gtest-all.o"
[ -f "$out/gtest_main.o" ] || "$cxx" "${flags[@]}" -c "$gtest/src/gtest_main.cc" -o "$out/gtest_main.o"

export WINEPREFIX=${WINEPREFIX:-$out/wineprefix} WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -d "$WINEPREFIX" ] || { DISPLAY= wineboot --init >/dev/null 2>&1; wineserver -w; }

status=0
for character in OSSIO OSSIA; do
  "$cxx" "${flags[@]}" -DOSSIO_CHARACTER="\"$character\"" -DOSSIO_SOURCE_DIR="\"$top\"" \
    "$here"/{number_rule,shift_jis,profile_file,position_file,atomic_file,atomic_file_win32}_test.cpp \
    "$top"/model/{bone_catalogue,number_rule,shift_jis,profile_file,position_file}.cpp \
    "$top/toolkit/win32/atomic_file.cpp" "$top/characters/$character/character.cpp" \
    "$out/gtest-all.o" "$out/gtest_main.o" -static -o "$out/model_tests_$character.exe"
  echo "== model_tests_$character.exe under Wine"
  /usr/lib/wine/wine64 "$out/model_tests_$character.exe" --gtest_brief=1 || status=1
done
exit $status
