#!/usr/bin/env bash
# Sets up, builds and starts the desktop program from the suite folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
if [ ! -x build/suite/selvane ]; then
  echo "Built the suite in build/suite; the desktop program is not there yet."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: selvane is a desktop program and needs a graphical session (DISPLAY or WAYLAND_DISPLAY)."
  echo "To try it without one: xvfb-run -a build/suite/selvane"
  exit 1
fi
exec build/suite/selvane "$@"
