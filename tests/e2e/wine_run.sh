#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own, made on first use.
#   wine_run.sh [--headless] PREFIX PROGRAM [ARGUMENT...]   run PROGRAM (its exit code is ours)
#   wine_run.sh [--headless] PREFIX --init                  only make sure the prefix exists
# --headless: the prefix draws with Wine's null display driver, so that programs with windows
# (the toolkit's unit tests) run without any X display.
# The prefix is made under the Japanese locale (Wine takes code page 932 from it; a prefix
# made under another locale keeps showing empty boxes for Japanese text), without Mono,
# Gecko or desktop menu entries, and with the settings the tests rely on:
#   - windows not handed to a window manager (there is none in the tests' display, and Wine
#     waits for one on every window it hides); Wine then draws frames and caption buttons;
#   - Times New Roman shown with its metric twin Liberation Serif.
set -eu

headless=no
if [ "${1:-}" = --headless ]; then
  headless=yes
  shift
fi
if [ "$#" -lt 2 ]; then
  echo "usage: $0 [--headless] PREFIX PROGRAM [ARGUMENT...] | $0 [--headless] PREFIX --init" >&2
  exit 2
fi
prefix="$1"
shift

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64)"

mkdir -p "$(dirname "$prefix")"
(
  # One creator at a time; the others wait and then find it made.
  flock 9
  if [ ! -f "$prefix/.made" ]; then
    rm -rf "$prefix"
    DISPLAY= "$wine" wineboot --init >/dev/null 2>&1
    DISPLAY= "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    DISPLAY= "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' \
      /d 'Liberation Serif' /f >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.made"
  fi
  if [ "$headless" = yes ] && [ ! -f "$prefix/.headless" ]; then
    DISPLAY= "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.headless"
  fi
) 9>"$prefix.lock"

[ "$1" = --init ] && exit 0
exec "$wine" "$@"
