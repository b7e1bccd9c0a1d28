#!/usr/bin/env bash
# Completion driven with real keys on a real X server: `call targ` typed, Ctrl+Space and Enter
# give `call target_label` in the saved file; one Ctrl+Z gives back `call targ`; Esc closes a
# list that opened by itself and Enter then breaks the line; a click outside (on the status bar)
# closes it too.
# Each step leaves a screenshot in <build>/e2e-completion/NN-step.png; a failure names its step.
# Usage: completion.sh <kestrix-editor> <build-dir>
set -u
editor=$1 build=$2
. "$(dirname "$0")/x-session.sh"
command -v import >/dev/null || { echo "skipped: import is missing"; exit 77; }
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
shots="$build/e2e-completion"
rm -rf "$shots"
mkdir -p "$shots" "$work/src"

# Two labels that hold "targ": target_label starts with it, so it is the first row.
printf 'target_label:\r\n\tret\r\nmy_target:\r\n\tret\r\n' >"$work/src/main.asm"
cp "$work/src/main.asm" "$work/original.asm"
{ cat "$work/original.asm"; printf '\tcall target_label'; } >"$work/completed.asm"
{ cat "$work/original.asm"; printf '\tcall targ'; } >"$work/typed.asm"
{ cat "$work/typed.asm"; printf '\r\n\tcall my_t\r\n\t'; } >"$work/escaped.asm"
{ cat "$work/escaped.asm"; printf 'call my_t\r\n\t'; } >"$work/clicked.asm"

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

step call-targ-ctrl-space-enter
key ctrl+End
key Tab
type_text 'call targ'
key ctrl+space
shot
key Return
saved_as "the file after Ctrl+Space and Enter" "$work/completed.asm"
ok

step one-ctrl-z-gives-back-the-typed-word
key ctrl+z
saved_as "the file after one Ctrl+Z" "$work/typed.asm"
ok

# "my_" opens the list by itself (the new line keeps the tab of the one above); Esc closes it,
# so that Enter breaks the line.
step esc-closes-the-list
key ctrl+End
key Return
type_text 'call my_t'
shot
cp "$shots/$step_name.png" "$shots/$step_name-open.png"
key Escape
key Return
saved_as "the file after Esc and Enter" "$work/escaped.asm"
ok

# A press on the status bar, which takes no focus, closes the list too.
step a-click-outside-closes-the-list
type_text 'call my_t'
xdotool mousemove 500 718 click 1
settle
key Return
saved_as "the file after the click and Enter" "$work/clicked.asm"
ok
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work" "$shots"
