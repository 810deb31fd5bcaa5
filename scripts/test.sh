#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and integration tests, then the
# same tests again in a build with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, then a short bounded run of every fuzz target over its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)")
bash scripts/sanitize.sh
bash scripts/fuzz.sh
