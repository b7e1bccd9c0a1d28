#!/usr/bin/env bash
# The real program gets SIGTERM, SIGINT or SIGHUP while F7's run is going: the run's processes
# (a script, its child in the background, one in a session of its own, one that lost its parent
# and one started by nohup) are all gone, the program has quit with 0 without asking, and the
# document typed into after F7 is on disk as F7 saved it.
# Usage: assemble-signal.sh <kestrix-editor>
set -u
editor=$1
. "$(dirname "$0")/x-session.sh"
# The exit code is checked: under LeakSanitizer a leak of the system's D-Bus library would set it.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-x11.supp"
mkdir -p "$work/src" "$XDG_CONFIG_HOME/Dovrel"

cat >"$work/spawn.sh" <<'SPAWN'
#!/bin/sh
pids=$(dirname "$0")/pids.txt
echo $$ >> "$pids"
sleep 300 & echo $! >> "$pids"
setsid sleep 300 & echo $! >> "$pids"
( setsid sleep 300 > /dev/null 2>&1 & echo $! >> "$pids" )
nohup sleep 300 > /dev/null 2>&1 & echo $! >> "$pids"
echo done >> "$pids"
wait
SPAWN
chmod +x "$work/spawn.sh"
printf '[Tools]\nAssembler=%s %%f\nAssembleTimeLimit=120\n' "'$work/spawn.sh'" \
    >"$XDG_CONFIG_HOME/Dovrel/Kestrix Editor.conf"

cat >"$work/drive.sh" <<'DRIVE'
set -u
editor=$1 work=$2
src=$work/src
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; wait $wm 2>/dev/null' EXIT
sleep 1
# Running and not a zombie (a reaper may take its time with a killed orphan).
alive() { state=$(ps -o stat= -p "$1") && case $state in Z* | X*) false ;; esac; }
wait_for() {
    local i
    for i in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}
window_named() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
done_written() { grep -q done "$work/pids.txt" 2>/dev/null; }
status=0
for sig in TERM INT HUP; do
    rm -f "$work/pids.txt"
    printf '\tnop\n' >"$src/t.kas"
    "$editor" "$src/t.kas" >"$work/app.log" 2>&1 &
    app=$!
    wait_for window_named '^Kestrix Editor - .*t\.kas' || { echo "FAILED $sig: no window"; kill -9 $app; exit 1; }
    win=$(xdotool search --onlyvisible --name 't\.kas' | head -n 1)
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
    sleep 0.3
    xdotool key --clearmodifiers F7
    wait_for done_written || { echo "FAILED $sig: the run did not start"; kill -9 $app; exit 1; }
    # Modified after F7 saved it: the quit must neither save it nor ask.
    xdotool type --delay 30 "xyz"
    sleep 0.3
    kill -s "$sig" "$app"
    for i in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then
        echo "FAILED $sig: the program did not quit"; kill -9 "$app"; exit 1
    fi
    wait "$app"; code=$?
    [ "$code" -eq 0 ] || { echo "FAILED $sig: exit code $code"; cat "$work/app.log"; status=1; }
    cmp -s "$src/t.kas" <(printf '\tnop\n') || { echo "FAILED $sig: the document was saved"; status=1; }
    n=0
    for pid in $(grep -v done "$work/pids.txt"); do
        n=$((n + 1))
        wait_for eval "! alive $pid" || { echo "FAILED $sig: process $n ($pid) of the run is left"; kill -9 "$pid"; status=1; }
    done
    [ "$n" -eq 5 ] || { echo "FAILED $sig: $n processes written"; status=1; }
    echo "ok: SIG$sig"
done
exit $status
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$editor" "$work"
