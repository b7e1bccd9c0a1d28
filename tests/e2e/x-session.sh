# The set-up the X tests share, sourced by them: skips (exit 77) when a tool is missing, makes a
# private home in $work that is removed on exit, points Qt at the X server, and names the
# pointer and step helpers that the scripts run under xvfb-run share.
for tool in xvfb-run openbox xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
export QT_QPA_PLATFORM=xcb

# xvfb-run's shell drops exported functions, so the scripts it runs source these files by name.
export E2E_POINTER
E2E_POINTER=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/pointer.sh
export E2E_STEPS
E2E_STEPS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/steps.sh
