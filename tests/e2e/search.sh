#!/usr/bin/env bash
# Search driven with real keys on a real X server: Replace All of 1,500 hits in a CR LF source,
# saved and compared byte for byte, then one Ctrl+Z gives back the file's bytes and one Ctrl+Y the
# replaced ones again; Ctrl+F with Alt+X finds a regular expression (the selection read back with
# Ctrl+C and xclip); Ctrl+Shift+F, Enter and F4 open the hit in another file of the folder.
# Each step leaves a screenshot in <build>/e2e-search/NN-step.png; a failure names its step.
# Usage: search.sh <kestrix-editor> <build-dir>
set -u
editor=$1 build=$2
. "$(dirname "$0")/x-session.sh"
command -v import >/dev/null || { echo "skipped: import is missing"; exit 77; }
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
shots="$build/e2e-search"
rm -rf "$shots"
mkdir -p "$shots" "$work/src"

# 1,500 lines with "ld a," in CR LF, a line with a lone CR inside it, and first a line that only
# the regular expression finds; a second file holds the only "far_label" of the folder.
{
    printf '; search\r\nstart:\tld  a , 7\r\n'
    for i in $(seq 1500); do printf '\tld a,%d\r\n' $((i % 10)); done
    printf '; a lone \r inside\r\n\tret\r\n'
} >"$work/src/main.asm"
cp "$work/src/main.asm" "$work/original.asm"
sed 's/ld a,/LD A,/' "$work/original.asm" >"$work/replaced.asm"
printf 'far_label:\r\n\tnop\r\n' >"$work/src/other.inc"

cat >"$work/drive.sh" <<'DRIVE'
set -u
editor=$1 work=$2 shots=$3
src=$work/src
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$editor" "$src/main.asm" >"$work/app.log" 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null; wait $app $wm 2>/dev/null' EXIT

. "$E2E_STEPS"
# Ctrl+S, then the file must come to hold the bytes of want.
saved_as() { saved_file_is "$1" "$src/main.asm" "$2"; }

step open
wait_for window_named '^Kestrix Editor - .*main\.asm' || fail "no window for main.asm"
focus_window 'main\.asm'
ok

step replace-all-1500-hits
key ctrl+h
wait_for window_named '^Replace$' || fail "the Replace dialog did not open"
key ctrl+a
type_text 'ld a,'
key Tab
key ctrl+a
type_text 'LD A,'
key alt+o
key alt+a
# Replace All ends by reporting that no further match is found.
wait_for window_named '^Kestrix Editor$' || fail "no report after Replace All"
shot
key Return
key Escape
wait_for window_gone '^Replace$' || fail "the Replace dialog stays open"
saved_as "the file after Replace All" "$work/replaced.asm"
ok

step one-ctrl-z-gives-back-the-bytes
key ctrl+z
saved_as "the file after one Ctrl+Z" "$work/original.asm"
ok

step one-ctrl-y-replaces-again
key ctrl+y
saved_as "the file after one Ctrl+Y" "$work/replaced.asm"
key ctrl+z
saved_as "the file after a second Ctrl+Z" "$work/original.asm"
ok

# From the top the pattern's first hit is the line with blanks around the comma, not the plain
# "ld a,1" lines after it.
step find-regular-expression-with-alt-x
key ctrl+Home
key ctrl+f
wait_for window_named '^Find$' || fail "the Find dialog did not open"
key ctrl+a
type_text 'ld\s+a\s*,\s*[0-9]'
key alt+x
key Return
key Escape
wait_for window_gone '^Find$' || fail "the Find dialog stays open"
key ctrl+c
wait_for clipboard_is 'ld  a , 7' || fail "the selection after Find" 'ld  a , 7' "$(clipboard)"
ok

# The folder is that of main.asm; the only hit is in the other file, which F4 opens with the
# hit selected.
step find-in-files-and-f4
key ctrl+shift+f
wait_for window_named '^Find in Files$' || fail "the Find in Files dialog did not open"
key ctrl+a
type_text 'far_label'
key Return
wait_for window_gone '^Find in Files$' || fail "the Find in Files dialog stays open"
shot
key F4
wait_for window_named '^Kestrix Editor - .*other\.inc' || fail "F4 did not open other.inc"
focus_window 'other\.inc'
key ctrl+c
wait_for clipboard_is 'far_label' || fail "the selection after F4" 'far_label' "$(clipboard)"
ok
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work" "$shots"
