#!/usr/bin/env python3
"""Writes the mini world's cursors: normal.cur and busy.ani.

normal.cur is a 32 x 32 cursor stored as a 32-bit bitmap with its AND mask, hotspot (3, 5): a white
arrow-like triangle with a black edge on transparency. busy.ani is a RIFF ACON animation of one
frame, a 16 x 16 cursor stored as PNG, hotspot (8, 8): a blue square with a transparent border.
Run it from anywhere; it writes beside itself, the same bytes every time.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def arrow_pixel(x, y):
    """RGBA of the 32 x 32 arrow, the top row first."""
    if x <= y and y < 24 and x < 16:
        edge = x == 0 or x == y or y == 23
        return (0, 0, 0, 255) if edge else (255, 255, 255, 255)
    return (0, 0, 0, 0)


def bitmap_cursor(width, height, hot_x, hot_y, pixel):
    """A cursor directory with one 32-bit bitmap entry and its AND mask."""
    rows = []
    mask_rows = []
    mask_stride = ((width + 31) // 32) * 4
    for y in reversed(range(height)):  # bitmaps store the bottom row first
        row = bytearray()
        mask = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            row += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    image = header + b"".join(rows) + b"".join(mask_rows)
    return directory(width, height, hot_x, hot_y, image)


def directory(width, height, hot_x, hot_y, image):
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return head + entry + image


def png(width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def busy_pixel(x, y):
    inside = 2 <= x < 14 and 2 <= y < 14
    return (40, 80, 220, 255) if inside else (0, 0, 0, 0)


def riff_chunk(kind, data):
    pad = b"\x00" if len(data) % 2 else b""
    return kind + struct.pack("<I", len(data)) + data + pad


def animation(frames):
    anih = struct.pack("<9I", 36, len(frames), len(frames), 0, 0, 0, 0, 10, 1)
    frame_list = b"fram" + b"".join(riff_chunk(b"icon", f) for f in frames)
    body = b"ACON" + riff_chunk(b"anih", anih) + riff_chunk(b"LIST", frame_list)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    with open(os.path.join(HERE, "normal.cur"), "wb") as f:
        f.write(bitmap_cursor(32, 32, 3, 5, arrow_pixel))
    busy = directory(16, 16, 8, 8, png(16, 16, busy_pixel))
    with open(os.path.join(HERE, "busy.ani"), "wb") as f:
        f.write(animation([busy]))


if __name__ == "__main__":
    main()
