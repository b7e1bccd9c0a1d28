#!/usr/bin/env bash
# Builds the fuzz targets (build-fuzz/, clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a while from a working copy of its seeds.
# Usage: tools/run-fuzz.sh [-j N] [seconds per target, default 60] [target...]
# Fails when a target finds anything, naming the reproducer; replay one with
#   build-fuzz/tests/fuzz/fuzz_<target> <reproducer>
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=1
if [ "${1:-}" = "-j" ]; then
  jobs=$2
  shift 2
fi
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(load_save parser buffer_edits edit_view)

"$top/tools/ensure-packages.sh"
build="$top/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DKX_FUZZ=ON -DKX_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" >/dev/null
cmake --build "$build" --target kx_fuzz_targets

# The working corpus grows as a run finds new inputs; it lives in the build folder, never in
# the committed seeds. The whole-file targets also start from the test fixtures.
work="$build/fuzz-work"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The targets save files on every input; on a memory file system their fsync costs nothing.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

run_one() {
  local target=$1
  local corpus="$work/$target/corpus" artifacts="$work/$target/findings/"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp -r "$top/tests/fuzz/seeds/$target/." "$corpus/"
  case $target in
    load_save | parser) cp "$top/tests/fixtures/"*.kas "$corpus/" ;;
  esac
  # The first inputs of 64 KB and a little over reach the loader's second block.
  if "$build/tests/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -max_len=70000 -timeout=30 -print_final_stats=1 -artifact_prefix="$artifacts" \
    >"$work/$target/log" 2>&1; then
    echo "$target: no findings ($(grep -E '^stat::number_of_executed_units' "$work/$target/log" | awk '{print $2}') runs;" \
      "$(grep -E '^#[0-9]+' "$work/$target/log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')), log $work/$target/log"
    return 0
  fi
  echo "$target: FOUND a fault; log $work/$target/log"
  # The target's own message (file:line: what), an assertion, or the sanitizer's summary.
  grep -E '^/[^ ]+\.(cpp|h):[0-9]+: |Assertion|terminate called|^==[0-9]+== ?ERROR|^SUMMARY' "$work/$target/log" |
    head -5 || true
  for f in "$artifacts"*; do
    [ -e "$f" ] && echo "  reproducer: $f"
  done
  return 1
}

failed=0
if [ "$jobs" -gt 1 ]; then
  pids=()
  for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
      wait -n || failed=1
    done
    run_one "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
  done
else
  for target in "${targets[@]}"; do
    run_one "$target" || failed=1
  done
fi
exit $failed
