#!/usr/bin/env bash
# Installs the Debian packages Datora needs to build, test and run, when any is missing.
# Sourced by run.sh and test.sh. As root it installs them; otherwise it prints the exact
# command to run and stops.
set -euo pipefail

datora_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libbenchmark-dev
  fonts-dejavu-core fonts-liberation
  xvfb xauth openbox xdotool x11-utils strace imagemagick
  desktop-file-utils appstream dpkg-dev
  python3-pyatspi at-spi2-core dbus-daemon
  orca speech-dispatcher python3-speechd libfaketime
  clang libclang-rt-14-dev
  libx11-dev libxdamage-dev
)

datora_missing_packages() {
  local pkg missing=()
  for pkg in "${datora_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]:-}"
}

datora_install_deps() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "datora: this script expects a Debian system (dpkg-query not found)." >&2
    return 1
  fi
  local missing
  missing=$(datora_missing_packages)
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
    echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
    return 1
  fi
}
