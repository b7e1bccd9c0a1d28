#!/usr/bin/env bash
# Drags a word from an edit view into another program on a real X server, once into a peer that
# accepts the drop and once into one that refuses it. The peer must receive the word; the view
# gives it up only when the peer took it.
# Usage: drag-out.sh <e2e-edit-host> <e2e-drop-peer>
set -u
host=$1 peer=$2
. "$(dirname "$0")/x-session.sh"

cat >"$work/drive.sh" <<'DRIVE'
set -u
host=$1 peer=$2 work=$3
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
sleep 1
failures=0
settle() { sleep 0.4; }
check() {
    if [ "$2" == "$3" ]; then
        echo "ok: $1"
    else
        echo "FAILED: $1"
        printf '  expected: %q\n  got:      %q\n' "$2" "$3"
        failures=$((failures + 1))
    fi
}

# mode; then the view's first line afterwards. The peer always receives "[beta]".
while IFS=' ' read -r mode want; do
    printf 'alpha beta gamma\nline one' >"$work/words.kas"
    rm -f "$work/geometry" "$work/dropped"
    "$host" "$work/words.kas" "$work/geometry" &
    app=$!
    "$peer" "$mode" "$work/dropped" &
    other=$!
    for _ in $(seq 50); do [ -s "$work/geometry" ] && break; sleep 0.2; done
    read -r left top margin cell row <"$work/geometry"
    win=$(xdotool search --sync --onlyvisible --name '^e2e-edit-host$' | head -n 1)
    peer_win=$(xdotool search --sync --onlyvisible --name '^e2e-drop-peer$' | head -n 1)
    # The view is 640 pixels wide wherever the window manager put it; the peer goes just beside it.
    xdotool windowmove --sync "$peer_win" $((left + 650)) "$top"
    settle
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

    # "beta" selected by a double click and dragged in small steps to the peer's middle.
    x0=$((left + margin + 7 * cell + cell / 2)) y0=$((top + row / 2))
    x1=$((left + 800)) y1=$((top + 150))
    xdotool mousemove "$x0" "$y0"; settle
    xdotool click --repeat 2 --delay 80 1; settle
    sleep 0.6
    xdotool mousedown 1; settle
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8))
        sleep 0.25
    done
    xdotool mouseup 1
    for _ in $(seq 25); do [ -s "$work/dropped" ] && break; sleep 0.2; done
    sleep 1
    check "$mode: the peer received the word" "[beta]" "$(cat "$work/dropped" 2>/dev/null)"

    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
    settle
    xdotool key --clearmodifiers ctrl+a; settle
    xdotool key --clearmodifiers ctrl+c; settle
    check "$mode: the view's first line" "$want" "$(xclip -o -selection clipboard 2>/dev/null | head -n 1)"
    kill "$app" "$other" 2>/dev/null
    wait "$app" "$other" 2>/dev/null
done <<'CASES'
accept alpha  gamma
refuse alpha beta gamma
CASES
exit $((failures > 0))
DRIVE

xvfb-run -a -s "-screen 0 1280x900x24" bash "$work/drive.sh" "$host" "$peer" "$work"
