#!/usr/bin/env bash
# The instruction help in the real program under Xvfb: the real pointer resting on `djnz` shows
# its tooltip with the T-states taken / not taken (13/8), on the screen, and moving off the word
# hides it; resting on the label after it shows the label's line, and F1 with the caret on the
# mnemonic shows the help again.
# What the tooltip shows is read from KX_TOOLTIP_LOG: with it set, the program appends to that
# file the text of every tooltip that Qt then reports as shown, each followed by a line holding
# only a form feed. Screenshots go to <build>/e2e-tooltip/.
# Usage: tooltip.sh <kestrix-editor> <build-dir>
set -u
editor=$1 build=$2
. "$(dirname "$0")/x-session.sh"
command -v import >/dev/null || { echo "skipped: import is missing"; exit 77; }
shots="$build/e2e-tooltip"
rm -rf "$shots"
mkdir -p "$shots" "$work/src"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
export KX_TOOLTIP_LOG="$work/tooltips.log"

# djnz is the only keyword, so the keyword colour on the screen is where it stands.
printf 'loop:\n\tdjnz loop\n' >"$work/src/wait.kas"

cat >"$work/drive.sh" <<'DRIVE'
set -u
editor=$1 work=$2 shots=$3
openbox >/dev/null 2>&1 &
wm=$!
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null
}
trap cleanup EXIT
sleep 1
. "$E2E_STEPS"
log=$KX_TOOLTIP_LOG
# The tooltips shown since the log had $1 bytes.
shown_since() { tail -c +$(($1 + 1)) "$log" 2>/dev/null; }
log_size() { stat -c %s "$log" 2>/dev/null || echo 0; }
shows_since() { shown_since "$1" | grep -qF -- "$2"; }
# Pixels of the tooltip's background (Qt's pale yellow) on the screen.
tip_pixels() {
    import -window root "$work/tip.png"
    convert "$work/tip.png" -fill black +opaque 'rgb(255,255,220)' -fill white -opaque 'rgb(255,255,220)' \
        -format '%[fx:int(mean*w*h+0.5)]\n' info:
}
tip_shown() { [ "$(tip_pixels)" -gt 500 ]; }
tip_gone() { [ "$(tip_pixels)" -eq 0 ]; }

"$editor" "$work/src/wait.kas" >>"$work/app.log" 2>&1 &
app=$!
step open
wait_for window_named '^Kestrix Editor - .*wait\.kas' || fail "no window for wait.kas"
focus_window 'wait\.kas'
# The caret after the last line, away from the words the pointer rests on.
key ctrl+End
ok

step find-djnz-on-screen
import -window root "$work/screen.png"
read -r w h x y < <(convert "$work/screen.png" -fuzz 8% -fill white +opaque 'rgb(0,0,255)' -trim \
    -format '%w %h %X %Y\n' info:)
[ "${w:-0}" -gt 8 ] && [ "${w:-0}" -lt 200 ] || fail "djnz was not found on the screen (box ${w}x${h})"
cell=$(((w + 2) / 4))
echo "djnz at x $x y $y, ${w}x$h; cell $cell"
ok

# Half a second of rest; the pointer comes from outside the text, as a hand's would.
step rest-on-djnz
xdotool mousemove 5 5; settle
before=$(log_size)
xdotool mousemove $((x + w / 2)) $((y + h / 2))
wait_for shows_since "$before" "13/8" || fail "no tooltip with 13/8 over djnz" "13/8" "$(shown_since "$before")"
shows_since "$before" $'djnz e\n2 bytes, 13/8 T-states' ||
    fail "the tooltip over djnz" "djnz e / 2 bytes, 13/8 T-states" "$(shown_since "$before")"
wait_for tip_shown || fail "no tooltip on the screen"
ok

# Off the word, below the text: the tooltip goes, and no other shows.
step leave-the-word
before=$(log_size)
xdotool mousemove $((x + w / 2)) $((y + 6 * h))
# Within two seconds: Qt would hide any tooltip after ten on its own.
gone=
for i in $(seq 20); do tip_gone && gone=1 && break; sleep 0.1; done
[ -n "$gone" ] || fail "the tooltip stays after the pointer left djnz"
sleep 1
[ "$(log_size)" -eq "$before" ] || fail "a tooltip over no word" "" "$(shown_since "$before")"
ok

# The label after it: "loop" starts two cells after djnz ends.
step rest-on-the-label
before=$(log_size)
xdotool mousemove $((x + w + 3 * cell)) $((y + h / 2))
wait_for shows_since "$before" $'loop:\nwait.kas, line 1' ||
    fail "no tooltip with the label's line" "loop: / wait.kas, line 1" "$(shown_since "$before")"
ok

# F1 with the caret on the mnemonic, the pointer away from the text.
step f1-at-the-caret
xdotool mousemove 5 5; settle
key ctrl+Home
key Down Right Right
before=$(log_size)
key F1
wait_for shows_since "$before" "13/8" || fail "F1 showed no tooltip with 13/8" "13/8" "$(shown_since "$before")"
ok
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work" "$shots"
