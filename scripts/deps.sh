#!/usr/bin/env bash
# Installs the Debian packages Datora needs, when any is missing. Sourced by run.sh (the run
# list: build and start the program) and test.sh (the run list and the test list). As root
# it installs them; otherwise it prints the exact command to run and stops.
set -euo pipefail

# To build and run: the compiler, CMake, Qt (qt6-base-dev brings libgl-dev, the X11 platform
# plugin and Qt's build tools), libxcb through pkg-config for the display check, and the
# fonts the windows' layouts resolve to, so that every text is whole: Liberation Serif stands
# in for Times New Roman, DejaVu Sans for the rest; libxkbcommon-x11 reads the X server's
# keymap, so that accelerators follow every layout of the keyboard.
datora_run_packages=(
  cmake g++ make qt6-base-dev pkg-config libxcb1-dev libxkbcommon-x11-dev
  fonts-dejavu-core fonts-liberation
)
# Wayland sessions: Qt's Wayland platform plugin.
datora_run_packages+=(qt6-wayland)
# The windows' translations: lrelease makes them at build time, through Qt's LinguistTools
# CMake package (qt6-tools-dev); Qt's own catalogues (qt6-translations-l10n) give, at build
# time, Qt's texts the program shows (the error box's button) in the user's language.
datora_run_packages+=(qt6-l10n-tools qt6-tools-dev qt6-translations-l10n)

# To test, on top of the run list.
datora_test_packages=(
  python3 libbenchmark-dev
  xvfb xauth openbox xdotool x11-utils strace imagemagick
  python3-pyatspi at-spi2-core dbus-daemon
  weston libfaketime
  orca speech-dispatcher python3-speechd
  clang libclang-rt-14-dev
  libx11-dev libxdamage-dev
)
# Themes the windows are checked under: qt6ct's colour schemes, the Adwaita styles, and GTK's
# platform theme.
datora_test_packages+=(qt6ct adwaita-qt6 qt6-gtk-platformtheme)
# Keyboard layouts set per X server (setxkbmap), and key presses sent in a locked layout group
# through libX11 and the XTEST library, which xdotool cannot do.
datora_test_packages+=(x11-xkb-utils xkb-data libx11-6 libxtst6)
# Another desktop's window manager the windows are checked under: KWin's X11 one.
datora_test_packages+=(kwin-x11)
# GNOME's window manager, run as an X11 one, for the same checks.
datora_test_packages+=(mutter)
# The desktop's settings portal with GNOME's backend, the tools that set GNOME's settings and
# the X resources (Xft.dpi) the windows are checked under, and GLib's Python bindings for a
# portal of the tests' own.
datora_test_packages+=(xdg-desktop-portal xdg-desktop-portal-gtk libglib2.0-bin
  gsettings-desktop-schemas x11-xserver-utils python3-gi)
# The installed tree and the package, checked by the ecosystem's own tools: the desktop entry
# and AppStream validators and composer, the package builder and lintian, the manual reader.
datora_test_packages+=(desktop-file-utils appstream appstream-compose dpkg-dev lintian man-db)

# Downloaded by a test but never installed: fonts a desktop may have beside the package's own,
# which tests/e2e/e2e_fonts.sh fetches with apt-get download and unpacks into the build tree.
datora_test_downloads=(fonts-noto-core fonts-noto-cjk)

# The packages of the named lists (run, test) that are not installed, space-separated.
datora_missing_packages() {
  local list pkg missing=()
  local -a wanted=()
  for list in "$@"; do
    case "$list" in
      run) wanted+=("${datora_run_packages[@]}") ;;
      test) wanted+=("${datora_test_packages[@]}") ;;
      *) echo "datora: unknown package list $list" >&2; return 1 ;;
    esac
  done
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]:-}"
}

# datora_install_deps LIST...: installs what the named lists hold and the system lacks.
datora_install_deps() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "datora: this script expects a Debian system (dpkg-query not found)." >&2
    return 1
  fi
  local missing
  missing=$(datora_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "datora: installing missing packages: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
  else
    echo "datora: missing packages: $missing" >&2
    echo "datora: install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends $missing" >&2
    return 1
  fi
}
