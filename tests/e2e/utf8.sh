#!/usr/bin/env bash
# UTF-8 text driven with real keys on a real X server: a UTF-8 source opened from the command line,
# its first line selected with Shift+End and copied with Ctrl+C (the clipboard holds the line's
# characters, read with xclip), two Shift+Right over a pair of wide characters copy both, and
# "é→" typed into a new document is saved as its UTF-8 bytes.
# Usage: utf8.sh <kestrix-editor>
set -u
editor=$1
. "$(dirname "$0")/x-session.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
mkdir -p "$work/src"
printf '; caf\xc3\xa9 \xe2\x86\x92 \xe2\x94\x80 \xe6\x97\xa5\xe6\x9c\xac\n\tret\n' >"$work/src/utf8.kas"

cat >"$work/drive.sh" <<'DRIVE'
set -u
editor=$1 work=$2
src=$work/src
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$editor" "$src/utf8.kas" >"$work/app.log" 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null; wait $app $wm 2>/dev/null' EXIT
. "$E2E_STEPS"
fail() { echo "FAILED: $1"; [ $# -gt 2 ] && printf '  expected: %q\n  got:      %q\n' "$2" "$3"; exit 1; }

wait_for window_named '^Kestrix Editor - .*utf8\.kas' || fail "no window for utf8.kas"
focus_window 'utf8\.kas'

line=$(printf '; caf\xc3\xa9 \xe2\x86\x92 \xe2\x94\x80 \xe6\x97\xa5\xe6\x9c\xac')
key ctrl+Home shift+End ctrl+c
wait_for clipboard_is "$line" || fail "Shift+End, Ctrl+C" "$line" "$(clipboard)"
echo "ok: the line copied as UTF-8"

# End, then two characters back: the caret stands before the two wide characters.
wide=$(printf '\xe6\x97\xa5\xe6\x9c\xac')
key End Left Left shift+Right shift+Right ctrl+c
wait_for clipboard_is "$wide" || fail "two Shift+Right over the wide pair" "$wide" "$(clipboard)"
echo "ok: two Shift+Right copy both wide characters"

key ctrl+n
xdotool type --delay 80 "$(printf '\xc3\xa9\xe2\x86\x92')"
sleep 0.3
key ctrl+s
wait_for window_named '^Save As$' || fail "the Save As dialog did not open"
key ctrl+a
xdotool type --delay 30 "$src/typed.kas"
key Return
wait_for test -s "$src/typed.kas" || fail "typed.kas was not written"
bytes=$(od -An -tx1 "$src/typed.kas" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ "$bytes" == "c3 a9 e2 86 92" ] || fail "the bytes of typed.kas" "c3 a9 e2 86 92" "$bytes"
echo "ok: typed text saved as UTF-8"
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work"
