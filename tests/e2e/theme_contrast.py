#!/usr/bin/env python3
"""Reads the main window's fixed colours and the theme's colours beneath them from a
screenshot, and prints their WCAG contrast ratios.

Usage: theme_contrast.py SCREEN.ppm CLIENT_X CLIENT_Y [CALENDAR_BORDER [mirrored]]

"mirrored" reads a mirrored window (right to left, or Qt's -reverse), whose controls stand
mirrored across its 427-pixel client area and whose calendar's columns run from the right.

Prints one line per pair, "name ratio foreground background", the colours as #rrggbb:
  hint         the hint's text on the window's face
  header_line  the header band's line on the header face and on the day area, the lower
  day_line     a line of the day area on the day area
and "banner #rrggbb", the banner's colour at (2, 2), which shows that the window is painted,
and "hint_pixels DIGEST", a digest of the hint's pixels, to compare two pictures.
"""
import collections
import hashlib
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", "expected an 8-bit P6 picture"
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, pixels


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def hexname(rgb):
    return "#%02x%02x%02x" % rgb


def main():
    width, _, pixels = read_ppm(sys.argv[1])
    ox, oy = int(sys.argv[2]), int(sys.argv[3])
    border = int(sys.argv[4]) if len(sys.argv) > 4 else 2
    mirrored = len(sys.argv) > 5 and sys.argv[5] == "mirrored"

    def at(x, y):
        i = 3 * ((oy + y) * width + ox + x)
        return tuple(pixels[i:i + 3])

    # Where a control laid out at left, so wide, stands in the window.
    def left_of(left, wide):
        return 427 - left - wide if mirrored else left

    print("banner %s" % hexname(at(2, 2)))

    # The hint label (8, 58, 85 x 114): its face is its most common colour, its text the most
    # common of the others (the solid middle of the strokes; their edges are many blends).
    hx = left_of(8, 85)
    counts = collections.Counter(at(x, y) for y in range(58, 58 + 114) for x in range(hx, hx + 85))
    face, _ = counts.most_common(1)[0]
    ink_counts = collections.Counter({c: n for c, n in counts.items() if c != face})
    ink = ink_counts.most_common(1)[0][0] if ink_counts else face
    print("hint %.2f %s %s" % (contrast(ink, face), hexname(ink), hexname(face)))
    hint_pixels = bytes(v for y in range(58, 58 + 114) for x in range(hx, hx + 85)
                        for v in at(x, y))
    print("hint_pixels %s" % hashlib.sha1(hint_pixels).hexdigest())

    # The calendar (112, 56) with its border; 31 x 15 pixels a cell with its line. Pixels away
    # from the cells' texts and bevels: a header cell's at (2, 7); the header band's line
    # below it at (2, 14); the last day column's line at (216, 20), right of which the day
    # area's colour fills the rest (218, 20).
    cx, cy = left_of(112, 225) + border, 56 + border

    # A pixel of the calendar's 221-pixel client area, counted from its first column's side.
    def cell(x, y):
        return at(cx + (220 - x if mirrored else x), cy + y)

    header_face = cell(2, 7)
    header_line = cell(2, 14)
    day_area = cell(218, 20)
    day_line = cell(216, 20)
    lower = min(contrast(header_line, header_face), contrast(header_line, day_area))
    print("header_line %.2f %s %s/%s" % (lower, hexname(header_line), hexname(header_face),
                                          hexname(day_area)))
    print("day_line %.2f %s %s" % (contrast(day_line, day_area), hexname(day_line),
                                   hexname(day_area)))


if __name__ == "__main__":
    main()
