#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the editor, which runs
# from there, a valid desktop entry that names it and its icon, and the icon in every size.
# Usage: check-install.sh <build dir> <config> <res/images> <bindir> <datadir>
set -u
build=$1
config=$2
images=$3
bindir=$4
datadir=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" ${config:+--config "$config"} >/dev/null \
    || { echo "FAIL: cmake --install failed"; exit 1; }

editor="$prefix/$bindir/kestrix-editor"
entry="$prefix/$datadir/applications/kestrix-editor.desktop"
icons="$prefix/$datadir/icons/hicolor"

# Exactly these files: the program, the entry, one icon for each size the sources ship. Anything
# more (a test, a benchmark, a static library, a header) should not be installed.
expected=("$bindir/kestrix-editor" "$datadir/applications/kestrix-editor.desktop")
sizes=()
for source in "$images"/app_*.png; do
    size=${source##*/app_}
    size=${size%.png}
    sizes+=("$size")
    expected+=("$datadir/icons/hicolor/${size}x${size}/apps/kestrix-editor.png")
done
[ ${#sizes[@]} -ge 5 ] || fail "only ${#sizes[@]} application icons found in $images"
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$installed" != "$wanted" ]; then
    fail "installed files differ from the expected ones:"
    diff <(echo "$wanted") <(echo "$installed") | sed -n 's/^[<>]/  &/p'
fi

# The program: an executable ELF file whose libraries all resolve and which does not point back
# into the build tree.
if [ -f "$editor" ] && [ -x "$editor" ]; then
    [ "$(head -c 4 "$editor" | od -An -c | tr -d ' ')" = '177ELF' ] || fail "$editor is not an ELF file"
    missing=$(ldd "$editor" 2>&1 | grep 'not found')
    [ -z "$missing" ] || fail "libraries of the installed editor are missing: $missing"
    if readelf -d "$editor" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
        fail "the installed editor still searches the build tree for libraries"
    fi
else
    fail "$editor is missing or not executable"
fi

# The desktop entry: valid for the desktop tools (errors and warnings; hints are advice), and its
# keys as a launcher needs them.
if [ -f "$entry" ]; then
    if ! command -v desktop-file-validate >/dev/null; then
        fail "desktop-file-validate is not installed (tools/ensure-packages.sh installs it)"
    else
        report=$(desktop-file-validate "$entry" 2>&1)
        status=$?
        problems=$(echo "$report" | grep -E ': (error|warning):')
        [ $status -eq 0 ] && [ -z "$problems" ] || fail "desktop-file-validate: $report"
    fi
    value() { sed -n "s/^$1=//p" "$entry"; }
    while IFS='|' read -r key want; do
        got=$(value "$key")
        [ "$got" = "$want" ] || fail "$key is '$got', expected '$want'"
    done <<'KEYS'
Type|Application
Name|Kestrix Editor
GenericName|Z80 Assembler Editor
Exec|kestrix-editor %F
Icon|kestrix-editor
Terminal|false
Categories|Development;TextEditor;
KEYS
    # The editor claims no file types; opening it from a file manager stays the user's choice.
    ! grep -q '^MimeType=' "$entry" || fail "the desktop entry registers file types"
    # The launcher finds the program and the icon that the entry names under the prefix.
    program=$(value Exec)
    [ -x "$prefix/$bindir/${program%% *}" ] || fail "Exec names '${program%% *}', which is not installed"
    icon=$(value Icon)
    ls "$icons"/*/apps/"$icon".png >/dev/null 2>&1 || fail "Icon names '$icon', which is not installed"
else
    fail "$entry is missing"
fi

# Each icon is the size of the folder it sits in (width and height from the PNG header).
for size in "${sizes[@]}"; do
    png="$icons/${size}x${size}/apps/kestrix-editor.png"
    [ -f "$png" ] || continue
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$width" = "$size" ] && [ "$height" = "$size" ] \
        || fail "${size}x${size}/apps/kestrix-editor.png is ${width}x${height}"
done

[ $failures -eq 0 ] || exit 1
echo "installed and checked: ${#expected[@]} files under a temporary prefix"
