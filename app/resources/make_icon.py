#!/usr/bin/env python3
"""Draws Datora's application icon, MAINICON: a small calendar page, 32 x 32 pixels in
16 colours, written as an indexed PNG (4 bits per pixel, a 16-entry palette). The same
drawing is written for the icon theme: as SVG (one square per pixel, so it scales without
changing the design) and as RGBA PNGs at the launchers' sizes, each pixel the area average
of the drawing under it.

    python3 make_icon.py [DIR]          writes datora.png, datora.svg and icons/datora-N.png
                                        (default DIR: the folder of this file)
    python3 make_icon.py --check [DIR]  exits 1 when a file in DIR differs from the drawing

Only the standard library is used, so the icons can be regenerated anywhere python3 runs.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 32

# One character per palette entry; the order is the palette order.
# (red, green, blue, alpha)
PALETTE = [
    (".", (0, 0, 0, 0)),            # transparent background
    ("#", (52, 58, 70, 255)),       # page outline
    ("w", (252, 252, 248, 255)),    # page
    ("s", (218, 222, 228, 255)),    # page shade along the right and bottom edges
    ("R", (204, 52, 46, 255)),      # top band
    ("r", (140, 30, 28, 255)),      # band's lower edge and the ring holes
    ("h", (236, 112, 98, 255)),     # band's lit top row
    ("g", (90, 96, 108, 255)),      # binder ring, dark side
    ("G", (206, 210, 218, 255)),    # binder ring, lit side
    ("d", (166, 176, 192, 255)),    # day square
    ("B", (32, 100, 196, 255)),     # selected day
    ("b", (130, 178, 238, 255)),    # frame round the selected day
    ("x", (20, 24, 32, 72)),        # drop shadow, translucent
    ("e", (226, 146, 136, 255)),    # Sunday squares
    ("W", (255, 255, 255, 255)),    # month label on the band
    ("m", (138, 146, 160, 255)),    # weekday header marks
]
INDEX = {ch: i for i, (ch, _) in enumerate(PALETTE)}


def draw():
    """Returns the picture as SIZE rows of SIZE palette characters."""
    px = [["."] * SIZE for _ in range(SIZE)]

    def rect(x0, y0, x1, y1, ch):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = ch

    left, top, right, bottom = 2, 3, 28, 29

    # Shadow one pixel right of and below the page.
    rect(left + 2, bottom + 1, right + 1, bottom + 1, "x")
    rect(right + 1, top + 2, right + 1, bottom + 1, "x")

    # Page: outline with clipped corners, the band, the body and its shaded edges.
    rect(left, top, right, bottom, "#")
    for x, y in ((left, top), (right, top), (left, bottom), (right, bottom)):
        px[y][x] = "."
    rect(left + 1, top + 1, right - 1, top + 1, "h")
    rect(left + 1, top + 2, right - 1, top + 6, "R")
    rect(left + 1, top + 7, right - 1, top + 7, "r")
    rect(left + 1, top + 8, right - 1, bottom - 1, "w")
    rect(right - 1, top + 8, right - 1, bottom - 1, "s")
    rect(left + 1, bottom - 1, right - 1, bottom - 1, "s")

    # Month label: a white bar in the middle of the band.
    rect(11, top + 4, 19, top + 4, "W")

    # Two binder rings over the top edge, each going into a hole in the band.
    for rx in (7, 21):
        rect(rx, 1, rx, 5, "g")
        rect(rx + 1, 1, rx + 1, 5, "G")
        px[1][rx] = "."
        rect(rx, 6, rx + 1, 6, "r")

    # Month grid: seven columns of 2 x 2 day squares with 1-pixel gaps, a header mark per
    # weekday, five week rows. The month starts on the fourth column and ends on the third.
    grid_x, header_y, first_row_y = 5, 12, 14
    for col in range(7):
        x = grid_x + 3 * col
        rect(x, header_y, x + 1, header_y, "m")
    for row in range(5):
        for col in range(7):
            if (row == 0 and col < 3) or (row == 4 and col > 2):
                continue
            x, y = grid_x + 3 * col, first_row_y + 3 * row
            rect(x, y, x + 1, y + 1, "e" if col == 6 else "d")

    # The selected day: third week, fifth column, framed.
    sx, sy = grid_x + 3 * 4, first_row_y + 3 * 2
    rect(sx - 1, sy - 1, sx + 2, sy + 2, "b")
    rect(sx, sy, sx + 1, sy + 1, "B")

    return ["".join(r) for r in px]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(rows):
    """Indexed PNG, bit depth 4: two pixels a byte, each scanline led by filter type 0."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        idx = [INDEX[ch] for ch in row]
        for i in range(0, SIZE, 2):
            raw.append(idx[i] << 4 | idx[i + 1])
    alphas = [a for _, (_, _, _, a) in PALETTE]
    last_translucent = max(i for i, a in enumerate(alphas) if a != 255)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(rgba[:3]) for _, rgba in PALETTE))
            + chunk(b"tRNS", bytes(alphas[:last_translucent + 1]))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def decoded(png):
    """The IHDR, PLTE and tRNS payloads and the inflated image data, for comparison."""
    pos, parts, idat = 8, {}, b""
    while pos < len(png):
        (length,) = struct.unpack(">I", png[pos:pos + 4])
        kind, data = png[pos + 4:pos + 8], png[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            idat += data
        else:
            parts[kind] = data
        pos += 12 + length
    return (parts.get(b"IHDR"), parts.get(b"PLTE"), parts.get(b"tRNS"), zlib.decompress(idat))


# The theme sizes besides the 32 x 32 original; launchers ask 48 to 256, menus 16 and 24.
THEME_SIZES = (16, 24, 48, 64, 128, 256)


def rgba_rows(rows):
    """The drawing as SIZE rows of (red, green, blue, alpha) tuples."""
    colour = dict(PALETTE)
    return [[colour[ch] for ch in row] for row in rows]


def resampled(rows, size):
    """The drawing at size x size: each pixel the area-weighted average of the drawing's pixels
    under it, with alpha-weighted colour, so edges blend and no colour bleeds from the clear
    background."""
    src = rgba_rows(rows)
    scale = SIZE / size
    area = scale * scale
    out = []
    for ty in range(size):
        y0, y1 = ty * scale, (ty + 1) * scale
        line = []
        for tx in range(size):
            x0, x1 = tx * scale, (tx + 1) * scale
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(int(y0), min(SIZE, math.ceil(y1))):
                wy = min(y1, sy + 1) - max(y0, sy)
                if wy <= 0:
                    continue
                for sx in range(int(x0), min(SIZE, math.ceil(x1))):
                    wx = min(x1, sx + 1) - max(x0, sx)
                    if wx <= 0:
                        continue
                    r, g, b, a = src[sy][sx]
                    w = wx * wy * a
                    acc[0] += r * w
                    acc[1] += g * w
                    acc[2] += b * w
                    acc[3] += w
            alpha = acc[3] / area
            if acc[3] > 0:
                pixel = tuple(round(c / acc[3]) for c in acc[:3]) + (round(alpha),)
            else:
                pixel = (0, 0, 0, 0)
            line.append(pixel)
        out.append(line)
    return out


def encode_rgba(pixels):
    """Truecolour PNG with alpha, 8 bits a channel, each scanline led by filter type 0."""
    size = len(pixels)
    raw = bytearray()
    for line in pixels:
        raw.append(0)
        for pixel in line:
            raw.extend(pixel)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def svg(rows):
    """The drawing as SVG: a rectangle for each run of one colour in a row."""
    colour = dict(PALETTE)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
             'viewBox="0 0 %d %d" shape-rendering="crispEdges">' % (SIZE, SIZE, SIZE, SIZE)]
    for y, row in enumerate(rows):
        x = 0
        while x < SIZE:
            ch = row[x]
            end = x
            while end < SIZE and row[end] == ch:
                end += 1
            r, g, b, a = colour[ch]
            if a:
                opacity = "" if a == 255 else ' fill-opacity="%.3f"' % (a / 255)
                parts.append('<rect x="%d" y="%d" width="%d" height="1" fill="#%02x%02x%02x"%s/>'
                             % (x, y, end - x, r, g, b, opacity))
            x = end
    parts.append("</svg>")
    return ("\n".join(parts) + "\n").encode()


def outputs(rows):
    """Every file the drawing makes, by path relative to the output folder."""
    files = {"datora.png": encode(rows), "datora.svg": svg(rows)}
    for size in THEME_SIZES:
        files["icons/datora-%d.png" % size] = encode_rgba(resampled(rows, size))
    return files


def same(path, data):
    try:
        with open(path, "rb") as f:
            held = f.read()
    except OSError:
        return False
    if path.endswith(".png"):
        try:
            return decoded(held) == decoded(data)
        except (zlib.error, struct.error):
            return False
    return held == data


def main(argv):
    rows = draw()
    assert len(rows) == SIZE and all(len(r) == SIZE for r in rows)
    assert len(PALETTE) == 16 and len(INDEX) == 16
    args = argv[1:]
    check = bool(args) and args[0] == "--check"
    if check:
        args = args[1:]
    folder = args[0] if args else os.path.dirname(os.path.abspath(__file__))
    files = outputs(rows)
    if check:
        stale = [name for name, data in files.items()
                 if not same(os.path.join(folder, name), data)]
        for name in stale:
            print(f"{os.path.join(folder, name)} differs from the drawing in {argv[0]}; "
                  "regenerate it")
        return 1 if stale else 0
    for name, data in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
