#!/usr/bin/env bash
# Zoom with real keys and the wheel on a real X server: Ctrl++ (Shift with the =/+ key), Ctrl+=
# and Ctrl+- step the zoom kept in the settings, Ctrl with the wheel over the text steps it too,
# the keypad's Ctrl+0 (Num Lock on) resets it, and Ctrl+0 of the main keyboard still sets
# bookmark 0 (Alt+0 comes back to it; the saved bytes show where the caret was).
# Usage: zoom.sh <kestrix-editor>
set -u
editor=$1
. "$(dirname "$0")/x-session.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
mkdir -p "$work/src"
printf 'one\ntwo\nthree\nfour\n' >"$work/src/zoom.kas"

cat >"$work/drive.sh" <<'DRIVE'
set -u
editor=$1 work=$2
src=$work/src
settings="$XDG_CONFIG_HOME/Dovrel/Kestrix Editor.conf"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$editor" "$src/zoom.kas" >"$work/app.log" 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null; wait $app $wm 2>/dev/null' EXIT
. "$E2E_STEPS"
fail() { echo "FAILED: $1"; [ $# -gt 2 ] && printf '  expected: %q\n  got:      %q\n' "$2" "$3"; exit 1; }
zoom() { sed -n '/^\[View\]/,/^\[/s/^Zoom=//p' "$settings" 2>/dev/null; }
zoom_is() { [ "$(zoom)" == "$1" ]; }

wait_for window_named '^Kestrix Editor - .*zoom\.kas' || fail "no window for zoom.kas"
focus_window 'zoom\.kas'

key ctrl+plus ctrl+plus ctrl+equal ctrl+minus
wait_for zoom_is 120 || fail "Ctrl++ twice, Ctrl+=, Ctrl+-" 120 "$(zoom)"
echo "ok: the keys step the zoom"

win=$(xdotool search --onlyvisible --name 'zoom\.kas' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
settle
xdotool keydown ctrl click 4 click 4 keyup ctrl
wait_for zoom_is 140 || fail "Ctrl with two notches of the wheel away" 140 "$(zoom)"
echo "ok: Ctrl with the wheel steps the zoom"

key Num_Lock ctrl+KP_0 Num_Lock
wait_for zoom_is 100 || fail "the keypad's Ctrl+0" 100 "$(zoom)"
echo "ok: the keypad's Ctrl+0 resets the zoom"

key ctrl+Home Down Down ctrl+0 ctrl+Home alt+0
type_text "X"
key ctrl+s
wait_for grep -q '^Xthree$' "$src/zoom.kas" || fail "Ctrl+0 on line 3, then Alt+0" "Xthree" "$(sed -n 3p "$src/zoom.kas")"
zoom_is 100 || fail "Ctrl+0 left the zoom alone" 100 "$(zoom)"
echo "ok: Ctrl+0 still sets bookmark 0"
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work"
