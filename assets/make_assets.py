#!/usr/bin/env python3
"""Writes the program's generated assets (textures and sounds) into the folder given as the only
argument, then the stamp file "generated.stamp". Standard library only: the build runs it."""
import os
import struct
import sys


def argb_dds(width, height, pixels):
    """An uncompressed 32-bit DDS file (masks A8 R8 G8 B8, one level) of (r, g, b, a) pixels,
    the top row first."""
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, height, width, width * 4, 0, 1)
    header += b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    body = bytearray()
    for r, g, b, a in pixels:
        body += bytes((b, g, r, a))
    return header + bytes(body)


def mark_pixels(size, inside, colour):
    """A size x size image: `colour` where inside(x, y) holds (pixel centres in 0..1), clear elsewhere."""
    pixels = []
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            pixels.append(colour if inside(u, v) else (0, 0, 0, 0))
    return pixels


def near_segment(u, v, a, b, width):
    """Whether (u, v) lies within `width` of the segment from a to b."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx - u, ay + t * dy - v
    return px * px + py * py <= width * width


def write_textures(out):
    """The interface's own textures: the check mark and the two crosses (the second for colour-blind
    players) that condition descriptions show, 32 x 32 uncompressed ARGB."""
    size = 32

    def check(u, v):
        return near_segment(u, v, (0.15, 0.55), (0.4, 0.8), 0.09) or near_segment(u, v, (0.4, 0.8), (0.85, 0.2), 0.09)

    def cross(u, v):
        return near_segment(u, v, (0.2, 0.2), (0.8, 0.8), 0.09) or near_segment(u, v, (0.8, 0.2), (0.2, 0.8), 0.09)

    images = {
        "trigger_yes.dds": mark_pixels(size, check, (40, 200, 40, 255)),
        "trigger_not.dds": mark_pixels(size, cross, (210, 30, 30, 255)),
        "trigger_not_cb.dds": mark_pixels(size, cross, (40, 90, 230, 255)),
    }
    for name, pixels in images.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(argb_dds(size, size, pixels))


def write_sounds(out):
    """The interface's own sounds."""


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_assets.py <output folder>")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_textures(out)
    write_sounds(out)
    with open(os.path.join(out, "generated.stamp"), "w") as stamp:
        stamp.write("generated\n")


if __name__ == "__main__":
    main()
