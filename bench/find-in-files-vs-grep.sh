#!/bin/sh
# Find in Files against grep -rn of the same pattern over one folder, warm cache, best of 7 each.
# Usage: bench/find-in-files-vs-grep.sh BUILD_DIR FOLDER PATTERN
set -eu
build=$1 folder=$2 pattern=$3
"$build/bench/find_in_files_bench" "$folder" "$pattern"
grep -rn -F -e "$pattern" "$folder" >/dev/null || true
best=""
for run in 1 2 3 4 5 6 7; do
  start=$(date +%s%N)
  grep -rn -F -e "$pattern" "$folder" >"${TMPDIR:-/tmp}/kx-grep-out.$$" || true
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "grep -rn: best $best ms, $(wc -l <"${TMPDIR:-/tmp}/kx-grep-out.$$") lines"
rm -f "${TMPDIR:-/tmp}/kx-grep-out.$$"
