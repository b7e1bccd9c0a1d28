#!/usr/bin/env bash
# Builds the editor and starts it. Arguments are passed to the editor (file names to open).
# Only the editor's target is built, in the same build/ as the tests with the same configuration,
# so switching between this and tools/run-tests.sh never reconfigures and shares what is built.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build jobs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
"$top/tools/ensure-packages.sh"
cmake -S "$top" -B "$build" -G Ninja
cmake --build "$build" --target kestrix-editor
exec "$build/app/kestrix-editor" "$@"
