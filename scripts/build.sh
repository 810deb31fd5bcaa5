#!/usr/bin/env bash
# Configures and builds the suite into build/ (the suite folder is build/suite).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${SELVANE_BUILD_DIR:-build}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build_dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
