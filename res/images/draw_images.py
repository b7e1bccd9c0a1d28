#!/usr/bin/env python3
"""Draws the program's images and writes them as PNG files next to this script.

The small images are pixel art: one text row per pixel row, one character per pixel, the
characters looked up in a palette. The application and document icons are drawn twice: by hand
at 16 x 16, and from a few shapes on a 32-unit grid for 32, 64, 128 and 256 pixels (edges on
whole units, so that the 32-pixel icon is as crisp as the hand-drawn one); the shapes also give
app.svg and document.svg for desktop integration.

The toolbar buttons, the margin strip and the margin cursor also come at twice the size
(name@2x.png) for screens of twice the density. Those are not the small pictures with each pixel
doubled: the discs of the margin icons are drawn again as circles of 32 pixels, and the rest is
enlarged by the Scale2x rule, which rounds the steps of slopes and curves off instead of
repeating them at double size.

Only the Python standard library is needed. The PNG files are checked in; run this script
after changing a picture:  python3 res/images/draw_images.py
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------------------------
# PNG output


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png_rgba(path, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    data = b"\x89PNG\r\n\x1a\n"
    data += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += _chunk(b"IEND", b"")
    _write(path, data)


def write_png_indexed4(path, indices, palette):
    """A 4-bit palette image: indices are rows of palette indices (0..15)."""
    height, width = len(indices), len(indices[0])
    raw = bytearray()
    for row in indices:
        raw.append(0)
        for x in range(0, width, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < width else 0
            raw.append((hi << 4) | lo)
    plte = b"".join(bytes(c) for c in palette)
    data = b"\x89PNG\r\n\x1a\n"
    data += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
    data += _chunk(b"PLTE", plte)
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += _chunk(b"IEND", b"")
    _write(path, data)


def _write(path, data):
    with open(os.path.join(HERE, path), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------------------------
# Pixel art

TRANSPARENT = (0, 0, 0, 0)

# The sixteen colours of the margin strip (the classic VGA set).
VGA = {
    "K": (0, 0, 0),
    "r": (128, 0, 0),
    "n": (0, 128, 0),
    "y": (128, 128, 0),
    "b": (0, 0, 128),
    "m": (128, 0, 128),
    "c": (0, 128, 128),
    "w": (192, 192, 192),
    "g": (128, 128, 128),
    "R": (255, 0, 0),
    "G": (0, 255, 0),
    "Y": (255, 255, 0),
    "B": (0, 0, 255),
    "M": (255, 0, 255),
    "C": (0, 255, 255),
    "W": (255, 255, 255),
}
VGA_ORDER = "KrnybmcwgRGYBMCW"

# Toolbar buttons, cursor and the hand-drawn icons: '.' is transparent.
PALETTE = {
    ".": TRANSPARENT,
    "K": (0, 0, 0, 255),
    "d": (64, 64, 64, 255),
    "g": (128, 128, 128, 255),
    "w": (192, 192, 192, 255),
    "l": (228, 228, 228, 255),
    "W": (255, 255, 255, 255),
    "R": (224, 0, 0, 255),
    "r": (128, 0, 0, 255),
    "p": (255, 160, 160, 255),
    "m": (150, 40, 160, 255),
    "Y": (255, 232, 0, 255),
    "y": (150, 120, 0, 255),
    "f": (255, 214, 90, 255),
    "F": (220, 160, 40, 255),
    "o": (150, 90, 30, 255),
    "O": (236, 120, 24, 255),
    "t": (236, 200, 150, 255),
    "G": (40, 190, 40, 255),
    "n": (0, 100, 0, 255),
    "u": (40, 90, 200, 255),
    "b": (0, 0, 128, 255),
    "B": (0, 0, 255, 255),
    "e": (176, 212, 255, 255),
    "C": (0, 230, 230, 255),
    "c": (0, 128, 128, 255),
    "s": (44, 48, 58, 255),
    "S": (84, 90, 104, 255),
}


def grid(text, width, height):
    rows = [line.strip() for line in text.strip().splitlines()]
    if len(rows) != height:
        raise ValueError("%d rows, %d wanted:\n%s" % (len(rows), height, text))
    for row in rows:
        if len(row) != width:
            raise ValueError("row %r is %d wide, %d wanted" % (row, len(row), width))
    return rows


def blank(width, height):
    return ["." * width for _ in range(height)]


def paste(base, part, x0, y0):
    """Draws part over base at (x0, y0); '.' in part leaves base as it is."""
    rows = [list(r) for r in base]
    for dy, prow in enumerate(part):
        for dx, ch in enumerate(prow):
            if ch != "." and 0 <= y0 + dy < len(rows) and 0 <= x0 + dx < len(rows[0]):
                rows[y0 + dy][x0 + dx] = ch
    return ["".join(r) for r in rows]


def mirror(rows):
    return [r[::-1] for r in rows]


def flip(rows):
    return list(reversed(rows))


def to_rgba(rows):
    return [[PALETTE[ch] for ch in row] for row in rows]


def scale2x(rows):
    """Twice the size by the Scale2x rule: each pixel becomes four, and a corner of the four
    takes the colour of the two neighbours it touches when those agree (and the picture does
    not go on straight there), so that slopes come out as slopes of single pixels."""
    height, width = len(rows), len(rows[0])

    def at(x, y):
        return rows[min(max(y, 0), height - 1)][min(max(x, 0), width - 1)]

    out = []
    for y in range(height):
        top, bottom = [], []
        for x in range(width):
            p = at(x, y)
            a, b, c, d = at(x, y - 1), at(x + 1, y), at(x - 1, y), at(x, y + 1)
            top += [a if c == a and c != d and a != b else p, b if a == b and a != c and b != d else p]
            bottom += [c if d == c and d != b and c != a else p, d if b == d and b != a and d != c else p]
        out += ["".join(top), "".join(bottom)]
    return out


def disc(size, radius, rim, rim_width, fill):
    """A disc of the given radius (pixels) in the middle of a size x size picture: rim_width
    pixels of rim around the fill; the pixels whose middle lies inside count."""
    centre = size / 2.0
    rows = []
    for y in range(size):
        row = ""
        for x in range(size):
            distance = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
            row += fill if distance <= radius - rim_width else rim if distance <= radius else "."
        rows.append(row)
    return rows


# ---- Margin icons: 16 x 16, white is transparent ----------------------------------------------

ARROW = grid("""
    ................
    ................
    ........K.......
    ........KK......
    ........KYK.....
    .KKKKKKKKYYK....
    .KYYYYYYYYYYK...
    .KYYYYYYYYYYYK..
    .KYYYYYYYYYYK...
    .KKKKKKKKYYK....
    ........KYK.....
    ........KK......
    ........K.......
    ................
    ................
    ................
""", 16, 16)

RED_DISC = grid("""
    ................
    .....rrrrrr.....
    ....rRRRRRRr....
    ...rRRRRRRRRr...
    ..rRRRRRRRRRRr..
    .rRRRRRRRRRRRRr.
    .rRYYYYYYYYYYRr.
    .rRYYYYYYYYYYRr.
    .rRYYYYYYYYYYRr.
    .rRYYYYYYYYYYRr.
    .rRRRRRRRRRRRRr.
    ..rRRRRRRRRRRr..
    ...rRRRRRRRRr...
    ....rRRRRRRr....
    .....rrrrrr.....
    ................
""", 16, 16)

BADGE = grid("""
    ................
    .....cccccc.....
    ...ccCCCCCCcc...
    ..cCCCCCCCCCCc..
    ..cCCCCCCCCCCc..
    .cCCCCCCCCCCCCc.
    .cCCCCCCCCCCCCc.
    .cCCCCCCCCCCCCc.
    .cCCCCCCCCCCCCc.
    .cCCCCCCCCCCCCc.
    .cCCCCCCCCCCCCc.
    ..cCCCCCCCCCCc..
    ..cCCCCCCCCCCc..
    ...ccCCCCCCcc...
    .....cccccc.....
    ................
""", 16, 16)

# The badge of the extra icon has a black rim; the bookmarks' badges a teal one.
BADGE_BLACK_RIM = [r.replace("c", "K") for r in BADGE]

DIGITS = {
    "0": """
        .KKKK.
        KK..KK
        KK..KK
        KK..KK
        KK..KK
        KK..KK
        KK..KK
        .KKKK.
    """,
    "1": """
        ..KK..
        .KKK..
        KKKK..
        ..KK..
        ..KK..
        ..KK..
        ..KK..
        KKKKKK
    """,
    "2": """
        .KKKK.
        KK..KK
        ....KK
        ...KK.
        ..KK..
        .KK...
        KK....
        KKKKKK
    """,
    "3": """
        .KKKK.
        KK..KK
        ....KK
        ..KKK.
        ....KK
        ....KK
        KK..KK
        .KKKK.
    """,
    "4": """
        ...KK.
        ..KKK.
        .KKKK.
        KK.KK.
        KKKKKK
        ...KK.
        ...KK.
        ...KK.
    """,
    "5": """
        KKKKKK
        KK....
        KKKKK.
        ....KK
        ....KK
        ....KK
        KK..KK
        .KKKK.
    """,
    "6": """
        ..KKK.
        .KK...
        KK....
        KKKKK.
        KK..KK
        KK..KK
        KK..KK
        .KKKK.
    """,
    "7": """
        KKKKKK
        ....KK
        ...KK.
        ...KK.
        ..KK..
        ..KK..
        .KK...
        .KK...
    """,
    "8": """
        .KKKK.
        KK..KK
        KK..KK
        .KKKK.
        KK..KK
        KK..KK
        KK..KK
        .KKKK.
    """,
    "9": """
        .KKKK.
        KK..KK
        KK..KK
        KK..KK
        .KKKKK
        ....KK
        ...KK.
        .KKK..
    """,
}
DIGITS = {k: grid(v, 6, 8) for k, v in DIGITS.items()}


def badge(digit, rim=BADGE):
    return paste(rim, DIGITS[digit], 5, 4) if digit else rim


def margin_icons():
    icons = [ARROW, RED_DISC, badge("1", BADGE_BLACK_RIM)]
    icons += [badge(d) for d in "1234567890"]
    icons.append(badge(None))
    assert len(icons) == 14
    return icons


# At twice the size the discs are circles again rather than doubled steps, with rims of two
# pixels as the small ones have one; the digits sit where the doubled small ones would.
BADGE_2X = disc(32, 14, "c", 2, "C")
BADGE_BLACK_RIM_2X = disc(32, 14, "K", 2, "C")
RED_DISC_2X = paste(disc(32, 14, "r", 2, "R"), ["Y" * 20] * 8, 6, 12)


def badge_2x(digit, rim=BADGE_2X):
    return paste(rim, scale2x(DIGITS[digit]), 10, 8) if digit else rim


def margin_icons_2x():
    icons = [scale2x(ARROW), RED_DISC_2X, badge_2x("1", BADGE_BLACK_RIM_2X)]
    icons += [badge_2x(d) for d in "1234567890"]
    icons.append(badge_2x(None))
    assert len(icons) == 14 and all(len(i) == 32 and len(i[0]) == 32 for i in icons)
    return icons


def write_strip(path, icons):
    size = len(icons[0])
    rows = ["".join(icon[y] for icon in icons) for y in range(size)]
    rows = [r.replace(".", "W") for r in rows]
    indices = [[VGA_ORDER.index(ch) for ch in row] for row in rows]
    write_png_indexed4(path, indices, [VGA[ch] for ch in VGA_ORDER])


def write_margin_strip():
    write_strip("margin_icons.png", margin_icons())
    write_strip("margin_icons@2x.png", margin_icons_2x())


# The mark of a line the last assembly reported: a warning sign, in the margin strip's colours
# but apart from the strip, whose images stand for the line flags in order.
ERROR_MARK = grid("""
    ................
    .......RR.......
    ......RYYR......
    ......RYYR......
    .....RYYYYR.....
    .....RYKKYR.....
    ....RYYKKYYR....
    ....RYYKKYYR....
    ...RYYYKKYYYR...
    ...RYYYKKYYYR...
    ..RYYYYYYYYYYR..
    ..RYYYYKKYYYYR..
    .RYYYYYKKYYYYYR.
    .RYYYYYYYYYYYYR.
    .RRRRRRRRRRRRRR.
    ................
""", 16, 16)


def write_error_mark():
    write_strip("error_mark.png", [ERROR_MARK])
    write_strip("error_mark@2x.png", [scale2x(ERROR_MARK)])


# ---- Toolbar buttons: 16 x 15 -----------------------------------------------------------------

def tb(text):
    return grid(text, 16, 15)


SMALL_PAGE = grid("""
    KKKKKK...
    KWWWWKK..
    KWggWKWK.
    KWWWWKKKK
    KWgggggWK
    KWWWWWWWK
    KWgggggWK
    KWWWWWWWK
    KWggggWWK
    KKKKKKKKK
""", 9, 10)

SMALL_LENS = grid("""
    ..KKKK...
    .KeeWeK..
    KeeWeeeK.
    KeWeeeeK.
    KeeeeeeK.
    KeeeeeeK.
    .KeeeeK..
    ..KKKKdd.
    ......ddd
    .......dd
""", 9, 10)

ARROW_RIGHT = grid("""
    ....n...
    ....nn..
    nnnnnGn.
    nGGGGGGn
    nnnnnGn.
    ....nn..
    ....n...
""", 8, 7)

ARROW_DOWN = grid("""
    ..nnn..
    ..nGn..
    ..nGn..
    nnnGnnn
    .nGGGn.
    ..nGn..
    ...n...
""", 7, 7)

MARK = grid("""
    ..ccccc..
    .cCCCCCc.
    cCCCCCCCc
    cCCCCCCCc
    cCCCCCCCc
    cCCCCCCCc
    cCCCCCCCc
    .cCCCCCc.
    ..ccccc..
""", 9, 9)

RED_CROSS = grid("""
    RR...RR
    RRR.RRR
    .RRRRR.
    ..RRR..
    .RRRRR.
    RRR.RRR
    RR...RR
""", 7, 7)

TEXT_LINES = grid("""
    ggggggg
    .......
    .......
    ggggg..
    .......
    .......
    gggggg.
""", 7, 7)

PENCIL = grid("""
    ......KK.
    .....KppK
    ....KYKpK
    ...KYYYK.
    ..KYYYK..
    .KtYYK...
    .KttK....
    KKKK.....
    KK.......
""", 9, 9)

UNDO = tb("""
    ................
    ................
    ....u...........
    ...uu...........
    ..uuuuuuuuu.....
    .uuuuuuuuuuuu...
    ..uuuuuuuuuuuu..
    ...uu......uuu..
    ....u.......uuu.
    ............uuu.
    ............uuu.
    ...........uuu..
    ..........uuu...
    ........uuuu....
    ................
""")

TOOLBAR = {
    "new": tb("""
        ..KKKKKKKK......
        ..KWWWWWWKK.....
        ..KWWWWWWKwK....
        ..KWWWWWWKKKK...
        ..KWWWWWWWWWK...
        ..KWWWWWWWWWK...
        ..KWWWWWWWWWK...
        ..KWWWWWWWWWK...
        ..KWWWWWWWWWK...
        ..KWWWWWWWWWK...
        ..KWWWWWWWWWK...
        ..KWWWWWWWWWK...
        ..KWWWWWWWWWK...
        ..KKKKKKKKKKK...
        ................
    """),
    "open": tb("""
        ................
        ................
        .KKKK...........
        KFFFFK..........
        KFFFFFKKKKKKK...
        KFFFFFFFFFFFK...
        KFFFKKKKKKKKKKKK
        KFFFKffffffffffK
        KFFKffffffffffK.
        KFFKffffffffffK.
        KFKffffffffffK..
        KFKffffffffffK..
        KKffffffffffK...
        KKKKKKKKKKKKK...
        ................
    """),
    "save": tb("""
        KKKKKKKKKKKKKKK.
        KuuKWWWWWWWKuuK.
        KuuKWggggWWKuuK.
        KuuKWWWWWWWKuuK.
        KuuKWggggggKuuK.
        KuuKWWWWWWWKuuK.
        KuuuKKKKKKKuuuK.
        KuuuuuuuuuuuuuK.
        KuuuKKKKKKKKuuK.
        KuuuKwwwwKwKuuK.
        KuuuKwwwwKwKuuK.
        KuuuKwwwwKwKuuK.
        KuuuKwwwwwwKuuK.
        .KKKKKKKKKKKKKK.
        ................
    """),
    "print": tb("""
        ...KKKKKKKKK....
        ...KWWWWWWWK....
        ...KWggggWWK....
        ...KWWWWWWWK....
        .KKKKKKKKKKKKK..
        KwwwwwwwwwwwwwK.
        KwwwwwwwwwwGGwK.
        KwwwwwwwwwwwwwK.
        KgggggggggggggK.
        KggKKKKKKKKKggK.
        KKKKWWWWWWWKKKK.
        ...KWgggggWK....
        ...KWWWWWWWK....
        ...KKKKKKKKK....
        ................
    """),
    "cut": tb("""
        ...K.......K....
        ...KK.....KK....
        ....K.....K.....
        ....KK...KK.....
        .....K...K......
        .....KK.KK......
        ......KKK.......
        .......K........
        ......r.r.......
        .....r...r......
        ..rrrr...rrrr...
        .r...r...r...r..
        .r...r...r...r..
        .r...r...r...r..
        ..rrr.....rrr...
    """),
    "copy": paste(paste(blank(16, 15), SMALL_PAGE, 0, 0), SMALL_PAGE, 6, 5),
    "paste": paste(tb("""
        ....KKKKK.......
        .KKKKwwwKKKK....
        KooKwwwwwKooK...
        KoooKKKKKoooK...
        KoooooooooooK...
        KoooooooooooK...
        KoooooooooooK...
        KoooooooooooK...
        KoooooooooooK...
        KoooooooooooK...
        KoooooooooooK...
        KoooooooooooK...
        KoooooooooooK...
        KoooooooooooK...
        KKKKKKKKKKKKK...
    """), SMALL_PAGE, 7, 5),
    "undo": UNDO,
    "redo": mirror(UNDO),
    "find": tb("""
        ................
        ...KKKK.........
        ..KeeWeK........
        .KeeWeeeK.......
        .KeWeeeeK.......
        .KeeeeeeK.......
        .KeeeeeeK.......
        ..KeeeeK........
        ...KKKKdd.......
        ........ddd.....
        .........ddd....
        ..........ddd...
        ...........ddd..
        ............dd..
        ................
    """),
    "find_next": paste(paste(blank(16, 15), SMALL_LENS, 0, 0), ARROW_RIGHT, 8, 8),
    "find_previous": paste(paste(blank(16, 15), mirror(SMALL_LENS), 7, 0), mirror(ARROW_RIGHT), 0, 8),
    "replace": paste(paste(blank(16, 15), SMALL_LENS, 0, 0), PENCIL, 7, 6),
    "toggle_bookmark": paste(paste(blank(16, 15), TEXT_LINES, 9, 4), MARK, 0, 3),
    "next_bookmark": paste(paste(blank(16, 15), MARK, 0, 1), ARROW_DOWN, 9, 8),
    "previous_bookmark": paste(paste(blank(16, 15), MARK, 0, 5), flip(ARROW_DOWN), 9, 0),
    "clear_bookmarks": paste(paste(blank(16, 15), MARK, 0, 3), RED_CROSS, 9, 8),
}


def write_toolbar():
    for name, rows in TOOLBAR.items():
        assert len(rows) == 15 and all(len(r) == 16 for r in rows), name
        write_png_rgba(name + ".png", to_rgba(rows))
        write_png_rgba(name + "@2x.png", to_rgba(scale2x(rows)))


# ---- Margin cursor: 32 x 32, an arrow pointing up and to the right, tip at (12, 0) ------------

CURSOR = mirror(grid("""
    K...........
    KK..........
    KWK.........
    KWWK........
    KWWWK.......
    KWWWWK......
    KWWWWWK.....
    KWWWWWWK....
    KWWWWWWWK...
    KWWWWWWWWK..
    KWWWWWWWWWK.
    KWWWWWWKKKKK
    KWWWKWWK....
    KWWKKWWK....
    KWK..KWWK...
    KK...KWWK...
    K.....KWWK..
    ......KWWK..
    .......KK...
""", 12, 19))


def write_cursor():
    rows = paste(blank(32, 32), CURSOR, 1, 0)
    assert rows[0][12] == "K" and rows[0][13:] == "." * 19
    write_png_rgba("margin_cursor.png", to_rgba(rows))
    # Twice the size, the tip two pixels wide from (24, 0): the hot spot is still (12, 0) in
    # the cursor's own units.
    rows_2x = scale2x(rows)
    assert rows_2x[0][:24] == "." * 24 and rows_2x[0][24:] == "KK" + "." * 38
    write_png_rgba("margin_cursor@2x.png", to_rgba(rows_2x))


# ---------------------------------------------------------------------------------------------
# Shapes for the larger icons, on a grid of 32 units


class Shape:
    def __init__(self, color, contains, bbox, svg):
        self.color, self.contains, self.bbox, self.svg = color, contains, bbox, svg


def _hex(color):
    return "#%02x%02x%02x" % color[:3]


def rect(x0, y0, x1, y1, color):
    return Shape(color, lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1),
                 '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x0, y0, x1 - x0, y1 - y0, _hex(color)))


def rrect(x0, y0, x1, y1, radius, color):
    def contains(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return Shape(color, contains, (x0, y0, x1, y1),
                 '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
                 % (x0, y0, x1 - x0, y1 - y0, radius, _hex(color)))


def circle(cx, cy, radius, color):
    return Shape(color, lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius,
                 (cx - radius, cy - radius, cx + radius, cy + radius),
                 '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, radius, _hex(color)))


def polygon(points, color):
    def contains(x, y):
        inside = False
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                inside = not inside
        return inside
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(color, contains, (min(xs), min(ys), max(xs), max(ys)),
                 '<polygon points="%s" fill="%s"/>' % (" ".join("%g,%g" % p for p in points), _hex(color)))


# A 5 x 7 block font for the lettering.
FONT = {
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "0": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
}


def lettering(text, x0, y0, color, unit=1.0):
    shapes = []
    for i, ch in enumerate(text):
        for dy, row in enumerate(FONT[ch]):
            for dx, bit in enumerate(row):
                if bit == "#":
                    x = x0 + (i * 6 + dx) * unit
                    y = y0 + dy * unit
                    shapes.append(rect(x, y, x + unit, y + unit, color))
    return shapes


def framed(x0, y0, x1, y1, line, outline, fill, radius=0.0):
    """A filled box with an outline of width line (units)."""
    if radius:
        return [rrect(x0, y0, x1, y1, radius, outline),
                rrect(x0 + line, y0 + line, x1 - line, y1 - line, max(radius - line, 0.01), fill)]
    return [rect(x0, y0, x1, y1, outline), rect(x0 + line, y0 + line, x1 - line, y1 - line, fill)]


def line_width(size):
    # Outlines of one pixel at 32, growing more slowly than the icon above it.
    return {32: 1.0, 64: 0.5, 128: 0.375, 256: 0.25}[size]


CHIP_BODY = (44, 48, 58)
CHIP_EDGE = (20, 22, 28)
CHIP_TOP = (70, 76, 90)
PIN = (206, 208, 214)
PIN_EDGE = (110, 112, 122)
KESTREL = (236, 120, 24)


def app_shapes(size):
    lw = line_width(size)
    shapes = []
    for i in range(7):
        x = 4 + 4 * i
        shapes += framed(x, 5, x + 2, 10, lw, PIN_EDGE, PIN)
        shapes += framed(x, 22, x + 2, 27, lw, PIN_EDGE, PIN)
    shapes += framed(1, 8, 31, 24, lw, CHIP_EDGE, CHIP_BODY, radius=1.5)
    shapes.append(rect(1 + lw, 8 + lw, 31 - lw, 9 + lw, CHIP_TOP))
    # The notch at the chip's left end and the pin-1 dot.
    shapes.append(polygon([(1, 14)] + [(1 + 2 * math.sin(a * math.pi / 12), 16 - 2 * math.cos(a * math.pi / 12))
                                       for a in range(13)], CHIP_EDGE))
    if size >= 64:
        shapes.append(circle(4.5, 20.5, 1.0, CHIP_TOP))
    shapes += lettering("Z80", 8, 12, KESTREL)
    return shapes


PAGE_EDGE = (96, 100, 112)
PAGE = (255, 255, 255)
FOLD = (214, 218, 228)
KEYWORD = (0, 70, 220)
OPERAND = (40, 40, 40)
COMMENT = (0, 140, 60)
LABEL = (150, 40, 160)


def document_shapes(size):
    lw = line_width(size)
    shapes = []
    corner = [(5, 1), (21, 1), (27, 7), (27, 31), (5, 31)]
    inset = [(5 + lw, 1 + lw), (21 - lw * 0.4, 1 + lw), (27 - lw, 7 + lw * 0.4), (27 - lw, 31 - lw), (5 + lw, 31 - lw)]
    shapes.append(polygon(corner, PAGE_EDGE))
    shapes.append(polygon(inset, PAGE))
    shapes.append(polygon([(21, 1), (21, 7), (27, 7)], PAGE_EDGE))
    shapes.append(polygon([(21 + lw, 1 + 2.4 * lw), (21 + lw, 7 - lw), (27 - 2.4 * lw, 7 - lw)], FOLD))
    # Assembler lines: a label, then mnemonics and operands, and a comment.
    rows = [
        [(8, 14, LABEL)],
        [(10, 13, KEYWORD), (14, 19, OPERAND)],
        [(10, 13, KEYWORD), (14, 17, OPERAND), (19, 24, COMMENT)],
        [(10, 14, KEYWORD), (15, 20, OPERAND)],
        [(10, 13, KEYWORD)],
    ]
    for i, row in enumerate(rows):
        y = 5 + 3 * i if i == 0 else 9 + 3 * (i - 1)
        for x0, x1, color in row:
            shapes.append(rect(x0, y, x1, y + 1, color))
    # A small chip in the lower right corner.
    for i in range(3):
        x = 16 + 3 * i
        shapes.append(rect(x, 21, x + 1, 30, PIN_EDGE))
    shapes += framed(14, 23, 25, 28, lw, CHIP_EDGE, CHIP_BODY, radius=0.5)
    shapes.append(rect(16, 25, 23, 26, KESTREL))
    return shapes


def render(shapes, size, samples=4):
    scale = size / 32.0
    acc = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    offsets = [(i + 0.5) / samples for i in range(samples)]
    for shape in shapes:
        x0, y0, x1, y1 = shape.bbox
        px0, py0 = max(int(math.floor(x0 * scale)), 0), max(int(math.floor(y0 * scale)), 0)
        px1, py1 = min(int(math.ceil(x1 * scale)), size), min(int(math.ceil(y1 * scale)), size)
        r, g, b = shape.color
        for py in range(py0, py1):
            for px in range(px0, px1):
                hits = sum(1 for oy in offsets for ox in offsets
                           if shape.contains((px + ox) / scale, (py + oy) / scale))
                if not hits:
                    continue
                a = hits / (samples * samples)
                cell = acc[py][px]
                # Premultiplied "over".
                cell[0] = r * a + cell[0] * (1 - a)
                cell[1] = g * a + cell[1] * (1 - a)
                cell[2] = b * a + cell[2] * (1 - a)
                cell[3] = a + cell[3] * (1 - a)
    out = []
    for row in acc:
        line = []
        for r, g, b, a in row:
            if a <= 0:
                line.append(TRANSPARENT)
            else:
                line.append((round(r / a), round(g / a), round(b / a), round(a * 255)))
        out.append(line)
    return out


def write_svg(path, shapes, title):
    body = "\n  ".join(s.svg for s in shapes)
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">\n'
            '  <title>%s</title>\n  %s\n</svg>\n' % (title, body))
    with open(os.path.join(HERE, path), "w") as f:
        f.write(text)


APP_16 = grid("""
    ................
    ................
    ...w.w.w.w.w.w..
    ...w.w.w.w.w.w..
    .ssssssssssssss.
    .sSSSSSSSSSSSSs.
    .ssOOOsOOOsOOOs.
    .KsssOsOsOsOsOs.
    .KssOssOOOsOsOs.
    .KsOsssOsOsOsOs.
    .ssOOOsOOOsOOOs.
    .ssssssssssssss.
    ...w.w.w.w.w.w..
    ...w.w.w.w.w.w..
    ................
    ................
""", 16, 16)

DOCUMENT_16 = grid("""
    ..gggggggg......
    ..gWWWWWWgg.....
    ..gWmmmWWglg....
    ..gWWWWWWggggg..
    ..gWWuuWKKKWWg..
    ..gWWWWWWWWWWg..
    ..gWWuuWKKWnng..
    ..gWWWWWWWWWWg..
    ..gWWuuuWKKKWg..
    ..gWWWWWWWWWWg..
    ..gWWWWgWgWgWg..
    ..gWWWsssssssg..
    ..gWWWsOOOOOsg..
    ..gWWWsssssssg..
    ..gWWWWgWgWgWg..
    ..gggggggggggg..
""", 16, 16)


def write_icons():
    write_png_rgba("app_16.png", to_rgba(APP_16))
    write_png_rgba("document_16.png", to_rgba(DOCUMENT_16))
    for size in (32, 64, 128, 256):
        write_png_rgba("app_%d.png" % size, render(app_shapes(size), size))
        write_png_rgba("document_%d.png" % size, render(document_shapes(size), size))
    write_svg("app.svg", app_shapes(256), "Kestrix Editor")
    write_svg("document.svg", document_shapes(256), "Kestrix Editor source file")


def main():
    write_margin_strip()
    write_error_mark()
    write_toolbar()
    write_cursor()
    write_icons()
    return 0


if __name__ == "__main__":
    sys.exit(main())
