#!/usr/bin/env bash
# Installs the editor into a temporary prefix and drives the installed program on a real X
# server with key and mouse events only: a source opened from the command line, a routine typed
# with auto-indent, a word copied by double click, text pasted from another program, Find and
# Find Next, Replace All, undo and redo through the Edit menu, a bookmark toggled and jumped to,
# and Save As. The saved file's bytes are compared with what those steps must give.
# Each step leaves a screenshot in <build>/e2e-program/NN-step.png.
# Usage: program.sh <build-dir>
set -u
build=$1
. "$(dirname "$0")/x-session.sh"
command -v import >/dev/null || { echo "skipped: import is missing"; exit 77; }
shots="$build/e2e-program"
rm -rf "$shots"
mkdir -p "$shots" "$work/src"
cmake --install "$build" --prefix "$work/prefix" >/dev/null || { echo "install failed"; exit 1; }

# The only number in the source is the word the double click goes for: the number colour of
# the highlighting finds it on the screen.
printf '; demo\nstart:\tld bc,4660\n\tret\n' >"$work/src/prog.kas"

cat >"$work/drive.sh" <<'DRIVE'
set -u
work=$1 shots=$2
src=$work/src
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$work/prefix/bin/kestrix-editor" "$src/prog.kas" >"$work/app.log" 2>&1 &
app=$!
clip=
cleanup() {
    kill "$app" "$wm" $clip 2>/dev/null
    wait "$app" "$wm" $clip 2>/dev/null
}
trap cleanup EXIT

step_no=0 step_name=
step() {
    step_no=$((step_no + 1))
    step_name=$(printf '%02d-%s' "$step_no" "$1")
}
shot() { import -window root "$shots/$step_name.png"; }
fail() {
    shot
    echo "FAILED: $step_name: $1"
    [ $# -gt 1 ] && printf '  expected: %q\n  got:      %q\n' "$2" "$3"
    echo "  screenshot: $shots/$step_name.png"
    exit 1
}
ok() {
    shot
    echo "ok: $step_name"
}
# Polls a command until it succeeds: about five seconds.
wait_for() {
    local i
    for i in $(seq 50); do "$@" && return 0; sleep 0.1; done
    return 1
}
settle() { sleep 0.3; }
key() { xdotool key --clearmodifiers "$@"; settle; }
type_text() { xdotool type --delay 30 "$1"; settle; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard; echo x)" == "$1x" ]; }
window_named() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
window_gone() { ! window_named "$1"; }
focus_window() {
    local win
    win=$(xdotool search --onlyvisible --name "$1" | head -n 1)
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
    settle
}
# The whole text as the program copies it.
expect_text() {
    local what=$1 want=$2 got
    key ctrl+a
    key ctrl+c
    wait_for clipboard_is "$want" || {
        got=$(clipboard; echo x)
        fail "$what" "$want" "${got%x}"
    }
    key ctrl+Home
}

step open-from-command-line
wait_for window_named '^Kestrix Editor - .*prog\.kas' || fail "no window with the file name in its title"
focus_window 'prog\.kas'
ok

step double-click-copies-word
import -window root "$work/screen.png"
read -r w h x y < <(convert "$work/screen.png" -fuzz 12% -fill white +opaque 'rgb(128,0,0)' -trim \
    -format '%w %h %X %Y\n' info:)
[ "${w:-0}" -gt 8 ] || fail "the number was not found on the screen"
xdotool mousemove $((x + w / 2)) $((y + h / 2)); settle
xdotool click --repeat 2 --delay 80 1; settle
key ctrl+c
wait_for clipboard_is "4660" || fail "clipboard after the double click" "4660" "$(clipboard)"
ok

# After a label line Enter keeps no indentation; after an indented line it repeats the tab.
step type-with-auto-indent
key ctrl+End
type_text 'loop:'
key Return Tab
type_text 'dec b'
key Return
type_text 'jr nz,loop'
key Return
type_text 'ret'
key Return
expect_text "the typed routine" $'; demo\nstart:\tld bc,4660\n\tret\nloop:\n\tdec b\n\tjr nz,loop\n\tret\n\t'
ok

step paste-from-another-program
# -quiet keeps xclip in the foreground, so that $! is the process that owns the clipboard.
printf 'halt' | xclip -i -selection clipboard -quiet >/dev/null 2>&1 &
clip=$!
wait_for clipboard_is 'halt' || fail "xclip did not take the clipboard"
key ctrl+End
key ctrl+v
expect_text "the pasted text" $'; demo\nstart:\tld bc,4660\n\tret\nloop:\n\tdec b\n\tjr nz,loop\n\tret\n\thalt'
# The program's copy took the clipboard over, which ends xclip.
wait "$clip" 2>/dev/null
clip=
ok

# Find selects the label; Find Next goes on to the jump, where a comment is typed after it.
step find-and-find-next
key ctrl+Home
key ctrl+f
wait_for window_named '^Find$' || fail "the Find dialog did not open"
key ctrl+a
type_text 'loop'
key Return
key Escape
wait_for window_gone '^Find$' || fail "the Find dialog stays open"
key ctrl+c
wait_for clipboard_is "loop" || fail "the selection after Find" "loop" "$(clipboard)"
key F3
key Right
type_text ' ; back'
expect_text "the comment after the second match" \
    $'; demo\nstart:\tld bc,4660\n\tret\nloop:\n\tdec b\n\tjr nz,loop ; back\n\tret\n\thalt'
ok

step replace-all
key ctrl+h
wait_for window_named '^Replace$' || fail "the Replace dialog did not open"
key ctrl+a
type_text 'loop'
key Tab
type_text 'wait'
key alt+o

key alt+a
# Replace All ends by reporting that no further match is found.
wait_for window_named '^Kestrix Editor$' || fail "no report after Replace All"
key Return
key Escape
wait_for window_gone '^Replace$' || fail "the Replace dialog stays open"
replaced=$'; demo\nstart:\tld bc,4660\n\tret\nwait:\n\tdec b\n\tjr nz,wait ; back\n\tret\n\thalt'
expect_text "the text after Replace All" "$replaced"
ok

# Each replacement is two steps, the deletion and the insertion, undone and redone one at a
# time through the Edit menu's Undo and Redo.
undo_redo_step() {
    local menu_key=$1 what=$2 want=$3
    key alt+e
    key "$menu_key"
    expect_text "$what" "$want"
}
inserted_undone=$'; demo\nstart:\tld bc,4660\n\tret\nwait:\n\tdec b\n\tjr nz, ; back\n\tret\n\thalt'
step undo-through-the-menu
undo_redo_step u "the text after one Undo" "$inserted_undone"
undo_redo_step u "the text after two Undos" \
    $'; demo\nstart:\tld bc,4660\n\tret\nwait:\n\tdec b\n\tjr nz,loop ; back\n\tret\n\thalt'
ok

step redo-through-the-menu
undo_redo_step r "the text after one Redo" "$inserted_undone"
undo_redo_step r "the text after two Redos" "$replaced"
ok

# A mark on the "start:" line, reached again from the end of the text; bookmark 1 on the
# "wait:" line, which the line typed above it moves down, so the jump must follow it.
step toggle-bookmark-and-jump
key ctrl+Home
key Down
key ctrl+F2
key Down Down
key ctrl+1
key ctrl+End
key F2
key Home
type_text '; entry'
key Return
key ctrl+End
key alt+1
key End
type_text ' ; bookmark 1'
expect_text "the lines typed at the bookmarks" \
    $'; demo\n; entry\nstart:\tld bc,4660\n\tret\nwait: ; bookmark 1\n\tdec b\n\tjr nz,wait ; back\n\tret\n\thalt'
ok

step save-as-new-name
key alt+f
key a
wait_for window_named '^Save As$' || fail "the Save As dialog did not open"
key ctrl+a
type_text "$src/routine.kas"
key Return
wait_for test -s "$src/routine.kas" || fail "routine.kas was not written"
wait_for window_named '^Kestrix Editor - .*routine\.kas' || fail "the title does not name routine.kas"
ok

step saved-bytes
printf '; demo\n; entry\nstart:\tld bc,4660\n\tret\nwait: ; bookmark 1\n\tdec b\n\tjr nz,wait ; back\n\tret\n\thalt' \
    >"$work/expected.kas"
cmp "$work/expected.kas" "$src/routine.kas" ||
    fail "routine.kas" "$(cat "$work/expected.kas")" "$(cat "$src/routine.kas")"
printf '; demo\nstart:\tld bc,4660\n\tret\n' | cmp - "$src/prog.kas" || fail "prog.kas was changed"
ok
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work" "$shots"
