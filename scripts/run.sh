#!/usr/bin/env bash
# Builds Datora (normal preset) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
datora_install_deps
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target datora
exec build/default/app/datora "$@"
