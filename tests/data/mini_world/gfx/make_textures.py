#!/usr/bin/env python3
"""Writes the fixture world's small textures: the interface icons and sprite strips (DDS and PNG)
below the program's assets/world_interface/gfx/, and the flags whose pixels the tests probe below
this gfx/. Standard library only; run it from any folder and commit what it writes.

Flags keep the other flags' form (8 x 6, uncompressed 24-bit TGA, rows bottom up). Each of ARN's
three flags has a colour of its own (the plain ARN.tga is blue), and BEL.dds is green while BEL.tga
is red, so a test sees which file a flag came from."""
import os
import sys
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "map"))
from make_images import rgba_tga  # noqa: E402  (the map images' TGA writer)


# The interface's textures are the program's own (assets/world_interface); the flags are this world's.
INTERFACE = os.path.join(HERE, "..", "..", "..", "..", "assets", "world_interface", "gfx")


def write(relative, data):
    path = os.path.join(INTERFACE if relative.startswith("interface/") else HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def dds_header(width, height, pf_flags, fourcc, bits, masks, linear_size):
    h = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x1007, height, width, linear_size, 0, 1)
    h += b"\0" * 44
    h += struct.pack("<II4sIIIII", 32, pf_flags, fourcc, bits, *masks)
    h += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    return h


def argb_dds(width, height, colour_at):
    """Uncompressed A8 R8 G8 B8; colour_at(x, y) gives (r, g, b, a), y counted from the top."""
    body = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b, a = colour_at(x, y)
            body += bytes((b, g, r, a))
    masks = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    return dds_header(width, height, 0x41, b"\0\0\0\0", 32, masks, width * 4) + bytes(body)


def solid_dxt5(width, height, r, g, b, a):
    """DXT5 blocks of one colour: both alpha and colour end points equal, every index 0."""
    colour = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)
    block = bytes((a, a, 0, 0, 0, 0, 0, 0)) + struct.pack("<HHI", colour, colour, 0)
    blocks = ((width + 3) // 4) * ((height + 3) // 4)
    return dds_header(width, height, 0x4, b"DXT5", 0, (0, 0, 0, 0), blocks * 16) + block * blocks


def png(width, height, colour_at):
    """8-bit RGBA PNG."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(colour_at(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b"")


def flag_tga(r, g, b):
    """8 x 6, uncompressed 24-bit, one colour."""
    header = bytes((0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0)) + struct.pack("<HHBB", 8, 6, 24, 0)
    return header + bytes((b, g, r)) * (8 * 6)


def main():
    write("interface/icon_money_big.dds", solid_dxt5(8, 8, 230, 190, 40, 255))
    write("interface/politics_foreign_naval_units.dds", argb_dds(8, 8, lambda x, y: (30, 60, 200, 255)))
    write("interface/topbar_army.dds", argb_dds(8, 8, lambda x, y: (120, 80, 40, 255)))
    # Two frames side by side: red, then blue.
    write("interface/mini_icon.dds", argb_dds(16, 8, lambda x, y: (220, 30, 30, 255) if x < 8 else (30, 30, 220, 255)))
    # The outliner's rows: near black, under which its white, green, orange and red texts all read.
    write("interface/outliner_row.dds", argb_dds(8, 8, lambda x, y: (10, 10, 10, 255)))
    # A near-black panel under texts drawn in the palette's bright colours (red among them), which
    # read on nothing lighter.
    write("interface/dark_panel.dds", argb_dds(8, 8, lambda x, y: (6, 6, 6, 255)))
    # The budget's paper: light enough that its dark red and dark green amounts read on it.
    write("interface/ledger_bg.dds", argb_dds(8, 8, lambda x, y: (250, 247, 238, 255)))
    # A light button for black labels, light enough that they still read when it is drawn greyed.
    write("interface/light_button.dds", argb_dds(8, 8, lambda x, y: (230, 220, 190, 255)))
    # The popups' background: a dark brown that their light texts read on.
    write("interface/popup_bg.dds", argb_dds(8, 8, lambda x, y: (60, 45, 30, 255)))
    # The front end's ring over each population chart: a dark rim, clear inside.
    write("interface/chart_ring.dds", argb_dds(60, 60, lambda x, y: (40, 40, 40, 255) if min(x, y, 59 - x, 59 - y) == 0 else (0, 0, 0, 0)))
    # The masked shield of the flag buttons: the flag shows through an opaque mask, which takes their
    # presses; its own texture lies clear over it.
    write("interface/tree_mask.tga", rgba_tga(24, 16, lambda x, y: (255, 255, 255, 255)))
    write("interface/tree_flag.tga", rgba_tga(24, 16, lambda x, y: (0, 0, 0, 0)))
    # The sprite file names it as .dds; only its .png form exists.
    write("interface/terrainimg_plains.png", png(4, 4, lambda x, y: (120, 170, 60, 255)))
    write("flags/ARN_monarchy.tga", flag_tga(220, 180, 40))
    write("flags/ARN_republic.tga", flag_tga(40, 160, 60))
    write("flags/BEL.dds", argb_dds(8, 6, lambda x, y: (40, 200, 90, 255)))


if __name__ == "__main__":
    main()
