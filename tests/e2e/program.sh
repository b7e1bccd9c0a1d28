#!/usr/bin/env bash
# Installs the editor into a temporary prefix and drives the installed program on a real X
# server with key and mouse events only: a source opened from the command line, a routine typed
# with auto-indent, a word copied by double click, text pasted from another program, Find and
# Find Next, Replace All, its one undo step undone and redone through the Edit menu, an
# unnumbered bookmark and numbered bookmarks 1 and 3 set and jumped to, a stretch of a line and two whole lines (in the
# margin) selected by dragging and copied, a word dragged to another line and dragged back with
# Ctrl as a copy, the window split into four panes by its split boxes and typed into in a new
# pane, File > Print through the Print dialog to a PDF file (read back with pdftotext and
# pdftoppm), Save As, File > Exit with a new start that reopens the file from the recent
# files, then the Tools menu: F12 to a label's line, Ctrl+G to a line, F7 (z80asm) and F4 to the
# first error. The saved file's bytes are compared with what those steps must give.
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
. "$E2E_POINTER"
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

. "$E2E_STEPS"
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

# The number's ink on the screen: its box "w h x y", and how many pixels it covers.
number_mask() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -fuzz 12% -fill white +opaque 'rgb(128,0,0)' "$@"
}
number_box() { number_mask -trim -format '%w %h %X %Y\n' info:; }
number_pixels() { number_mask -fill black +opaque white -format '%[fx:int((1-mean)*w*h+0.5)]\n' info:; }
number_moved_up() { [ "$(number_box | cut -d' ' -f4)" -lt "$y" ]; }

# The number "4660" is in columns 14 to 17 of line 1: its box gives the cell width and the
# place of the text, and scrolling by one line with Ctrl+Down gives the row height.
step double-click-copies-word
read -r w h x y < <(number_box)
[ "${w:-0}" -gt 8 ] || fail "the number was not found on the screen"
number_size=$(number_pixels)
key ctrl+Down
wait_for number_moved_up || fail "Ctrl+Down did not scroll the text"
row=$((y - $(number_box | cut -d' ' -f4)))
key ctrl+Up
cell=$(((w + 2) / 4))
col0=$((x - 14 * cell))
line1=$((y + h / 2))
echo "text at x $col0, line 1 at y $line1; cells ${cell}x$row"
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

# Replace All is one step, undone and redone at once through the Edit menu's Undo and Redo.
undo_redo_step() {
    local menu_key=$1 what=$2 want=$3
    key alt+e
    key "$menu_key"
    expect_text "$what" "$want"
}
step undo-through-the-menu
undo_redo_step u "the text after one Undo" \
    $'; demo\nstart:\tld bc,4660\n\tret\nloop:\n\tdec b\n\tjr nz,loop ; back\n\tret\n\thalt'
ok

step redo-through-the-menu
undo_redo_step r "the text after one Redo" "$replaced"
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

# Bookmark 3 beside bookmark 1, on the "dec b" line.
step numbered-bookmark-3
key ctrl+Home
key Down Down Down Down Down
key ctrl+3
key ctrl+End
key alt+3
key End
type_text ' ; bookmark 3'
bookmarked=$'; demo\n; entry\nstart:\tld bc,4660\n\tret\nwait: ; bookmark 1\n\tdec b ; bookmark 3\n\tjr nz,wait ; back\n\tret\n\thalt'
expect_text "the line typed at bookmark 3" "$bookmarked"
ok

# Screen points of the text (tabs are four columns): the left edge of a column plus a pixel,
# the middle of its cell, the middle of a line's row.
edge_x() { echo $((col0 + $1 * cell + 1)); }
mid_x() { echo $((col0 + $1 * cell + cell / 2)); }
line_y() { echo $((line1 + ($1 - 1) * row)); }
# Presses at the first point, drags to the second and lets go.
drag() {
    xdotool mousemove "$1" "$2"; settle
    xdotool mousedown 1; settle
    drag_to "$3" "$4"; settle
    xdotool mouseup 1; settle
}
copy_is() {
    local what=$1 want=$2
    key ctrl+c
    wait_for clipboard_is "$want" || fail "$what" "$want" "$(clipboard; echo x)"
}

step drag-selects-in-a-line
drag "$(edge_x 8)" "$(line_y 2)" "$(edge_x 13)" "$(line_y 2)"
copy_is "the text dragged over" "ld bc"
ok

step drag-in-the-margin-selects-lines
drag $((col0 - cell)) "$(line_y 3)" $((col0 - cell)) "$(line_y 4)"
copy_is "the lines dragged over in the margin" $'\tret\nwait: ; bookmark 1\n'
ok

# "back" moved from the jump's comment to after "wait:", then copied back with Ctrl held.
step drag-moves-then-ctrl-drag-copies-a-word
xdotool mousemove "$(mid_x 18)" "$(line_y 6)"; settle
xdotool click --repeat 2 --delay 80 1
sleep 0.6
copy_is "the word double-clicked" "back"
drag "$(mid_x 18)" "$(line_y 6)" "$(edge_x 5)" "$(line_y 4)"
expect_text "the text after the word was moved" \
    $'; demo\n; entry\nstart:\tld bc,4660\n\tret\nwait:back ; bookmark 1\n\tdec b ; bookmark 3\n\tjr nz,wait ; \n\tret\n\thalt'
xdotool mousemove "$(mid_x 6)" "$(line_y 4)"; settle
xdotool click --repeat 2 --delay 80 1
sleep 0.6
copy_is "the moved word double-clicked" "back"
xdotool keydown ctrl
drag "$(mid_x 6)" "$(line_y 4)" "$(mid_x 20)" "$(line_y 6)"
xdotool keyup ctrl
dragged=$'; demo\n; entry\nstart:\tld bc,4660\n\tret\nwait:back ; bookmark 1\n\tdec b ; bookmark 3\n\tjr nz,wait ; back\n\tret\n\thalt'
expect_text "the text after the word was copied back" "$dragged"
ok

# The split boxes are found from the text: the white of the text area ends at the vertical
# scroll bar on the right and at the horizontal one below; the margin's colour ends at the
# window's left edge. Each run is counted in a strip of one pixel of the screenshot.
run_lengths() {
    convert "$work/screen.png" -crop "$1" +repage $2 -depth 8 txt:- |
        awk 'NR == 2 { c = $3 } NR > 1 && $3 != c { n++; if (n == 2) { print NR - 2; exit }; print NR - 2; c = $3 }'
}
step split-into-four-panes
import -window root "$work/screen.png"
right=$(($(mid_x 40) + $(run_lengths "1024x1+$(mid_x 40)+$(line_y 0)" "" | head -n 1)))
bottom=$(($(line_y 0) + $(run_lengths "1x768+$(mid_x 40)+$(line_y 0)" "" | head -n 1)))
read -r to_text to_window < <(run_lengths "$(mid_x 0)x1+0+$((bottom - 3))" -flop | tr '\n' ' ')
left=$(($(mid_x 0) - to_window))
top=$(($(line_y 0) - row / 2))
echo "text area $left..$right x $top..$bottom"
[ "$to_text" -gt 0 ] && [ $((right - left)) -gt 200 ] && [ $((bottom - top)) -gt 200 ] ||
    fail "the text area was not found"
drag $((right + 7)) $((top + 4)) $((right + 7)) $(((top + bottom) / 2))
drag $((left + 5)) $((bottom + 7)) $(((left + right) / 2)) $((bottom + 7))
# Each pane shows the number once.
four_numbers() { local n; n=$(number_pixels); [ "$((n * 2))" -gt "$((number_size * 7))" ] &&
    [ "$((n * 2))" -lt "$((number_size * 9))" ]; }
wait_for four_numbers || fail "the number is not shown four times" "$((number_size * 4)) pixels" "$(number_pixels)"
# A click below the text of the bottom right pane puts the caret at the end of the last line.
xdotool mousemove $((right - 20)) $((bottom - 20)); settle
xdotool click 1; settle
key Return
type_text 'nop'
split_typed="$dragged"$'\n\tnop'
expect_text "the text typed in the bottom right pane" "$split_typed"
ok

step print-to-pdf-through-the-dialog
key alt+f
key p
wait_for window_named '^Print$' || fail "the Print dialog did not open"
key alt+f
key ctrl+a
type_text "$work/printout.pdf"
key Return
wait_for window_gone '^Print$' || fail "the Print dialog stays open"
printed_text() {
    pdftotext -layout "$work/printout.pdf" - 2>/dev/null | sed -E 's/[[:space:]]+/ /g; s/^ //; s/ $//'
}
printed_all() {
    local line
    while IFS= read -r line; do
        printed_text | grep -qxF -- "$line" || return 1
    done < <(printf '%s\n' "$split_typed" | sed -E 's/[[:space:]]+/ /g; s/^ //; s/ $//')
}
wait_for printed_all || fail "the printed text" "$split_typed" "$(printed_text)"
pdftoppm -png -r 50 -f 1 -l 1 "$work/printout.pdf" "$work/page" || fail "pdftoppm could not read the PDF"
inked=$(convert "$work/page-1.png" -fuzz 20% -fill black +opaque white -format '%[fx:int((1-mean)*w*h+0.5)]' info:)
[ "$inked" -gt 200 ] || fail "the printed page is blank" "more than 200 dark pixels" "$inked"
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
printf '%s' "$split_typed" >"$work/expected.kas"
cmp "$work/expected.kas" "$src/routine.kas" ||
    fail "routine.kas" "$(cat "$work/expected.kas")" "$(cat "$src/routine.kas")"
printf '; demo\nstart:\tld bc,4660\n\tret\n' | cmp - "$src/prog.kas" || fail "prog.kas was changed"
ok

# File > Exit, a new start without a file, and routine.kas from the File menu's recent files.
step exit-and-reopen-from-recent-files
key alt+f
key x
app_gone() { ! kill -0 "$app" 2>/dev/null; }
wait_for app_gone || fail "the program did not exit"
wait "$app"
"$work/prefix/bin/kestrix-editor" >>"$work/app.log" 2>&1 &
app=$!
wait_for window_named '^Kestrix Editor' || fail "the program did not start again"
focus_window '^Kestrix Editor'
key alt+f
key 1
wait_for window_named '^Kestrix Editor - .*routine\.kas' || fail "the title does not name routine.kas"
focus_window 'routine\.kas'
expect_text "the reopened text" "$split_typed"
cmp "$work/expected.kas" "$src/routine.kas" || fail "routine.kas changed on reopening"
ok

# F12 on "start" in a jump typed at the end goes to the label's line; Ctrl+G 1 to the first line.
step tools-go-to-definition-and-line
key ctrl+End
key Return
type_text 'jp start'
key Left
key F12
type_text '; go'
key Return
key ctrl+g
wait_for window_named '^Go to Line$' || fail "the Go to Line dialog did not open"
type_text '1'
key Return
wait_for window_gone '^Go to Line$' || fail "the Go to Line dialog stays open"
type_text 'x'
jumped=$(printf '%s\n\tjp start' "$split_typed" | sed -e '1s/^/x/' -e 's/^start:/; go\nstart:/')
expect_text "the text typed after F12 and Ctrl+G" "$jumped"
ok

# F7 saves and runs z80asm (the default when it is installed) on a line it cannot read; F4 goes to
# the line it names, found here by running z80asm on the saved file.
step tools-assemble-and-next-error
key ctrl+End
key Return
type_text 'foo b'
key F7
has_foo() { grep -q 'foo b' "$src/routine.kas"; }
wait_for has_foo || fail "F7 did not save routine.kas"
assembled="$jumped"$'\n\tfoo b'
cmp <(printf '%s' "$assembled") "$src/routine.kas" || fail "the file F7 saved" "$assembled" "$(cat "$src/routine.kas")"
error_line=$(cd "$src" && z80asm -o "$work/check.bin" -- routine.kas 2>&1 | sed -n 's/^routine\.kas:\([0-9]*\): error:.*/\1/p' | head -n 1)
[ -n "$error_line" ] || fail "z80asm found no error in routine.kas"
sleep 1
key ctrl+Home
key F4
type_text 'Q'
want=$(printf '%s' "$assembled" | sed -E "${error_line}s/^([[:space:]]*)/\\1Q/")
expect_text "the text typed after F4" "$want"
ok
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$work" "$shots"
