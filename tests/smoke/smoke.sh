#!/usr/bin/env bash
# Starts the real editor under Xvfb with a source file, takes a screenshot of the screen and
# checks that it shows a window with text rather than a blank screen.
# Usage: smoke.sh <editor> <source file> <screenshot.png>
set -u
editor=$1
source=$2
shot=$3
for tool in xvfb-run import identify; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
[ -f "$source" ] || { echo "skipped: no source file $source"; exit 77; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# The editor's settings go to a folder of its own, never the user's.
export HOME="$home" XDG_CONFIG_HOME="$home/config"
# On the X server of Xvfb, not on the offscreen platform the other tests use.
export QT_QPA_PLATFORM=xcb

xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    "$0" "$1" &
    pid=$!
    sleep 4
    import -window root "$2"
    kill $pid
    wait $pid 2>/dev/null
    exit 0
' "$editor" "$source" "$shot" || { echo "xvfb-run failed"; exit 1; }

[ -s "$shot" ] || { echo "no screenshot was taken"; exit 1; }
colours=$(identify -format '%k' "$shot")
echo "screenshot $shot: $colours colours"
# A blank screen has one colour; a window with menus, toolbar and coloured text has hundreds.
[ "$colours" -ge 50 ] || { echo "the screen looks blank"; exit 1; }
