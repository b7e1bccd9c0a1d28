#!/usr/bin/env bash
# The dialects in the real program: an upper-case source in a .asm file is coloured as keywords
# (pixels of the keyword colour on the screen), the same text in a .kas file is not, and F12 on a
# label that a file named by `include "…"` defines opens that file with the caret on the label's
# line. Screenshots go to <build>/e2e-dialects/.
# Usage: dialects.sh <kestrix-editor> <build-dir>
set -u
editor=$1 build=$2
. "$(dirname "$0")/x-session.sh"
command -v import >/dev/null || { echo "skipped: import is missing"; exit 77; }
shots="$build/e2e-dialects"
rm -rf "$shots"
mkdir -p "$shots" "$work/src"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"

# No comment and no directive: only keywords can take the keyword colour (the number and the
# string have colours of their own).
upper=$'\tLD A,(IX+5)\n\tinclude "defs.inc"\n\tCALL ROUTINE\n\tRET\n'
printf '%s' "$upper" >"$work/src/UPPER.asm"
printf '%s' "$upper" >"$work/src/UPPER.kas"
printf 'SCREEN EQU 4000H\n\nROUTINE:\n\tRET\n' >"$work/src/defs.inc"

cat >"$work/drive.sh" <<'DRIVE'
set -u
editor=$1 work=$2 shots=$3
src=$work/src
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
fail() { import -window root "$shots/failed.png"; echo "FAILED: $1"; exit 1; }
start() {
    "$editor" "$src/$1" >>"$work/app.log" 2>&1 &
    app=$!
    wait_for window_named "^Kestrix Editor - .*$2" || fail "no window for $1"
    focus_window "$2"
    # The caret after the last line: no caret bar over the text.
    key ctrl+End
    sleep 0.5
}
stop() { kill "$app"; wait "$app" 2>/dev/null; app=; }
# Pixels of the keyword colour (the default blue) on the screen, and the rows they cover
# ("height top").
keyword_mask() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -fuzz 8% -fill white +opaque 'rgb(0,0,255)' "$@"
}
keyword_pixels() { keyword_mask -fill black +opaque white -format '%[fx:int((1-mean)*w*h+0.5)]\n' info:; }
keyword_rows() { keyword_mask -trim -format '%h %Y\n' info:; }

start UPPER.kas 'UPPER\.kas'
import -window root "$shots/01-upper-kas.png"
kas_pixels=$(keyword_pixels)
stop

start UPPER.asm 'UPPER\.asm'
import -window root "$shots/02-upper-asm.png"
asm_pixels=$(keyword_pixels)
read -r rows top < <(keyword_rows)
echo "keyword pixels: UPPER.kas $kas_pixels, UPPER.asm $asm_pixels (rows $top to $((top + rows)))"
[ "$asm_pixels" -gt $((kas_pixels + 60)) ] || fail "the upper-case keywords of UPPER.asm are not coloured"
# LD A,IX on the first row down to RET on the fourth: more than one row of keywords.
[ "${rows:-0}" -gt 30 ] || fail "keyword colour on $rows pixel rows only"
echo "ok: upper-case keywords coloured in .asm, not in .kas"

# F12 after ROUTINE on the third line: defs.inc opens at "ROUTINE:", its third line.
key ctrl+Home
key Down Down End
key F12
wait_for window_named '^Kestrix Editor - .*defs\.inc' || fail "F12 did not open defs.inc"
focus_window 'defs\.inc'
import -window root "$shots/03-f12-defs-inc.png"
key shift+End
key ctrl+c
wait_for clipboard_is "ROUTINE:" || fail "the caret is not at ROUTINE: (selected: $(clipboard))"
echo "ok: F12 opened defs.inc at ROUTINE:"
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work" "$shots"
