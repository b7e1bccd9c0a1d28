#!/usr/bin/env bash
# Prints the comparison table of Kestrix against QScintilla on the 64 MB and a 1 MB Z80 source.
# Usage: bench/run-table.sh [release-build-dir] [table_bench flags...]
#   Without a build directory (or with one that does not exist yet) it configures and builds a
#   Release tree in build-bench/ (or the one named) first. The flags go to table_bench
#   (--reps=N, --big-reps=N, --big-mb=N, --small-mb=N).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
if [[ $# -gt 0 && $1 != --* ]]; then
  build=$1
  shift
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target table_bench >/dev/null
export QT_QPA_PLATFORM=offscreen
start=$(date +%s)
"$build/bench/table_bench" "$@"
echo "The command took $(( $(date +%s) - start )) s after the build."
