#!/usr/bin/env python3
"""Writes the committed seed inputs of the fuzz targets into tests/fuzz/seeds/<target>/.

The files are made here rather than by hand so that the byte layouts (line breaks on both sides
of the loader's 32 KB blocks, the edit scripts) can be read and changed in one place. Run it
again after changing a target's input format and commit what it writes. Inputs that a fuzz
run found a fault with are kept beside these, under names of their own (found_*), and this
script leaves them alone.
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
SEEDS = HERE / "seeds"
BLOCK = 32768


def write(target, name, data):
    path = SEEDS / target / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(bytes(data))


# ---- Whole files: the loader and the parser ---------------------------------------------------

def separator_at(offset, sep):
    """A line of offset bytes, then the separator, then a short line: the separator starts at offset."""
    return b"a" * offset + sep + b"b\tc"


FILES = {
    "empty": b"",
    "nul": b"\0",
    "lone_cr": b"\r",
    "lone_cr_in_line": b"ld a,b\rret",
    "lf_cr": b"a\n\rb\n\r",
    "cr_cr_lf": b"a\r\r\nb\r\n",
    "lf_lf_cr": b"a\n\r\n\n\rb",
    "mixed_breaks": b"a\r\nb\nc\rd\n\re\r\r\n",
    "every_byte": bytes(range(256)),
    "tabs": b"\tld a,b\t\t; c\r\n\t\t\tx\r\n \t \t\r\n",
    "long_line": (b"ld a,(ix+12)\t; " * 400) + b"\r\nend",
    "asm": (b"; comment\r\n%include \"defs.kas\"\r\n\torg 0x8000\r\nstart:\tld a,42\t\t; x\r\n"
            b"\tdb \"str\\\"ing\",0FFh,'q'\r\n/* block\r\n comment */ nop\r\n\tdb \"cont \\\r\n"
            b"inued\"\r\n\tjp 1.5e+3\r\n"),
}
for offset in (BLOCK - 1, BLOCK, BLOCK + 1, 2 * BLOCK - 1, 2 * BLOCK, 2 * BLOCK + 1):
    FILES[f"dos_break_at_{offset}"] = separator_at(offset, b"\r\n")
for offset in (BLOCK - 1, BLOCK, 2 * BLOCK):
    FILES[f"mac_break_at_{offset}"] = b"q\n\r" + separator_at(offset - 3, b"\n\r")
for offset in (BLOCK - 1, BLOCK):
    FILES[f"unix_break_at_{offset}"] = separator_at(offset, b"\n")

# The parser's first byte is the second start state it checks every line from.
PARSER_LINES = {
    "strings_and_escapes": b"\tdb \"a\\\"b\", 'c\\'d', \"e\\\\\" ; f\n\tld a,'\"'\n",
    "continued_string": b"\tdb \"one \\\ntwo\" nop\n",
    "continued_comment": b"; comment \\\nstill comment\nld a,b\n",
    "block_comment": b"/* open\n * still */ ld a,b /*/ x\n/**/ nop /* a */ ret\n",
    "directive": b"  %define X 1 ; c\n%if X /* c\n*/ ld\n\t%macro \\\nm\n",
    "words_and_numbers": b"ld LD 0x1F 0X1F 1Fh 1fH 12.5e-3 9 a9 _x ex af,af' djnz\n",
    "latin1": b"db \xe9\xff\x80 ; \xe9\n",
}

# Instructions for the timing sums: branches, index registers, ALU forms with and without a, a
# label before an instruction, and lines a block comment, a string or a final backslash carries
# into, whose instructions do not count.
Z80_LINES = {
    "z80_forms": b"start:\tld a,(ix+5)\n\tdjnz start\n\tjr nz,start\nloop\tld ixh,b\n\tsub a,b\n\tadd b\n"
                 b"\tex af,af'\n\tret c ; back\n\tldir\n\tim 2\n\trst 38h\n\tout (c),a\n\tjp (iy)\n",
    "z80_carried_states": b"/* x\n\tnop */ ret\n\tnop\n; c \\\n\tnop\n\tdb \"s \\\n\tnop\n\tcall z,1234h\n"
                          b"%if 1 \\\n\tnop\n\tld (hl),a /* open\n\tnop\n*/\tpush af\n",
    "z80_spellings": b"\tjp [hl]\n\tld a,[ix+5]\n\tLD A,HX\n\tsll b\n\tres 0,(ix+5),a\n\tin f,(c)\n\tout (c),0\n"
                     b"\tld bc,de\n\tpush hl,de,bc\n\tld e,(hl) \\ inc hl\n\tld a,b : inc a\n\tnop \\\n"
                     b"\tld a,f\n\tld h,(ix+5)x\n\tjp [hl\n\tnop \\ \\ nop\n\tcp ','\n\tld hl,high x shl 8\n"
                     b"\tld a,$ffffffffffffffff\n\tld b,rlc (ix+5)\n\tld b,ld (ix+5)\n",
    "z80_not_instructions": b"\tld a,ixh,b\n\tld ixh,iyl\n\tld h,ixl\n\tjp (ix+2)\n\tbit 8,a\n\tim 3\n"
                            b"\trst 7\n\tld a\n\tnop nop\n\tld\ta,(ix+\n",
}

# An assembler's output: z80asm and pasmo messages, one repeated, a pasmo error with its text on
# the next line, line numbers out of range, and CR LF ends.
OUTPUT_LINES = {
    "output_messages": b"t.asm:2: error: Unknown instruction\r\ninc/a.asm:10: warning: truncated\n"
                       b"WARNING: Value out of range on line 7 of file t.asm\n"
                       b"WARNING: Value out of range on line 7 of file t.asm\n"
                       b"ERROR on line 3 of file t.asm\nERROR: Unexpected 'B'\nt.asm:4: FATAL ERROR: x\n",
    "output_bad_lines": b"t.asm:0: error: zero\nt.asm:99999999999: error: big\nt.asm:-1: error: minus\n"
                        b"::1: error: colons\nERROR on line 1 of file \nERROR: next\nERROR: again\n"
                        b"ERROR on line 5 of file t.asm\nt.asm:6: error: not its text\nno end",
    "output_repeated_later_text": b"ERROR on line 2 of file t.asm\nERROR: same\n"
                                  b"ERROR on line 2 of file t.asm\nERROR: same\n",
}


def write_files():
    for name, data in FILES.items():
        write("load_save", name, data)
        if len(data) < 4096:
            write("parser", name, b"\x00" + data)
    for state in (0x02, 0x04, 0x08, 0x10, 0x01):
        write("parser", f"asm_from_state_{state}", bytes([state]) + FILES["asm"])
    for name, data in PARSER_LINES.items():
        write("parser", name, b"\x04" + data)
    for name, data in Z80_LINES.items():
        write("parser", name, b"\x04" + data)
    for name, data in OUTPUT_LINES.items():
        write("parser", name, b"\x00" + data)
    # The pane's text of sums read from the first bytes, here the largest, then mid-sized ones.
    write("parser", "pane_largest_figures", b"\xff" * 8 + b"\x00\x00" + b"\xff" * 8 + b"\x01" + b"\xff" * 8 + b"\x00")
    write("parser", "pane_mid_figures", b"\x00" * 5 + b"\x98\x96\x80\x00\x01" + b"\x00" * 6 + b"\x27\x10\x00")


# ---- Edit scripts ------------------------------------------------------------------------------
# Both edit targets start with a byte n and n bytes of first text (lines cut at LF). Positions are
# one byte for the line and one for the character, each taken modulo the count there is.

def first_text(text):
    assert len(text) < 256
    return bytes([len(text)]) + text


class Buffer:
    """Ops of the buffer_edits target."""

    def __init__(self, text):
        self.data = bytearray(first_text(text))

    def insert(self, line, char, text, source=1):
        self.data += bytes([0, line, char, len(text)]) + text + bytes([source])
        return self

    def delete(self, line, char, more_lines, end_char, source=1):
        self.data += bytes([2, line, char, more_lines, end_char, source])
        return self

    def undo(self):
        self.data += b"\x04"
        return self

    def redo(self):
        self.data += b"\x05"
        return self

    def group(self, flag):
        """Opens a group (flag: merged) or, when one is open, closes it (flag: with the view)."""
        self.data += bytes([6, flag])
        return self

    def copy(self, line, char, line2, char2):
        self.data += bytes([7, line, char, line2, char2])
        return self

    def sync(self):
        """Brings the label index up to date: the top bit on the next op byte, or a copy of nothing."""
        self.data += bytes([0x87, 0, 0, 0, 0])
        return self


def write_buffer_scripts():
    start = b"ld a,b\n\tnop\n\n; c\nret"
    scripts = {
        "insert_breaks": Buffer(start).insert(0, 2, b"x\r\ny").insert(1, 0, b"\r").insert(2, 1, b"\n\r")
        .insert(0, 0, b"\r\r\n").insert(3, 3, b"\0\t").undo().undo().redo(),
        "delete_across_lines": Buffer(start).delete(0, 3, 2, 1).delete(1, 0, 3, 9).undo().delete(0, 0, 0, 0)
        .redo(),
        "groups": Buffer(start).group(0).insert(0, 0, b"a").insert(0, 1, b"b").group(1).group(1)
        .insert(1, 0, b"c").delete(0, 0, 0, 1).group(0).undo().undo().redo().copy(0, 0, 4, 3),
        "undo_then_new_edit": Buffer(start).insert(0, 0, b"one").insert(0, 3, b"two").undo()
        .insert(2, 0, b"three\r\n").undo().redo().redo(),
        "empty_text": Buffer(b"").insert(0, 0, b"").delete(0, 0, 0, 0).insert(0, 0, b"\r\n\r\n")
        .delete(0, 0, 2, 0).undo(),
        "nul_and_lf_in_lines": Buffer(b"a\0b\nc").insert(0, 1, b"\n\0\n").copy(0, 0, 1, 1)
        .delete(0, 2, 1, 1).undo(),
    }
    # Labels, scopes, an equ, a %define and a %include, and a block comment that hides some of them.
    labels = b"start:\tld a,b\n.loop:\tdjnz .loop\nsize equ 4\n%define X 1\n%include \"defs.kas\"\nnext\tret\n.loop"
    scripts.update({
        "labels_rename_scope": Buffer(labels).sync().insert(0, 0, b"re").sync().delete(0, 0, 0, 2).sync()
        .insert(6, 0, b"\r").sync().undo().sync().redo().sync(),
        "labels_block_comment": Buffer(labels).sync().insert(1, 0, b"/* ").sync().insert(5, 0, b"*/").sync()
        .undo().sync().undo().sync().redo(),
        "labels_join_and_split": Buffer(labels).sync().delete(0, 6, 1, 0).sync().insert(3, 4, b"\r.x: equ 1\r")
        .sync().group(0).delete(2, 0, 3, 0).insert(0, 0, b"%include 'a'\r").group(0).sync().undo().sync(),
        "labels_continued_lines": Buffer(b"; x \\\nhid:\n\tdb \"s \\\nstr:\"\nok:").sync()
        .delete(0, 4, 0, 5).sync().insert(2, 7, b"\\").sync().undo().sync(),
    })
    for name, script in scripts.items():
        write("buffer_edits", name, script.data)


def point(xy):
    """A client point: two bytes for each coordinate, which the target takes from -20 on."""
    x, y = xy[0] + 20, xy[1] + 20
    return bytes([x >> 8, x & 255, y >> 8, y & 255])


class View:
    """Ops of the edit_view target; an op byte of 0xF0 or more works the second view."""

    KEYS = ["back", "delete", "tab", "shift_tab", "ctrl_back", "insert", "left", "shift_left", "right",
            "shift_right", "up", "shift_up", "down", "shift_down", "home", "shift_home", "end", "shift_end",
            "ctrl_home", "ctrl_shift_end", "ctrl_shift_left", "ctrl_right", "shift_pgup", "pgdn", "ctrl_up",
            "ctrl_down", "alt_shift_down", "alt_shift_right", "alt_shift_up", "alt_shift_left", "alt_shift_end",
            "ctrl_slash"]
    COMMANDS = ["cut", "copy", "paste", "undo", "redo", "undo_again", "select_all", "toggle_mark", "next_mark",
                "prev_mark", "clear_marks", "clear_bookmarks"]
    BUTTONS = ["find_next", "replace", "replace_all"]

    def __init__(self, text):
        self.data = bytearray(first_text(text))

    def op(self, n, *args, pane=False):
        self.data += bytes([n | (0xF0 if pane else 0)]) + bytes(args)
        return self

    def type(self, text, pane=False):
        for c in text:
            if c == 13:
                self.op(3, pane=pane)
            else:
                self.op(0, c, pane=pane)
        return self

    def key(self, name, pane=False):
        return self.op(4, self.KEYS.index(name), pane=pane)

    def command(self, name, pane=False):
        return self.op(6, self.COMMANDS.index(name), pane=pane)

    def bookmark(self, n, go=False):
        return self.op(7, n | (0x10 if go else 0))

    def select(self, anchor_line, anchor_char, caret_line, caret_char):
        return self.op(8, anchor_line, anchor_char, caret_line, caret_char)

    def mouse(self, how, *points):
        """how: bit 0 double click, bits 1-2 moves, bit 3 a timer tick, bit 4 Alt held; the press, the moves,
        the release."""
        assert len(points) == 2 + (how >> 1 & 3)
        return self.op(9, how, *[b for p in points for b in point(p)])

    def drag(self, to_first_view, points, copy=False):
        path = [b for p in points for b in point(p)]
        return self.op(10, int(to_first_view), len(points) - 1, *path, int(copy))

    def drop(self, text, to_first_view, a, b, copy=False):
        return self.op(11, len(text), *text, int(to_first_view), *point(a), *point(b), int(copy))

    def clipboard(self, text):
        return self.op(12, len(text), *text)

    def replace(self, find, with_, options, buttons):
        """options: bit 0 match case, bit 1 whole word, bit 2 selection scope; bits 4-5 presses - 1."""
        assert len(buttons) == 1 + (options >> 4 & 3)
        return self.op(13, len(find), *find, len(with_), *with_, options,
                       *[self.BUTTONS.index(b) for b in buttons])

    def paint(self):
        return self.op(14)


def write_view_scripts():
    start = b"start:\tld a,b\n\tnop\n; c \"x\n\tdb \"s \\\n/* c\n*/ ret"
    scripts = {
        "typing_and_enter": View(start).type(b"ld a,\"x\rb\x08\x09;").key("back").key("delete").command("undo")
        .command("redo").paint(),
        "tab_over_a_block": View(start).select(0, 2, 3, 1).key("tab").key("tab").key("shift_tab")
        .select(3, 0, 1, 0).key("shift_tab").command("undo").paint(),
        "cut_and_paste": View(start).select(0, 0, 2, 3).command("cut").key("ctrl_shift_end").command("paste")
        .clipboard(b"a\r\nb\rc\nd\0").command("paste").command("paste", pane=True).command("undo"),
        "drag_within_and_between": View(start).select(1, 0, 2, 2).drag(True, [(60, 40), (30, 70)])
        .select(0, 0, 0, 5).drag(False, [(40, 8), (80, 30)], copy=True).drop(b"x\r\ny", True, (40, 8), (90, 24))
        .command("undo").command("redo"),
        "replace_all": View(b"ld a,b\nld b,a\n\tld (hl),a\nLD a,a").replace(b"a", b"aa", 0x00, ["replace_all"])
        .select(0, 0, 2, 3).replace(b"ld", b"\r\n", 0x15, ["find_next", "replace"])
        .replace(b"b", b"", 0x32, ["find_next", "replace", "replace_all", "replace"]).command("undo"),
        "bookmarks_and_marks": View(start).bookmark(1).key("down").key("down").bookmark(2).bookmark(1, go=True)
        .command("toggle_mark").key("ctrl_down").command("next_mark").command("prev_mark")
        .type(b"\r\r").bookmark(2, go=True).command("clear_bookmarks").command("clear_marks"),
        "mouse_selections": View(start).mouse(0b1100, (30, 8), (90, 40), (10, 60), (200, 200))
        .mouse(0b0001, (44, 24), (60, 30)).type(b"x").key("insert").type(b"yz").key("insert").paint(),
        "column_block_edits": View(start).key("alt_shift_down").key("alt_shift_down").key("alt_shift_right")
        .key("alt_shift_right").type(b"x\t").clipboard(b"1\r\n2\r\n3\r\n4").command("paste").key("alt_shift_up")
        .key("alt_shift_end").command("cut").key("alt_shift_left").key("back").key("delete").command("paste")
        .mouse(0b10010, (40, 8), (70, 30), (90, 60)).command("copy").type(b"y", pane=True).key("alt_shift_down")
        .key("ctrl_slash").command("undo").paint(),
        "toggle_comment": View(start).select(0, 3, 4, 0).key("ctrl_slash").key("ctrl_slash").key("ctrl_slash")
        .select(2, 0, 2, 0).key("ctrl_slash").command("undo").command("redo").paint(),
        "second_view_edits": View(start).type(b"abc\r", pane=True).key("tab", pane=True).op(8, 0, 0, 5, 3)
        .key("tab").command("select_all", pane=True).command("cut", pane=True).command("undo"),
    }
    # UTF-8 text: pasted into ASCII text, it makes the text UTF-8; then the keys, the mouse, the
    # clipboard, drops and the dialog work over two-, three- and four-byte characters, a wide pair,
    # a tab after a wide character and a combining mark; a drop of bytes that are not UTF-8 is refused.
    utf8 = View(start)
    for part in ("; caf\u00e9 \u2192 ", "\u2500 \u65e5\u672c\r\n", "\tx \u65e5\tx\r\n", "e\u0301 \U0001F600"):
        utf8.clipboard(part.encode()).command("paste")
    scripts["utf8_edits"] = (
        utf8.key("ctrl_home").type(b"\xe9").key("left").key("shift_left").key("back").key("end").key("shift_left")
        .key("delete").key("down").key("tab").key("insert").type(b"\xfc").key("insert").key("ctrl_shift_left")
        .command("cut").key("ctrl_home").command("paste").clipboard("\u2192\u00fc\u65e5".encode())
        .command("paste").mouse(0b0001, (60, 8), (60, 8)).drag(False, [(40, 24), (80, 40)])
        .drop(b"x\xe9y", True, (40, 8), (90, 24)).replace("\u00e9".encode(), "\u2192".encode(), 0x10,
                                                          ["find_next", "replace_all"])
        .key("shift_end").key("shift_tab").command("undo").paint())
    for name, script in scripts.items():
        write("edit_view", name, script.data)


if __name__ == "__main__":
    write_files()
    write_buffer_scripts()
    write_view_scripts()
