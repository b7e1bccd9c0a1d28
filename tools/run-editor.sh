#!/usr/bin/env bash
# Builds the editor and starts it. Arguments are passed to the editor (file names to open).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
"$top/tools/ensure-packages.sh"
cmake -S "$top" -B "$build" -G Ninja
cmake --build "$build"
editor="$build/app/kestrix-editor"
if [ ! -x "$editor" ]; then
  echo "This version builds the editor's text engine only; the editor window comes in a later version." >&2
  exit 1
fi
exec "$editor" "$@"
