#!/usr/bin/env bash
# Builds the editor and runs every test. Usage: tools/run-tests.sh [build-dir] [extra cmake args...]
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build jobs and the tests run at once
# (CTEST_PARALLEL_LEVEL, when set, overrides it for the tests); otherwise both use every core.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build"}
shift || true
"$top/tools/ensure-packages.sh"
cmake -S "$top" -B "$build" -G Ninja "$@"
cmake --build "$build"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
jobs=${CTEST_PARALLEL_LEVEL:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
ctest --test-dir "$build" --output-on-failure -j "$jobs"
