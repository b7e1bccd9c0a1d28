# The step helpers of the scripts that drive the program under Xvfb, sourced by them: each step
# is numbered and named, leaves a screenshot in $shots (a failure names its step and where its
# screenshot is), and keys, typed text, the clipboard and windows are reached through xdotool
# and xclip.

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
# Polls a command until it succeeds: about ten seconds, for a machine busy with other tests.
wait_for() {
    local i
    for i in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}
same_bytes() { cmp -s "$1" "$2"; }
# Ctrl+S in the active window, then file must come to hold the bytes of want.
saved_file_is() {
    local what=$1 file=$2 want=$3
    key ctrl+s
    wait_for same_bytes "$file" "$want" ||
        fail "$what: $(cmp "$file" "$want" 2>&1 | head -n 1)" "$(cat -A "$want")" "$(cat -A "$file")"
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
