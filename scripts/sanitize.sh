#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer into build-asan and runs every test there. Any report fails the
# test that caused it. Leaks inside system libraries that we do not own (the
# toolkit, fonts) are listed in scripts/lsan-suppressions.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
SELVANE_BUILD_DIR=build-asan bash scripts/build.sh \
  -DSELVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
(cd build-asan && ctest --output-on-failure -j "$(nproc)")
