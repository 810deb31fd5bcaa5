#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time over its
# seed corpus (SELVANE_FUZZ_SECONDS, default 20). Findings fail the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SELVANE_FUZZ_SECONDS:-20}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSELVANE_FUZZ=ON -DSELVANE_SANITIZE=ON -DSELVANE_QT=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzzers
shopt -s nullglob
ran=0
for target in build-fuzz/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  corpus=fuzz/$name/corpus
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix=build-fuzz/ "$work" >build-fuzz/fuzz_$name.log 2>&1 \
    || { tail -n 40 build-fuzz/fuzz_$name.log; rm -rf "$work"; exit 1; }
  rm -rf "$work"
  ran=$((ran + 1))
done
echo "fuzz: $ran target(s) ran clean"
