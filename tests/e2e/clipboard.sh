#!/usr/bin/env bash
# Paste follows another program's clipboard on a real X server: while the editor has the focus
# and nothing else happens, xclip (another process) puts text on the clipboard; the toolbar's
# Paste button turns on by itself (the only part of the toolbar that changes, which is how the
# script finds it), and a click on it inserts the text (saved and compared byte for byte).
# Usage: clipboard.sh <kestrix-editor>
set -u
editor=$1
. "$(dirname "$0")/x-session.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
command -v convert >/dev/null || { echo "skipped: convert (imagemagick) is missing"; exit 77; }
mkdir -p "$work/src"
printf '\tnop\n' >"$work/src/clip.kas"

cat >"$work/drive.sh" <<'DRIVE'
set -u
editor=$1 work=$2
src=$work/src
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$editor" "$src/clip.kas" >"$work/app.log" 2>&1 &
app=$!
clip=
trap 'kill $app $wm $clip 2>/dev/null; wait $app $wm $clip 2>/dev/null' EXIT
. "$E2E_STEPS"
fail() { echo "FAILED: $1"; [ $# -gt 2 ] && printf '  expected: %q\n  got:      %q\n' "$2" "$3"; exit 1; }

wait_for window_named '^Kestrix Editor - .*clip\.kas' || fail "no window for clip.kas"
focus_window 'clip\.kas'
key ctrl+End
win=$(xdotool search --onlyvisible --name 'clip\.kas' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$win")"
# The menu bar and the toolbar, above the text (whose caret blinks).
strip() { import -window root -crop "${WIDTH}x90+${X}+${Y}" "$1"; }
strip "$work/before.png"

# -quiet keeps xclip in the foreground, so that $! is the process that owns the clipboard.
printf 'halt' | xclip -i -selection clipboard -quiet >/dev/null 2>&1 &
clip=$!
wait_for clipboard_is 'halt' || fail "xclip did not take the clipboard"
changed() {
    strip "$work/after.png"
    box=$(convert "$work/before.png" "$work/after.png" -compose difference -composite -format '%@' info: 2>/dev/null)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 4 && BASH_REMATCH[2] > 4))
}
wait_for changed || fail "the toolbar did not change when another program put text on the clipboard"
echo "ok: the Paste button turned on without input ($box)"

xdotool mousemove $((X + BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((Y + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
settle
xdotool click 1
settle
key ctrl+s
expected=$(printf '\tnop\nhalt'; echo x)
saved() { [ "$(cat "$src/clip.kas"; echo x)" == "$expected" ]; }
wait_for saved || fail "a click on Paste, then Ctrl+S" "${expected%x}" "$(cat "$src/clip.kas")"
echo "ok: a click on Paste inserted the other program's text"
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work"
