#!/usr/bin/env python3
"""Writes the bitmap font fuzz target's seeds into fuzz/seeds/bitmap_font/: a small description
with every line kind the reader knows (a space, ASCII and non-ASCII glyphs, a glyph past 255,
kerning pairs), its sheet as a run-length encoded and as an uncompressed 32-bit TGA, and short
texts with markup to lay out. The seeds stay small: the target lays its whole input out as text,
so a seed of many kilobytes makes every input slow. Standard library only; run it again after
changing it and commit its output."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds", "bitmap_font")

# code, x, y, width, height, xoffset, yoffset, xadvance
GLYPHS = [
    (32, 0, 0, 0, 0, 0, 0, 4),
    (65, 1, 1, 5, 7, 0, 1, 6),
    (86, 7, 1, 5, 7, 0, 1, 6),
    (84, 13, 1, 5, 7, 0, 1, 6),
    (97, 19, 1, 4, 5, 0, 3, 5),
    (46, 25, 1, 1, 1, 0, 7, 2),
    (0xE9, 1, 9, 4, 7, -1, 1, 5),
    (0xA7, 7, 9, 3, 7, 0, 1, 4),
    (321, 13, 9, 5, 7, 0, 1, 6),
]
KERNINGS = [(65, 86, -2), (84, 0xE9, -1), (65, 86, -1)]
SHEET_W, SHEET_H = 32, 16


def fnt():
    lines = [
        'info face="Fuzz" size=8 bold=0 italic=0 charset="" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1',
        "common lineHeight=9 base=8 scaleW=%d scaleH=%d pages=1 packed=0" % (SHEET_W, SHEET_H),
        'page id=0 file="fuzz.tga"',
        "chars count=%d" % len(GLYPHS),
    ]
    for code, x, y, w, h, xo, yo, adv in GLYPHS:
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=0"
                     % (code, x, y, w, h, xo, yo, adv))
    lines.append("kernings count=%d" % len(KERNINGS))
    for first, second, amount in KERNINGS:
        lines.append("kerning first=%d second=%d amount=%d" % (first, second, amount))
    return ("\n".join(lines) + "\n").encode("latin-1")


def pixels():
    rows = [[(0, 0, 0, 0)] * SHEET_W for _ in range(SHEET_H)]
    for _, x, y, w, h, _, _, _ in GLYPHS:
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                rows[yy][xx] = (255, 255, 255, 255)
    return rows


def tga(rle):
    out = bytearray(struct.pack("<BBBHHBHHHHBB", 0, 0, 10 if rle else 2, 0, 0, 0, 0, 0, SHEET_W, SHEET_H, 32, 0x28))
    for row in pixels():
        if not rle:
            for r, g, b, a in row:
                out += bytes([b, g, r, a])
            continue
        i = 0
        while i < SHEET_W:
            j = i
            while j < SHEET_W and j - i < 128 and row[j] == row[i]:
                j += 1
            if j - i > 1:
                r, g, b, a = row[i]
                out += bytes([0x80 | (j - i - 1), b, g, r, a])
                i = j
            else:
                out.append(0)
                r, g, b, a = row[i]
                out += bytes([b, g, r, a])
                i += 1
    return bytes(out)


TEXTS = {
    "text_markup": "AVA Te\xe9. \xa7YAV\xa7! a\n\xa7Ra$x$ AT?! \u0141".encode("utf-8"),
    "text_long_word": b"AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV aa",
}


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {"small.fnt": fnt(), "small_rle.tga": tga(True), "small_raw.tga": tga(False)}
    files.update(TEXTS)
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
