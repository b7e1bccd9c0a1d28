#!/usr/bin/env bash
# Rename Label driven with real keys on a real X server: Ctrl+Shift+R on old_name in main.asm
# renames its definition and uses in lib.inc, which main.asm includes and which was not open,
# and the uses in main.asm, but not the words in a comment or a string; both files are saved
# and compared byte for byte; Shift+F12 lists the new name's definition first and F4 steps
# through the rows; one Ctrl+Z in lib.inc gives back its bytes.
# Each step leaves a screenshot in <build>/e2e-rename/NN-step.png; a failure names its step.
# Usage: rename.sh <kestrix-editor> <build-dir>
set -u
editor=$1 build=$2
. "$(dirname "$0")/x-session.sh"
command -v import >/dev/null || { echo "skipped: import is missing"; exit 77; }
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
shots="$build/e2e-rename"
rm -rf "$shots"
mkdir -p "$shots" "$work/src"

printf '; old_name in a comment\n\tinclude "lib.inc"\nstart:\tcall old_name\n\tjp old_name\t; old_name again\n\tdb "old_name"\n' \
    >"$work/src/main.asm"
printf 'old_name:\n\tld a,1\n\tdjnz old_name\n\tret\n' >"$work/src/lib.inc"
cp "$work/src/lib.inc" "$work/lib-original.inc"
printf '; old_name in a comment\n\tinclude "lib.inc"\nstart:\tcall new_name\n\tjp new_name\t; old_name again\n\tdb "old_name"\n' \
    >"$work/main-renamed.asm"
printf 'new_name:\n\tld a,1\n\tdjnz new_name\n\tret\n' >"$work/lib-renamed.inc"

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

step open
wait_for window_named '^Kestrix Editor - .*main\.asm' || fail "no window for main.asm"
focus_window 'main\.asm'
ok

# The caret after "call old_name".
step ctrl-shift-r-renames-old-name
key ctrl+Home
key Down Down End
key ctrl+shift+r
wait_for window_named '^Rename Label$' || fail "the Rename Label dialog did not open"
key ctrl+a
type_text 'new_name'
key Return
wait_for window_gone '^Rename Label$' || fail "the Rename Label dialog stays open"
# The document stays active, changed.
wait_for window_named '^Kestrix Editor - .*main\.asm\*' || fail "main.asm is not the changed active document"
saved_file_is "main.asm after the rename" "$src/main.asm" "$work/main-renamed.asm"
ok

# Find References on the new name: the definition in lib.inc is the first row, which F4 opens
# with the name selected; the next F4 goes back to the use in main.asm.
step shift-f12-and-f4-reach-the-renamed-definition
key shift+F12
shot
key F4
wait_for window_named '^Kestrix Editor - .*lib\.inc\*' || fail "F4 did not reach the changed lib.inc"
key ctrl+c
wait_for clipboard_is 'new_name' || fail "the selection after F4" 'new_name' "$(clipboard)"
saved_file_is "lib.inc after the rename" "$src/lib.inc" "$work/lib-renamed.inc"
key F4
wait_for window_named '^Kestrix Editor - .*main\.asm' || fail "the second F4 did not go back to main.asm"
key F4 F4
wait_for window_named '^Kestrix Editor - .*lib\.inc' || fail "the fourth row is not in lib.inc"
ok

step one-ctrl-z-in-lib-inc
key ctrl+z
saved_file_is "lib.inc after one Ctrl+Z" "$src/lib.inc" "$work/lib-original.inc"
ok
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work" "$shots"
