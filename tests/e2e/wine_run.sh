#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own, made on first use.
#   wine_run.sh [SETTINGS] PREFIX PROGRAM [ARGUMENT...]   run PROGRAM (its exit code is ours)
#   wine_run.sh [SETTINGS] PREFIX --init                  only make sure the prefix exists
# SETTINGS, one of:
#   (none)       Wine's X11 driver with its default settings, as users have it: windows that
#                Wine thinks an application window are handed to the window manager;
#   --unmanaged  no window handed to a window manager (Managed=N): Wine draws every frame and
#                caption button itself;
#   --headless   Wine's null display driver, so that programs with windows (the toolkit's unit
#                tests) run without any X display; no window is handed to a window manager
#                either (Wine would wait for one on every window it hides);
# and besides, --system-fonts: Times New Roman left to Wine's own font choice, as a fresh
# prefix (or a Windows without that font) has it.
# A prefix keeps the settings it was made with; asked for with others, it is made again.
# The prefix is made under the Japanese locale (Wine takes code page 932 from it; a prefix
# made under another locale keeps showing empty boxes for Japanese text), without Mono,
# Gecko or desktop menu entries, and, unless asked for the system's fonts, shows Times New
# Roman with its metric twin Liberation Serif.
set -eu

settings=default
fonts=replaced
while :; do
  case "${1:-}" in
    --headless) settings=headless; shift ;;
    --unmanaged) settings=unmanaged; shift ;;
    --system-fonts) fonts=system; shift ;;
    *) break ;;
  esac
done
if [ "$#" -lt 2 ]; then
  echo "usage: $0 [--unmanaged|--headless] [--system-fonts] PREFIX PROGRAM [ARGUMENT...]" \
       "| $0 [--unmanaged|--headless] [--system-fonts] PREFIX --init" >&2
  exit 2
fi
made="$settings"
[ "$fonts" = replaced ] || made="$settings system-fonts"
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
  if [ "$(cat "$prefix/.made" 2>/dev/null || true)" != "$made" ]; then
    rm -rf "$prefix"
    DISPLAY= "$wine" wineboot --init >/dev/null 2>&1
    if [ "$fonts" = replaced ]; then
      DISPLAY= "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' \
        /d 'Liberation Serif' /f >/dev/null 2>&1
    fi
    if [ "$settings" != default ]; then
      DISPLAY= "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    fi
    if [ "$settings" = headless ]; then
      DISPLAY= "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    fi
    wineserver -w
    echo "$made" > "$prefix/.made"
  fi
) 9>"$prefix.lock"

[ "$1" = --init ] && exit 0
exec "$wine" "$@"
