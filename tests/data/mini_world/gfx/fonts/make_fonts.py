#!/usr/bin/env python3
"""Writes the bitmap fonts of the mini world: garamond_14, garamond_16 and Arial14 (.fnt and .tga).

Each font has a block glyph for every printable ASCII character and for 0xA0-0xFF, fixed advances,
a line height of 16 and two kerning pairs (A V and T e-acute). Arial14's sheet is 256 x 128, so
that texture rows differ from texture columns. The sheets are run-length encoded 32-bit TGA files,
top row first. Run it from anywhere; it writes beside itself, the same bytes every time.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

CODES = list(range(32, 127)) + list(range(0xA0, 0x100))
KERNINGS = [(65, 86, -2), (84, 0xE9, -1)]

FONTS = [
    # name, sheet width, sheet height, cell width, cell height, glyph width, glyph height, advance, face size
    ("garamond_14", 256, 256, 16, 16, 7, 12, 8, 14),
    ("garamond_16", 256, 256, 16, 16, 8, 13, 9, 16),
    ("Arial14", 256, 128, 16, 10, 6, 8, 7, 14),
]


def glyph_rects(sheet_w, cell_w, cell_h, glyph_w, glyph_h):
    per_row = sheet_w // cell_w
    for i, code in enumerate(CODES):
        x = (i % per_row) * cell_w + 1
        y = (i // per_row) * cell_h + 1
        if code == 32:
            yield code, x, y, 0, 0  # the space has an advance and nothing to draw
        else:
            yield code, x, y, glyph_w, glyph_h


def write_fnt(path, name, w, h, rects, advance, size):
    lines = [
        'info face="%s" size=%d bold=0 italic=0 charset="" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1' % (name, size),
        "common lineHeight=16 base=13 scaleW=%d scaleH=%d pages=1 packed=0" % (w, h),
        'page id=0 file="%s.tga"' % name,
        "chars count=%d" % len(CODES),
    ]
    for code, x, y, gw, gh in rects:
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=1 yoffset=2 xadvance=%d page=0 chnl=0"
                     % (code, x, y, gw, gh, advance))
    lines.append("kernings count=%d" % len(KERNINGS))
    for first, second, amount in KERNINGS:
        lines.append("kerning first=%d second=%d amount=%d" % (first, second, amount))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_tga(path, w, h, rects):
    pixels = [[(0, 0, 0, 0)] * w for _ in range(h)]
    for code, x, y, gw, gh in rects:
        for yy in range(y, y + gh):
            for xx in range(x, x + gw):
                pixels[yy][xx] = (255, 255, 255, 255)
    out = bytearray()
    # Run-length encoded true colour, 32 bits, 8 alpha bits, top row first.
    out += struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, w, h, 32, 0x28)
    for row in pixels:
        i = 0
        while i < w:
            j = i
            while j < w and j - i < 128 and row[j] == row[i]:
                j += 1
            if j - i > 1:
                r, g, b, a = row[i]
                out += bytes([0x80 | (j - i - 1), b, g, r, a])
                i = j
            else:
                j = i
                while j < w and j - i < 128 and (j + 1 >= w or row[j + 1] != row[j]):
                    j += 1
                count = max(1, j - i)
                out.append(count - 1)
                for k in range(i, i + count):
                    r, g, b, a = row[k]
                    out += bytes([b, g, r, a])
                i += count
    with open(path, "wb") as f:
        f.write(out)


def main():
    for name, w, h, cw, ch, gw, gh, advance, size in FONTS:
        rects = list(glyph_rects(w, cw, ch, gw, gh))
        assert all(y + gh <= h for _, _, y, _, _ in rects), name
        write_fnt(os.path.join(HERE, name + ".fnt"), name, w, h, rects, advance, size)
        write_tga(os.path.join(HERE, name + ".tga"), w, h, rects)


if __name__ == "__main__":
    main()
