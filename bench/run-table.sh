#!/usr/bin/env bash
# Prints the comparison table of Kestrix against QScintilla on the 64 MB and a 1 MB Z80 source.
# Usage: bench/run-table.sh [release-build-dir] [--offscreen] [table_bench flags...]
#   Without a build directory (or with one that does not exist yet) it configures and builds a
#   Release tree in build-bench/ (or the one named) first. The flags go to table_bench
#   (--reps=N, --big-reps=N, --big-mb=N, --small-mb=N, --only=program|editor, --no-print).
#   The rows of the bare view against QScintilla run on Qt's offscreen platform, as they always
#   have. The rows of the running program (11, 12a-12f) run on an X server, so that they meet
#   its clipboard and window manager: the one DISPLAY names, else Xvfb with openbox when both
#   are installed; otherwise, or with --offscreen, they run offscreen too.
#   Pin it to quiet cores with taskset: taskset -c 4,5 bench/run-table.sh build-bench
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
if [[ $# -gt 0 && $1 != --* ]]; then
  build=$1
  shift
fi
offscreen=0
only=
args=()
for arg in "$@"; do
  case $arg in
    --offscreen) offscreen=1 ;;
    --only=*) only=${arg#--only=} ;;
    *) args+=("$arg") ;;
  esac
done
case $only in
  ''|editor|program) ;;
  *) echo "run-table.sh: --only takes editor or program, not $only" >&2; exit 2 ;;
esac
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target table_bench >/dev/null

pids=()
scratch=
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [[ -n $scratch ]] && rm -rf "$scratch"
}
trap cleanup EXIT

start=$(date +%s)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrix-table.XXXXXX")
chmod 700 "$scratch"
export XDG_RUNTIME_DIR="$scratch"
if [[ $only != program ]]; then
  env -u DISPLAY QT_QPA_PLATFORM=offscreen "$build/bench/table_bench" --only=editor "${args[@]}"
fi
[[ $only == editor ]] && { echo "The command took $(( $(date +%s) - start )) s after the build."; exit 0; }

if (( offscreen )); then
  export QT_QPA_PLATFORM=offscreen KX_TABLE_DISPLAY="Qt's offscreen platform (--offscreen)"
  unset DISPLAY
elif [[ -n ${DISPLAY:-} ]]; then
  export QT_QPA_PLATFORM=xcb KX_TABLE_DISPLAY="the X server $DISPLAY"
elif command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
  # Xvfb picks a free display and writes its number once it accepts connections.
  mkfifo "$scratch/display"
  exec {displayfd}<>"$scratch/display"
  Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t 20 -u "$displayfd" number || { echo "run-table.sh: Xvfb did not start" >&2; exit 1; }
  exec {displayfd}<&-
  export DISPLAY=":$number"
  HOME="$scratch" openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
  pids+=($!)
  # The window manager owns the screen once it has set its check window on the root (without
  # xprop, a second is given).
  if command -v xprop >/dev/null; then
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  else
    sleep 1
  fi
  export QT_QPA_PLATFORM=xcb KX_TABLE_DISPLAY="Xvfb $DISPLAY (1280 × 1024) with openbox"
else
  export QT_QPA_PLATFORM=offscreen KX_TABLE_DISPLAY="Qt's offscreen platform (no Xvfb or openbox installed)"
fi
"$build/bench/table_bench" --only=program "${args[@]}"
echo "The command took $(( $(date +%s) - start )) s after the build."
