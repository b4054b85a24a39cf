#!/usr/bin/env bash
# Builds Datora (the run preset: the program alone, in build/run, where a compiler's new
# warning does not stop the build) and starts it. Installs only what building and running need
# (the run list in deps.sh). Arguments go to the program: ./scripts/run.sh --help
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
datora_install_deps run
cmake --preset run >/dev/null
cmake --build --preset run -j"$(nproc)"
# Without a display the window cannot open; say what does work here. Arguments (--help,
# --version, Qt's -platform NAME) may need no display, so the program judges those itself.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "datora: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
    echo "datora: to run it on a virtual X server, install one:" >&2
    echo "  sudo apt-get install -y --no-install-recommends xvfb xauth" >&2
    echo "datora: then run:" >&2
  else
    echo "datora: to run it on a virtual X server:" >&2
  fi
  echo "  xvfb-run -a ./scripts/run.sh" >&2
  exit 1
fi
exec build/run/app/datora "$@"
