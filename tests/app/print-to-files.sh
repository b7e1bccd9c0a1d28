#!/usr/bin/env bash
# Runs the built program with --print-to on the files a careless or hostile command line names:
# the source itself, another name of it, a FIFO, a device, a name that is not UTF-8. Each case
# runs in a folder of its own under WORK, under `timeout`, so that an open that waits on a FIFO
# fails the case instead of holding it.
# Usage: print-to-files.sh <program> <pdftotext> <work folder> <case>
# Exit 0: the case holds; 1: it does not; 77: it cannot be made here (no mknod).
set -u
editor=$1 pdftotext=$2 work=$3 case=$4
rm -rf "$work"
mkdir -p "$work/config"
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen
cd "$work" || exit 1

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
source_text=$'; printed\r\nstart:\tld a,42\r\n\tret\r\n'
make_source() { printf '%s' "$source_text" >"$1"; }

# Runs the program with these arguments; sets code and err.
print_to() {
    err=$(timeout 30 "$editor" --print-to "$@" 2>&1 >/dev/null)
    code=$?
    printf 'exit %s, stderr:\n%s\n' "$code" "$err"
    [ "$code" -ne 124 ] || fail "the program did not end within 30 s"
}
expect_refused() {  # the regular expression stderr must match
    [ "$code" -ne 0 ] || fail "exit code 0 for a refused print"
    [[ $err =~ $1 ]] || fail "standard error does not match \"$1\""
}
expect_no_temporary() {
    local left
    left=$(find . -maxdepth 2 -name 'VNT*')
    [ -z "$left" ] || fail "temporary files left: $left"
}
expect_source_unchanged() {
    printf '%s' "$source_text" | cmp - "$1" >/dev/null || fail "$1 was changed"
}
expect_pdf_text() {
    local text
    text=$("$pdftotext" -layout "$1" - 2>&1)
    printf -- '--- pdftotext:\n%s\n' "$text"
    [[ $text =~ start:\ +ld\ a,42 ]] || fail "the PDF file does not hold the source's text"
}

case $case in
source_as_target)
    make_source s.kas
    print_to s.kas s.kas
    expect_refused 'cannot print to "s.kas": it is the file being printed'
    expect_source_unchanged s.kas
    ;;
hard_link_as_target)
    make_source s.kas
    ln s.kas other-name.pdf
    print_to other-name.pdf s.kas
    expect_refused 'cannot print to "other-name.pdf": it is the file being printed'
    expect_source_unchanged s.kas
    ;;
symbolic_link_as_target)
    make_source s.kas
    ln -s s.kas link.pdf
    print_to link.pdf "$work/s.kas"
    expect_refused 'cannot print to "link.pdf": it is the file being printed'
    expect_source_unchanged s.kas
    [ -L link.pdf ] || fail "the link is gone"
    ;;
fifo_as_source)
    mkfifo pipe.kas
    print_to out.pdf pipe.kas
    expect_refused 'cannot print "pipe.kas": it is not a regular file'
    [ ! -e out.pdf ] || fail "a PDF file was written"
    ;;
fifo_as_target)
    make_source s.kas
    mkfifo pipe.pdf
    print_to pipe.pdf s.kas
    expect_refused 'cannot print to "pipe.pdf": it is not a regular file'
    [ -p pipe.pdf ] || fail "pipe.pdf is no longer a FIFO"
    ;;
device_as_target)
    make_source s.kas
    # The numbers of the null device, on a node of our own.
    mknod null.pdf c 1 3 2>/dev/null || { echo "mknod is not permitted here"; exit 77; }
    print_to null.pdf s.kas
    expect_refused 'cannot print to "null.pdf": it is not a regular file'
    [ -c null.pdf ] || fail "null.pdf is no longer a character device"
    ;;
names_not_utf8)
    # A Latin-1 system's names: the folder, the source and the PDF file.
    folder=$(printf 'dossier-\xe9')
    source=$(printf 'caf\xe9.kas')
    pdf=$(printf 'caf\xe9.pdf')
    mkdir "$folder"
    make_source "$folder/$source"
    print_to "$folder/$pdf" "$folder/$source"
    [ "$code" -eq 0 ] || fail "expected exit code 0"
    expect_pdf_text "$folder/$pdf"
    ;;
replaces_an_old_file)
    make_source s.kas
    printf 'old' >out.pdf
    chmod 0640 out.pdf
    print_to out.pdf s.kas
    [ "$code" -eq 0 ] || fail "expected exit code 0"
    expect_pdf_text out.pdf
    [ "$(stat -c %a out.pdf)" = 640 ] || fail "the permission bits of out.pdf changed"
    ;;
cut_short_keeps_the_old_file)
    # The printer does not report a write that fails; a file-size limit (with its signal
    # ignored) cuts the PDF file short.
    make_source s.kas
    printf 'old' >out.pdf
    trap '' XFSZ
    ulimit -S -f 2
    print_to out.pdf s.kas
    ulimit -S -f unlimited
    expect_refused 'cannot print "s.kas" to "out.pdf": the PDF file could not be written whole'
    [ "$(cat out.pdf)" = old ] || fail "out.pdf was changed"
    ;;
missing_source_keeps_the_old_file)
    printf 'old' >out.pdf
    print_to out.pdf missing.kas
    expect_refused 'cannot print "missing.kas": No such file or directory'
    [ "$(cat out.pdf)" = old ] || fail "out.pdf was changed"
    ;;
*)
    echo "no case \"$case\""
    exit 1
    ;;
esac
expect_no_temporary
[ "$failures" -eq 0 ] && echo "ok: $case"
[ "$failures" -eq 0 ]
