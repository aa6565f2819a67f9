#!/usr/bin/env bash
# Installs what building, running or testing needs, on Debian 12 as root.
#   scripts/setup.sh run    the native Linux program (build tools, Qt 6, a Japanese font, Xvfb
#                           and the Python that starts it)
#   scripts/setup.sh test   everything the tests use (adds mingw-w64, Wine, xdotool, ...)
#   scripts/setup.sh package what scripts/package.sh needs (adds mingw-w64, debhelper, NSIS,
#                           ...)
# Safe to run twice: packages already there are not fetched again.
set -euo pipefail

flavour="${1:-test}"

run_packages=(
  cmake g++ make
  qt6-base-dev libgl-dev libxcb1-dev
  fonts-ipafont-gothic
  xvfb xauth x11-utils imagemagick python3
)
# The Debian package is built by dpkg-buildpackage and debhelper from a source package that
# git names the files of; cpack makes the Windows zip, NSIS the Windows installer.
package_packages=(
  "${run_packages[@]}"
  g++-mingw-w64-x86-64
  build-essential dpkg-dev debhelper file git xz-utils
  nsis
)
test_packages=(
  "${package_packages[@]}"
  libgtest-dev googletest
  # The sanitized build (the linux-asan preset) and the fuzz targets.
  clang libclang-rt-14-dev
  wine wine64
  xdotool openbox locales python3 libx11-6 libxext6
  lintian appstream desktop-file-utils
  # The Debian package's checks: hardening-check (devscripts), piuparts' chroots, reprotest's
  # second build under another clock, and its comparison.
  devscripts piuparts debootstrap reprotest faketime diffoscope-minimal
  # Desktop window managers the end-to-end tests run the Linux programs under, as X11
  # window managers and as nested Wayland compositors with Xwayland; xrandr makes monitors.
  mutter xfwm4 kwin-x11 kwin-wayland xwayland dbus dbus-x11 x11-xserver-utils
  # The stock desktop shells, nested: GNOME Shell, Plasma and Xfce sessions, with native
  # Wayland terminals as the user's window.
  gnome-shell gnome-settings-daemon gsettings-desktop-schemas libglib2.0-bin foot weston
  plasma-workspace plasma-desktop plasma-workspace-wayland qtwayland5
  xfce4-session xfdesktop4 xfce4-panel xfce4-settings
  # A tiling window manager, i3 with its status bar, and a terminal tiled as the user's window.
  i3-wm i3status xterm
)

case "$flavour" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${package_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing; run this script as root to install them: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt_options=(-y -q -o DPkg::Lock::Timeout=120)
  apt-get "${apt_options[@]}" update
  # Wine needs its recommended packages; everything else comes without them.
  plain=()
  wine=()
  for package in "${missing[@]}"; do
    case "$package" in wine|wine64) wine+=("$package") ;; *) plain+=("$package") ;; esac
  done
  if [ "${#plain[@]}" -gt 0 ]; then
    apt-get "${apt_options[@]}" install --no-install-recommends "${plain[@]}"
  fi
  if [ "${#wine[@]}" -gt 0 ]; then
    apt-get "${apt_options[@]}" install "${wine[@]}"
  fi
fi

# Wine takes its code page (932) from a Japanese locale.
if [ "$flavour" = test ] && ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *ja_JP.UTF-8/ja_JP.UTF-8/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  else
    echo "The ja_JP.UTF-8 locale is missing; run this script as root to generate it." >&2
    exit 1
  fi
fi
