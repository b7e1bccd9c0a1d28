#!/usr/bin/env bash
# The session with real keys on a real X server: two files opened, a numbered bookmark set with
# Ctrl+3 in the second, Ctrl+Q; a start without file names reopens both, the caret where it was,
# and Alt+3 from the top lands on the bookmark (the line read back with Shift+End, Ctrl+C and
# xclip); Ctrl+W then shows the other file's window under it. A program ended by SIGTERM writes
# the session as well.
# Each step leaves a screenshot in <build>/e2e-session/NN-step.png; a failure names its step.
# Usage: session.sh <kestrix-editor> <build-dir>
set -u
editor=$1 build=$2
. "$(dirname "$0")/x-session.sh"
command -v import >/dev/null || { echo "skipped: import is missing"; exit 77; }
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
shots="$build/e2e-session"
rm -rf "$shots"
mkdir -p "$shots" "$work/src"

printf '; first\n\tld a,1\n\tld a,2\n\tret\n' >"$work/src/first.asm"
printf '; second\n\tld b,1\n\tld b,2\n\tld b,3\nmarked:\tld b,4\n\tld b,5\n\tret\n' >"$work/src/second.asm"

cat >"$work/drive.sh" <<'DRIVE'
set -u
editor=$1 work=$2 shots=$3
src=$work/src
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
app=
trap 'kill $app $wm 2>/dev/null; wait $app $wm 2>/dev/null' EXIT

. "$E2E_STEPS"
running() { kill -0 "$app" 2>/dev/null; }
ended() { ! running; }

step open-two-files
"$editor" "$src/first.asm" "$src/second.asm" >"$work/app.log" 2>&1 &
app=$!
wait_for window_named '^Kestrix Editor - .*second\.asm' || fail "no window for second.asm"
focus_window 'second\.asm'
ok

step bookmark-3-and-ctrl-q
key Down Down Down Down
key ctrl+3
key ctrl+q
wait_for ended || fail "Ctrl+Q did not end the program"
wait $app
grep -q '^\[Session\]' "$XDG_CONFIG_HOME/Dovrel/Kestrix Editor.conf" || fail "no session in the settings"
ok

step start-without-names-reopens-the-session
"$editor" >"$work/app2.log" 2>&1 &
app=$!
wait_for window_named '^Kestrix Editor - .*second\.asm' || fail "the session did not reopen second.asm"
focus_window 'second\.asm'
# The caret is back on the line it was on.
key shift+End
key ctrl+c
wait_for clipboard_is 'marked:	ld b,4' || fail "the caret after the start" 'marked:	ld b,4' "$(clipboard)"
ok

step alt-3-lands-on-the-bookmark
key ctrl+Home
key alt+3
key shift+End
key ctrl+c
wait_for clipboard_is 'marked:	ld b,4' || fail "the line after Alt+3" 'marked:	ld b,4' "$(clipboard)"
ok

step the-first-file-is-open-too
key ctrl+w
wait_for window_named '^Kestrix Editor - .*first\.asm' || fail "first.asm was not reopened"
ok

step quit-again
key ctrl+q
wait_for ended || fail "Ctrl+Q did not end the program"
wait $app
ok

# SIGTERM (how a desktop session often ends its programs) writes the session too.
step sigterm-writes-the-session
"$editor" "$src/second.asm" >"$work/app3.log" 2>&1 &
app=$!
wait_for window_named '^Kestrix Editor - .*second\.asm' || fail "no window for second.asm"
kill -TERM $app
wait_for ended || fail "SIGTERM did not end the program"
wait $app
"$editor" >"$work/app4.log" 2>&1 &
app=$!
wait_for window_named '^Kestrix Editor - .*second\.asm' || fail "the session after SIGTERM did not reopen second.asm"
focus_window 'second\.asm'
key ctrl+w
wait_for window_named '^Kestrix Editor$' || fail "more than second.asm was reopened"
key ctrl+q
wait_for ended || fail "Ctrl+Q did not end the program"
ok
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work" "$shots"
