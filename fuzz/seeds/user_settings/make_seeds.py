# Writes the settings file seeds beside this script: the defaults in full, files cut at 20, 38 and
# 400 bytes, and a full file whose floats are NaN and infinity and whose locale has no ending zero.
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
self_msgs = bytes.fromhex(
    "0f0f090b00000b0000000b0b0b0b000b09090b0b090909090909090b0b090000"
    "000000000b0b000b0b0b00000b0b0000000b000b000b000b000b0000000b0b0b"
    "00000b000b0b000b000b000b000b0b0b000b0000000b0b0b0b0b00000b000b0b"
    "0b0009090b09") + bytes(26)


def settings(scale=1.0, master=0.5, gamma=1.0, zoom=20.0, locale=b"en-US", tilt=0.185):
    out = struct.pack("<5f", scale, master, 1.0, 1.0, 1.0)
    out += bytes([0, 1, 1, 1, 1]) + bytes([1] * 14)
    out += self_msgs + bytes(128) + bytes(128)
    out += bytes([0, 2, 4]) + struct.pack("<2f", 1.0, gamma)
    out += bytes([1, 1, 0, 0, 0, 1, 1, 1, 0]) + struct.pack("<f", zoom)
    out += bytes([0, 0, 0, 1]) + struct.pack("<2i", 0, 0)
    out += locale.ljust(16, b"\0")[:16] + struct.pack("<f", tilt)
    assert len(out) == 479
    return out


full = settings()
seeds = {
    "defaults.dat": full,
    "cut_20.dat": full[:20],
    "cut_38.dat": full[:38],
    "cut_400.dat": full[:400],
    "damaged.dat": settings(scale=float("nan"), master=float("inf"), gamma=float("inf"), zoom=30.0,
                            locale=b"abcdefghijklmnop", tilt=float("-inf")),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
