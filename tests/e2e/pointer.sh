# The pointer helpers of the scripts that drive a program under Xvfb, sourced by them.

# Moves the pointer to x y with the button held, in small steps, as a hand does.
drag_to() {
    local x0 y0 x1 y1 i X Y
    eval "$(xdotool getmouselocation --shell)"
    x0=$X y0=$Y x1=$1 y1=$2
    for i in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8))
        sleep 0.05
    done
}
