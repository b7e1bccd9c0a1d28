#!/usr/bin/env bash
# Builds the editor and runs every test. Usage: tools/run-tests.sh [build-dir] [extra cmake args...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build"}
shift || true
"$top/tools/ensure-packages.sh"
cmake -S "$top" -B "$build" -G Ninja "$@"
cmake --build "$build"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
