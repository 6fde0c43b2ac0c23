#!/usr/bin/env python3
"""Writes the DDS fuzz target's seeds into fuzz/seeds/dds/: one small file per pixel format the
reader knows (DXT1/3/5 with mipmaps, 24-bit, masked 32-bit, 16-bit 4444 and 565), and a few
files it refuses. Standard library only; run it again after changing it and commit its output."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "seeds", "dds")

CAPS_TEXTURE = 0x1000
CAPS_MIPMAP = 0x400000
PF_ALPHA = 0x1
PF_FOURCC = 0x4
PF_RGB = 0x40


def header(width, height, mips, pf_flags, fourcc=b"\0\0\0\0", bits=0, masks=(0, 0, 0, 0), caps2=0):
    caps = CAPS_TEXTURE | (CAPS_MIPMAP if mips > 1 else 0)
    h = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x1007 | (0x20000 if mips > 1 else 0), height, width, 0, 0, mips)
    h += b"\0" * 44
    h += struct.pack("<II4sIIIII", 32, pf_flags, fourcc, bits, *masks)
    h += struct.pack("<IIIII", caps, caps2, 0, 0, 0)
    assert len(h) == 128
    return h


def levels(width, height, mips):
    for i in range(mips):
        yield max(1, width >> i), max(1, height >> i)


def dxt(fourcc, width, height, mips):
    block = 8 if fourcc == b"DXT1" else 16
    data = bytearray()
    for w, h in levels(width, height, mips):
        for b in range(((w + 3) // 4) * ((h + 3) // 4)):
            # Two colours and alternating indices; the alpha part (DXT3/5) counts up.
            colour = struct.pack("<HHI", 0xF800, 0x001F, 0x55AA55AA ^ b)
            data += (bytes(range(b % 8, b % 8 + 8)) + colour) if block == 16 else colour
    return header(width, height, mips, PF_FOURCC, fourcc) + bytes(data)


def uncompressed(width, height, mips, bits, masks, alpha):
    data = bytearray()
    for w, h in levels(width, height, mips):
        for p in range(w * h):
            data += (p * 0x01030507 + w).to_bytes(4, "little")[: bits // 8]
    return header(width, height, mips, PF_RGB | (PF_ALPHA if alpha else 0), bits=bits, masks=masks) + bytes(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "dxt1_mips.dds": dxt(b"DXT1", 16, 8, 5),
        "dxt3_mips.dds": dxt(b"DXT3", 8, 8, 4),
        "dxt5_odd.dds": dxt(b"DXT5", 6, 5, 3),
        "rgb24_mips.dds": uncompressed(5, 3, 3, 24, (0xFF0000, 0xFF00, 0xFF, 0), False),
        "argb32_mips.dds": uncompressed(4, 4, 3, 32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000), True),
        "xrgb32.dds": uncompressed(3, 2, 1, 32, (0xFF0000, 0xFF00, 0xFF, 0), False),
        "argb4444.dds": uncompressed(4, 2, 2, 16, (0x0F00, 0x00F0, 0x000F, 0xF000), True),
        "rgb565.dds": uncompressed(4, 4, 1, 16, (0xF800, 0x07E0, 0x001F, 0), False),
        "cube.dds": header(4, 4, 1, PF_FOURCC, b"DXT1", caps2=0x200) + bytes(8),
        "short.dds": dxt(b"DXT5", 8, 8, 1)[:-1],
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
