#!/usr/bin/env python3
"""Writes the map images of the mini world: provinces.bmp, terrain.bmp and rivers.bmp, the map's
textures in terrain/ (4 x 4 mid-grey DDS files and the 64 x 64 terrain sheet), and the map items the
map draws, below the program's assets/world_interface/gfx/: the arrow TGA files and the capital
marker in mapitems/, test/selection.dds, anims/railroad.dds and the cube model's anims/cube_tex.dds.

Run it from anywhere; it writes beside itself. The output depends only on this file and
definition.csv, so running it again gives the same bytes.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# File province numbers, top row first. Greyspine (7) runs along the east edge and, across the
# east-west seam, along the bottom: it walls the west ends of 1, 4 and 5 off from the Outer Deep (8),
# so the only sea they touch is Glass Sound (4), a lake. Glass Sound never touches the Outer Deep.
GRID = [
    "111222333887",
    "111222333887",
    "444442233887",
    "555555666887",
    "555556666887",
    "777777666887",
]

# Terrain image palette index per province: plains 5, hills 6, mountain 7, ocean 254.
TERRAIN = {1: 5, 2: 6, 3: 5, 4: 254, 5: 5, 6: 5, 7: 7, 8: 254}

# River image: 255 is land without a river, 254 sea; indices below 16 would be rivers.
RIVER_LAND = 255
RIVER_SEA = 254
SEA = {4, 8}


def read_colours():
    colours = {}
    with open(os.path.join(HERE, "definition.csv"), "rb") as f:
        lines = f.read().decode("cp1252").splitlines()
    for line in lines[1:]:  # the first line is a header
        fields = line.split(";")
        if len(fields) < 4 or not fields[0].strip().isdigit():
            continue
        colours[int(fields[0])] = tuple(int(v) for v in fields[1:4])
    return colours


def numbers():
    return [[int(ch) for ch in row] for row in GRID]


def file_header(data_offset, total):
    return b"BM" + struct.pack("<IHHI", total, 0, 0, data_offset)


def info_header(w, h, bits, compression, image_size, colours_used):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, compression, image_size, 2835, 2835, colours_used, 0)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def provinces_bmp(colours):
    rows = numbers()
    w, h = len(rows[0]), len(rows)
    stride = (w * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):  # bottom row first
        line = bytearray()
        for n in row:
            r, g, b = colours[n]
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        pixels += line
    offset = 14 + 40
    return file_header(offset, offset + len(pixels)) + info_header(w, h, 24, 0, len(pixels), 0) + bytes(pixels)


def palette(entries):
    out = bytearray()
    for i in range(256):
        r, g, b = entries.get(i, (i, i, i))
        out += bytes((b, g, r, 0))
    return bytes(out)


def indexed_bmp(index_rows, pal, rle):
    w, h = len(index_rows[0]), len(index_rows)
    assert w % 4 == 0, "rows of the map reader have no padding"
    data = bytearray()
    for row in reversed(index_rows):  # bottom row first
        if not rle:
            data += bytes(row)
            continue
        i = 0
        while i < w:
            j = i
            while j < w and row[j] == row[i] and j - i < 255:
                j += 1
            data += bytes((j - i, row[i]))
            i = j
        data += b"\x00\x00"  # end of line
    if rle:
        data += b"\x00\x01"  # end of bitmap
    offset = 14 + 40 + len(pal)
    header = info_header(w, h, 8, 1 if rle else 0, len(data), 256)
    return file_header(offset, offset + len(data)) + header + pal + bytes(data)


def write_into(relative, data):
    # "../gfx/..." names the program's interface files (assets/world_interface/gfx), not this world's.
    if relative.startswith("../gfx/"):
        relative = os.path.join("..", "..", "..", "..", "assets", "world_interface", relative[3:])
    path = os.path.join(HERE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def argb_dds(width, height, colour):
    """An uncompressed A8 R8 G8 B8 DDS file of one level and one colour (r, g, b, a)."""
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x100F, height, width, width * 4, 0, 1)
    header += b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    r, g, b, a = colour
    return header + bytes((b, g, r, a)) * (width * height)


def rgba_tga(width, height, colour_at):
    """An uncompressed 32-bit TGA, rows from the top; colour_at(x, y) gives (r, g, b, a)."""
    header = bytes((0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0)) + struct.pack("<HHBB", width, height, 32, 0x28)
    body = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b, a = colour_at(x, y)
            body += bytes((b, g, r, a))
    return header + bytes(body)


MID_GREY = (128, 128, 128, 255)
TERRAIN_DDS = ["sea_normal", "colormap_water", "colormap", "colormap_political", "map_overlay_tile", "stripes"]
# Arrow textures: file name and colour.
ARROWS = [
    ("movearrow", (40, 200, 40, 255)),
    ("attackarrow", (220, 40, 40, 255)),
    ("retreatarrow", (230, 200, 40, 255)),
    ("stratarrow", (40, 80, 220, 255)),
    ("objectivearrow", (200, 40, 200, 255)),
    ("otherobjectivearrow", (40, 200, 200, 255)),
]


def sheet_colour(x, y):
    """The terrain sheet: 8 x 8 tiles of 8 x 8 pixels; tile (column c, row r) is (32 c + 16, 32 r + 16, 100)."""
    return (32 * (x // 8) + 16, 32 * (y // 8) + 16, 100, 255)


def write_textures():
    for name in TERRAIN_DDS:
        write_into("terrain/" + name + ".dds", argb_dds(4, 4, MID_GREY))
    write_into("terrain/texturesheet.tga", rgba_tga(64, 64, sheet_colour))
    for name, colour in ARROWS:
        write_into("../gfx/mapitems/" + name + ".tga", rgba_tga(8, 8, lambda x, y, c=colour: c))
    write_into("../gfx/mapitems/building_capital.dds", argb_dds(4, 4, (230, 190, 40, 255)))
    write_into("../gfx/test/selection.dds", argb_dds(4, 4, (255, 255, 255, 255)))
    write_into("../gfx/anims/railroad.dds", argb_dds(4, 4, (60, 50, 40, 255)))
    # The texture the cube model's material names.
    write_into("../gfx/anims/cube_tex.dds", argb_dds(4, 4, (200, 120, 40, 255)))


def main():
    write_textures()
    colours = read_colours()
    write("provinces.bmp", provinces_bmp(colours))
    terrain_palette = palette({5: (180, 200, 120), 6: (140, 120, 80), 7: (110, 100, 100), 254: (30, 60, 150)})
    write("terrain.bmp", indexed_bmp([[TERRAIN[n] for n in row] for row in numbers()], terrain_palette, rle=False))
    river_palette = palette({RIVER_SEA: (30, 60, 150), RIVER_LAND: (255, 255, 255)})
    river_rows = [[RIVER_SEA if n in SEA else RIVER_LAND for n in row] for row in numbers()]
    write("rivers.bmp", indexed_bmp(river_rows, river_palette, rle=True))


if __name__ == "__main__":
    main()
