#!/usr/bin/env python3
"""Writes the program's generated assets (textures, sounds and its desktop icon) into the folder given as the only
argument, then the stamp file "generated.stamp". Standard library only: the build runs it."""
import math
import os
import struct
import sys
import wave
import zlib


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


# The map's line textures: name and colour. Across a line (x) each is opaque in its middle and fades
# out toward both sides; along it (y) it repeats.
MAP_LINE_TEXTURES = [
    ("river.dds", (60, 110, 200)),
    ("nat_border.dds", (20, 20, 20)),
    ("state_border.dds", (70, 70, 70)),
    ("prov_border.dds", (110, 110, 110)),
    ("imp_border.dds", (90, 40, 30)),
    ("coastborder.dds", (40, 60, 90)),
    ("hover_border.dds", (250, 250, 250)),
    ("shoreline.dds", (200, 200, 170)),
]


def write_map_textures(out):
    """The map's border, coast and river textures, 16 x 16 uncompressed ARGB."""
    size = 16
    for name, (r, g, b) in MAP_LINE_TEXTURES:
        pixels = []
        for y in range(size):
            for x in range(size):
                across = abs((x + 0.5) / size - 0.5) * 2.0  # 0 in the middle, 1 at the sides
                alpha = int(round(255 * max(0.0, min(1.0, (1.0 - across) * 2.0))))
                pixels.append((r, g, b, alpha))
        with open(os.path.join(out, name), "wb") as f:
            f.write(argb_dds(size, size, pixels))


# The interface's own sounds: name, then the notes (Hz, seconds) played one after the other.
# Clicks are a few milliseconds of a high tone, blips short falling or rising pairs.
INTERFACE_SOUNDS = [
    ("NU_AltClick.wav", [(1400.0, 0.012)]),
    ("NU_ClickL.wav", [(1800.0, 0.010)]),
    ("NU_ClickR.wav", [(1500.0, 0.010)]),
    ("NU_TabBudget.wav", [(660.0, 0.04), (880.0, 0.04)]),
    ("NU_Hover.wav", [(2400.0, 0.006)]),
    ("NU_Checkbox.wav", [(1200.0, 0.015), (1600.0, 0.015)]),
    ("NU_Enact.wav", [(523.0, 0.06), (659.0, 0.06), (784.0, 0.09)]),
    ("NU_Subtab.wav", [(990.0, 0.03)]),
    ("NU_Delete.wav", [(440.0, 0.05), (330.0, 0.07)]),
    ("NU_Autochoose.wav", [(700.0, 0.03), (1050.0, 0.03)]),
    ("NU_TabPolitics.wav", [(587.0, 0.04), (740.0, 0.04)]),
    ("NU_TabDiplomacy.wav", [(622.0, 0.04), (784.0, 0.04)]),
    ("NU_TabMilitary.wav", [(392.0, 0.04), (523.0, 0.04)]),
    ("NU_TabPopulation.wav", [(698.0, 0.04), (880.0, 0.04)]),
    ("NU_TabProduction.wav", [(466.0, 0.04), (587.0, 0.04)]),
    ("NU_TabTechnology.wav", [(784.0, 0.04), (988.0, 0.04)]),
    ("NU_OpenConsole.wav", [(440.0, 0.03), (880.0, 0.05)]),
    ("NU_CloseConsole.wav", [(880.0, 0.03), (440.0, 0.05)]),
    ("NU_ProvSelect1.wav", [(900.0, 0.025)]),
    ("NU_ProvSelect2.wav", [(960.0, 0.025)]),
    ("NU_ProvSelect3.wav", [(1020.0, 0.025)]),
    ("NU_ProvSelect4.wav", [(1080.0, 0.025)]),
    ("NU_Event.wav", [(523.0, 0.08), (784.0, 0.12)]),
    ("NU_Decision.wav", [(659.0, 0.06), (988.0, 0.10)]),
    ("NU_Pause.wav", [(740.0, 0.05), (494.0, 0.07)]),
    ("NU_Unpause.wav", [(494.0, 0.05), (740.0, 0.07)]),
]
SOUND_RATE = 22050


def tone_samples(notes):
    """16-bit mono samples of the notes, each with a short fade in and out so nothing clicks."""
    samples = bytearray()
    for hz, seconds in notes:
        count = max(1, int(SOUND_RATE * seconds))
        fade = max(1, min(count // 4, SOUND_RATE // 500))
        for i in range(count):
            envelope = min(1.0, i / fade, (count - 1 - i) / fade)
            value = 0.35 * envelope * math.sin(2.0 * math.pi * hz * i / SOUND_RATE)
            samples += struct.pack("<h", int(round(32767 * value)))
    return bytes(samples)


def write_sounds(out):
    """The interface's own sounds, 22050 Hz mono, beside the other assets."""
    for name, notes in INTERFACE_SOUNDS:
        with wave.open(os.path.join(out, name), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(SOUND_RATE)
            w.writeframes(tone_samples(notes))


def frames_side_by_side(frames):
    """One image of equal-sized frames (lists of rows of pixels) laid left to right, as sprite strips are."""
    height = len(frames[0])
    pixels = []
    for y in range(height):
        for frame in frames:
            pixels.extend(frame[y])
    return pixels


def image_rows(width, height, colour_at):
    return [[colour_at(x, y) for x in range(width)] for y in range(height)]


def hue_colour(h):
    """A saturated colour of hue h in [0, 1)."""
    i = int(h * 6.0) % 6
    f = h * 6.0 - int(h * 6.0)
    q, t = int(255 * (1.0 - f)), int(255 * f)
    return [(255, t, 0), (q, 255, 0), (0, 255, t), (0, q, 255), (t, 0, 255), (255, 0, q)][i]


def write_interface_sprites(out):
    """The sprites of the program's own windows (assets/interface/bramo.gfx names them), in gfx/."""
    folder = os.path.join(out, "gfx")
    os.makedirs(folder, exist_ok=True)

    def put(name, width, height, pixels):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(argb_dds(width, height, pixels))

    # A window's background: light (plain texts draw black) inside a dark two-pixel border (a cornered tile).
    def background(x, y):
        edge = min(x, y, 15 - x, 15 - y) < 2
        return (90, 75, 50, 255) if edge else (205, 195, 165, 255)
    put("bramo_window_bg.dds", 16, 16, [background(x, y) for y in range(16) for x in range(16)])
    # A dark window's background (plain texts draw white, coloured texts stand out) inside a light
    # two-pixel border.
    def dark_background(x, y):
        edge = min(x, y, 15 - x, 15 - y) < 2
        return (150, 135, 100, 255) if edge else (28, 26, 24, 255)
    put("bramo_dark_bg.dds", 16, 16, [dark_background(x, y) for y in range(16) for x in range(16)])
    # The legends' swatches: white (the legend tints them) with a dark rim; the half one is the
    # second colour of a striped swatch, drawn over the right half.
    def swatch(w, h):
        return [(40, 40, 40, 255) if x in (0, w - 1) or y in (0, h - 1) else (255, 255, 255, 255)
                for y in range(h) for x in range(w)]
    put("bramo_swatch.dds", 14, 14, swatch(14, 14))
    # The frame drawn where an element's sprite is missing: a mid grey that light and dark texts
    # both read on, inside a dark and a light line that show on light windows and on the map.
    def missing(x, y):
        edge = min(x, y, 15 - x, 15 - y)
        return (40, 40, 40, 255) if edge == 0 else (210, 210, 210, 255) if edge == 1 else (118, 118, 118, 255)
    put("bramo_missing_sprite.dds", 16, 16, [missing(x, y) for y in range(16) for x in range(16)])
    put("bramo_swatch_half.dds", 7, 14, [(255, 255, 255, 255) if y not in (0, 13) and x != 6 else (40, 40, 40, 255)
                                         for y in range(14) for x in range(7)])

    # The message settings' handling buttons, five frames of 40 x 20 in the order of their levels'
    # frames: ignore (a dash), log (three lines), popup (a window), pause (two bars), sound (a
    # speaker), dark marks on white inside a dark rim.
    def level(mark):
        def colour(x, y):
            if x in (0, 39) or y in (0, 19):
                return (40, 40, 40, 255)
            return (30, 30, 30, 255) if mark(x, y) else (255, 255, 255, 255)
        return image_rows(40, 20, colour)
    marks = [
        lambda x, y: 13 <= x <= 26 and 9 <= y <= 10,
        lambda x, y: 12 <= x <= 27 and y in (5, 6, 9, 10, 13, 14),
        lambda x, y: 11 <= x <= 28 and 4 <= y <= 15 and (x in (11, 28) or y in (4, 5, 6, 15)),
        lambda x, y: 4 <= y <= 15 and (15 <= x <= 17 or 22 <= x <= 24),
        lambda x, y: (13 <= x <= 16 and 7 <= y <= 12) or (17 <= x <= 24 and abs(y - 9.5) <= (x - 16) * 0.75),
    ]
    put("bramo_message_levels.dds", 40 * 5, 20, frames_side_by_side([level(m) for m in marks]))

    # The gradient legend's bar, four frames of 128 x 12: red to green, light to dark green, white
    # to dark blue, and red through white to blue.
    def ramp(stops):
        def colour(x, y):
            t = x / 127.0 * (len(stops) - 1)
            i = min(int(t), len(stops) - 2)
            f = t - i
            a, b = stops[i], stops[i + 1]
            return tuple(int(a[k] + (b[k] - a[k]) * f) for k in range(3)) + (255,)
        return image_rows(128, 12, colour)
    bars = [ramp([(220, 30, 30), (230, 220, 40), (40, 200, 60)]), ramp([(200, 240, 200), (20, 90, 30)]),
            ramp([(245, 245, 245), (20, 30, 140)]), ramp([(220, 30, 30), (245, 245, 245), (30, 60, 220)])]
    put("bramo_gradient.dds", 128 * 4, 12, frames_side_by_side(bars))

    # The province values' icons, 16 x 16.
    def icon(inside, colour):
        return mark_pixels(16, inside, colour)
    def star(u, v):
        du, dv = u - 0.5, v - 0.5
        return abs(du) + abs(dv) < 0.42 and (abs(du) < 0.12 or abs(dv) < 0.12 or abs(du) + abs(dv) < 0.25)
    put("bramo_capital.dds", 16, 16, icon(star, (240, 200, 40, 255)))
    put("bramo_rail.dds", 16, 16, icon(lambda u, v: abs(u - 0.3) < 0.07 or abs(u - 0.7) < 0.07
                                       or (int(v * 8) % 2 == 0 and 0.2 < u < 0.8), (150, 110, 70, 255)))
    put("bramo_fort.dds", 16, 16, icon(lambda u, v: 0.15 < u < 0.85 and v > 0.35 or (v > 0.15 and int(u * 6) % 2 == 1 and 0.15 < u < 0.85),
                                       (170, 170, 170, 255)))
    put("bramo_bank.dds", 16, 16, icon(lambda u, v: (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.16, (230, 190, 40, 255)))
    put("bramo_university.dds", 16, 16, icon(lambda u, v: v > 0.6 and 0.15 < u < 0.85 or abs(u - 0.5) < 0.55 - v and v > 0.2,
                                             (80, 120, 220, 255)))
    # A building's level as dots, seven frames of 24 x 6: frame f shows 6 - f dots.
    dots = [image_rows(24, 6, lambda x, y, f=f: (235, 235, 235, 255) if x // 4 < 6 - f and x % 4 != 3 and 1 <= y <= 4
                       else (0, 0, 0, 0)) for f in range(7)]
    put("bramo_level_dots.dds", 24 * 7, 6, frames_side_by_side(dots))
    # The goods' icons on the map, 64 frames of 16 x 16: a disc of its own hue for each icon index.
    goods = [image_rows(16, 16, lambda x, y, c=hue_colour(i * 0.381966 % 1.0): c + (255,)
                        if (x - 7.5) ** 2 + (y - 7.5) ** 2 < 42 else (0, 0, 0, 0)) for i in range(64)]
    put("bramo_goods.dds", 16 * 64, 16, frames_side_by_side(goods))

def png(width, height, rows):
    """A PNG of 8-bit RGBA rows (lists of (r, g, b, a) tuples, top row first)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_icon(out):
    """The program's icon for the desktop, icons/hicolor/<n>x<n>/apps/bramo.png: a globe of blue seas
    and green lands on a gold ring, with a parchment-coloured meridian and equator."""
    for n in (48, 256):
        def colour_at(x, y, n=n):
            u, v = (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1
            r = math.hypot(u, v)
            if r > 0.96:
                return (0, 0, 0, 0)
            if r > 0.84:
                return (200, 160, 50, 255)
            # The lands: a few blobs of a smooth wave field on the sphere's face.
            land = math.sin(3.1 * u + 1.3) * math.cos(2.7 * v - 0.4) + 0.6 * math.sin(5.3 * (u + v) + 2.0) > 0.35
            grid = min(abs(u), abs(v)) < 0.025 * 256 / n
            if grid:
                return (235, 220, 180, 255)
            shade = 1.0 - 0.35 * r * r
            base = (70, 140, 60) if land else (30, 70, 150)
            return tuple(int(c * shade) for c in base) + (255,)
        rows = [[colour_at(x, y) for x in range(n)] for y in range(n)]
        path = os.path.join(out, "icons", "hicolor", "%dx%d" % (n, n), "apps", "bramo.png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png(n, n, rows))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_assets.py <output folder>")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_icon(out)
    write_textures(out)
    write_map_textures(out)
    write_interface_sprites(out)
    write_sounds(out)
    with open(os.path.join(out, "generated.stamp"), "w") as stamp:
        stamp.write("generated\n")


if __name__ == "__main__":
    main()
