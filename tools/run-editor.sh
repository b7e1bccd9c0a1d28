#!/usr/bin/env bash
# Builds the editor and starts it. Arguments are passed to the editor (file names to open).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
"$top/tools/ensure-packages.sh"
cmake -S "$top" -B "$build" -G Ninja
cmake --build "$build"
exec "$build/app/kestrix-editor" "$@"
