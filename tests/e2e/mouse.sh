#!/usr/bin/env bash
# Drives an edit view on a real X server with real mouse and key events: a drag over three
# lines, a double click on a word and a click in the margin each copied with Ctrl+C, and a word
# dragged to another line, undone with Ctrl+Z. Checks what reaches the X clipboard.
# Usage: mouse.sh <e2e-edit-host>
set -u
host=$1
. "$(dirname "$0")/x-session.sh"
printf 'alpha beta gamma\nline one\nline two\nline three\nline four' >"$work/words.kas"

cat >"$work/drive.sh" <<'DRIVE'
set -u
host=$1 work=$2
. "$E2E_POINTER"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$host" "$work/words.kas" "$work/geometry" &
app=$!
failures=0
cleanup() { kill "$app" "$wm" 2>/dev/null; wait "$app" "$wm" 2>/dev/null; }
trap cleanup EXIT

for _ in $(seq 50); do [ -s "$work/geometry" ] && break; sleep 0.2; done
[ -s "$work/geometry" ] || { echo "the window did not come up"; exit 1; }
read -r left top margin cell row <"$work/geometry"
win=$(xdotool search --sync --name '^e2e-edit-host$' | head -n 1)
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
echo "client area at $left,$top; margin $margin, cells ${cell}x$row"

# Screen point at the left edge (plus a pixel) of a character, or in the middle of its cell.
edge_x() { echo $((left + margin + $1 * cell + 1)); }
mid_x() { echo $((left + margin + $1 * cell + cell / 2)); }
line_y() { echo $((top + $1 * row + row / 2)); }

settle() { sleep 0.4; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
copy() { xdotool key --clearmodifiers ctrl+c; settle; }
copy_all() { xdotool key --clearmodifiers ctrl+a; settle; copy; }
expect() {
    local name=$1 want=$2 got
    got=$(clipboard; echo x)
    got=${got%x}
    if [ "$got" == "$want" ]; then
        echo "ok: $name"
    else
        echo "FAILED: $name"
        printf '  expected: %q\n  got:      %q\n' "$want" "$got"
        failures=$((failures + 1))
    fi
}

# A drag over three lines from the start of line 1 to the start of line 4.
xdotool mousemove "$(edge_x 0)" "$(line_y 1)"; settle
xdotool mousedown 1
drag_to "$(edge_x 0)" "$(line_y 4)"
xdotool mouseup 1; settle
copy
expect "drag over three lines" $'line one\nline two\nline three\n'

# A double click selects exactly the word.
xdotool mousemove "$(mid_x 13)" "$(line_y 0)"; settle
xdotool click --repeat 2 --delay 80 1; settle
copy
expect "double click on a word" "gamma"

# A click in the margin selects the line with its line end.
xdotool mousemove $((left + margin / 2)) "$(line_y 2)"; settle
xdotool click 1; settle
copy
expect "click in the margin" $'line two\n'

# "beta" selected by a double click and dragged before "four": one undo step brings it back.
xdotool mousemove "$(mid_x 7)" "$(line_y 0)"; settle
xdotool click --repeat 2 --delay 80 1; settle
sleep 0.6
xdotool mousedown 1; settle
drag_to "$(mid_x 5)" "$(line_y 4)"
sleep 0.3
xdotool mouseup 1; settle
copy_all
expect "word dragged to another line" $'alpha  gamma\nline one\nline two\nline three\nline betafour'
xdotool key --clearmodifiers ctrl+z; settle
copy_all
expect "one undo step restores it" $'alpha beta gamma\nline one\nline two\nline three\nline four'

exit $((failures > 0))
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$host" "$work"
