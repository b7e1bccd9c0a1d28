#!/usr/bin/env bash
# Toggle Comment and the column selection with real keys on a real X server: Ctrl+/ on three
# selected lines comments them at their indentation and a second Ctrl+/ takes it back (the saved
# bytes compared each time); Alt+Shift+Down twice and Alt+Shift+Right three times select a block
# of three by three that Ctrl+C puts on the X clipboard (read with xclip) and Delete removes; and,
# in an edit view of its own, Alt with a mouse drag selects the same block.
# Each step of the program leaves a screenshot in <build>/e2e-comment-column/NN-step.png.
# Usage: comment-column.sh <kestrix-editor> <e2e-edit-host> <build-dir>
set -u
editor=$1 host=$2 build=$3
. "$(dirname "$0")/x-session.sh"
command -v import >/dev/null || { echo "skipped: import is missing"; exit 77; }
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
export E2E_OPENBOX_RC
E2E_OPENBOX_RC=$(cd "$(dirname "$0")" && pwd)/openbox-rc.xml
shots="$build/e2e-comment-column"
rm -rf "$shots"
mkdir -p "$shots" "$work/src"

printf '\tld a,b\n  \tld c,d\n\tret\nabcdef\nghijkl\nmnopqr\n' >"$work/src/block.kas"
cp "$work/src/block.kas" "$work/original.kas"
printf '\t; ld a,b\n  \t; ld c,d\n\t; ret\nabcdef\nghijkl\nmnopqr\n' >"$work/commented.kas"
printf '\tld a,b\n  \tld c,d\n\tret\naef\ngkl\nmqr\n' >"$work/deleted.kas"
printf 'abcdef\nghijkl\nmnopqr\nstu' >"$work/host.kas"

cat >"$work/drive.sh" <<'DRIVE'
set -u
editor=$1 host=$2 work=$3 shots=$4
src=$work/src
openbox --config-file "$E2E_OPENBOX_RC" >/dev/null 2>&1 &
wm=$!
sleep 1
"$editor" "$src/block.kas" >"$work/app.log" 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null; wait $app $wm 2>/dev/null' EXIT

. "$E2E_STEPS"
. "$E2E_POINTER"
# Ctrl+S, then the file must come to hold the bytes of want.
saved_as() { saved_file_is "$1" "$src/block.kas" "$2"; }

step open
wait_for window_named '^Kestrix Editor - .*block\.kas' || fail "no window for block.kas"
focus_window 'block\.kas'
ok

# Three Shift+Down end the selection at the start of line 4, which stays out.
step ctrl-slash-comments-three-lines
key ctrl+Home shift+Down shift+Down shift+Down
key ctrl+slash
saved_as "Ctrl+/ on three lines" "$work/commented.kas"
ok

# The selection still covers the three lines, so the same key takes the comments away.
step ctrl-slash-again-uncomments-them
key ctrl+slash
saved_as "the second Ctrl+/" "$work/original.kas"
ok

step alt-shift-block-copied
key ctrl+Home Down Down Down Home Right
key alt+shift+Down alt+shift+Down
key alt+shift+Right alt+shift+Right alt+shift+Right
key ctrl+c
wait_for clipboard_is $'bcd\nhij\nnop' || fail "Ctrl+C of the block" $'bcd\nhij\nnop' "$(clipboard)"
ok

step delete-removes-the-block
key Delete
saved_as "Delete of the block" "$work/deleted.kas"
ok

step one-undo-brings-it-back
key ctrl+z
saved_as "Ctrl+Z after the Delete" "$work/original.kas"
ok

# Alt with a drag, in an edit view that tells where its cells are.
step alt-drag-selects-the-block
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
"$host" "$work/host.kas" "$work/geometry" >"$work/host.log" 2>&1 &
app=$!
wait_for test -s "$work/geometry" || fail "the edit host did not come up"
read -r left top margin cell row <"$work/geometry"
focus_window '^e2e-edit-host$'
cell_x() { echo $((left + margin + $1 * cell + 1)); }
line_y() { echo $((top + $1 * row + row / 2)); }
xdotool mousemove "$(cell_x 1)" "$(line_y 0)"; settle
xdotool keydown alt
xdotool mousedown 1
drag_to "$(cell_x 4)" "$(line_y 2)"
xdotool mouseup 1
xdotool keyup alt; settle
key ctrl+c
wait_for clipboard_is $'bcd\nhij\nnop' || fail "Ctrl+C of the block dragged with Alt" $'bcd\nhij\nnop' "$(clipboard)"
ok
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$host" "$work" "$shots"
