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
    # The unit windows', the province view's and the technology window's panels: near black under a
    # light two-pixel rim.
    def dark_panel(x, y):
        edge = min(x, y, 15 - x, 15 - y) < 2
        return (150, 135, 100, 255) if edge else (6, 6, 6, 255)
    put("bramo_dark_panel.dds", 16, 16, [dark_panel(x, y) for y in range(16) for x in range(16)])
    # The backdrop stretched over the screen behind a country window: the map dimmed to a dark brown.
    put("bramo_backdrop.dds", 8, 8, [(24, 20, 16, 215)] * 64)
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
    write_button_pictograms(folder)
    write_topbar_pictures(folder)
    write_window_pictures(folder)
    write_face_buttons(folder, "bramo_prod_", PRODUCTION_BUTTONS)
    write_face_buttons(folder, "bramo_pop_sort_", POPULATION_SORT_BUTTONS)
    write_factory_entry_pictures(folder)



class canvas:
    """A small picture drawn in shapes, each pixel the cover of 4 x 4 samples (soft edges); colours
    are (r, g, b, a), coordinates in pixels from the top left corner."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(fill) for _ in range(width * height)]

    def shape(self, inside, colour, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = sum(1 for i in range(4) for j in range(4) if inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4))
                if hits:
                    self.blend(x, y, colour, hits / 16.0)

    def blend(self, x, y, colour, cover):
        p = self.pixels[y * self.width + x]
        a = colour[3] / 255.0 * cover
        out_a = a + p[3] / 255.0 * (1.0 - a)
        for k in range(3):
            below = p[k] * p[3] / 255.0 * (1.0 - a)
            p[k] = int(round((colour[k] * a + below) / out_a)) if out_a > 0 else 0
        p[3] = int(round(out_a * 255))

    def rect(self, x0, y0, x1, y1, colour):
        self.shape(lambda u, v: x0 <= u < x1 and y0 <= v < y1, colour, (x0, y0, x1, y1))

    def disc(self, cx, cy, r, colour):
        self.shape(lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r, colour, (cx - r, cy - r, cx + r + 1, cy + r + 1))

    def ring(self, cx, cy, r, width, colour):
        self.shape(lambda u, v: (r - width) ** 2 <= (u - cx) ** 2 + (v - cy) ** 2 <= r * r, colour,
                   (cx - r, cy - r, cx + r + 1, cy + r + 1))

    def line(self, a, b, width, colour):
        box = (min(a[0], b[0]) - width, min(a[1], b[1]) - width, max(a[0], b[0]) + width + 1, max(a[1], b[1]) + width + 1)
        self.shape(lambda u, v: near_segment(u, v, a, b, width / 2.0), colour, box)

    def polygon(self, points, colour):
        def inside(u, v):
            crossings = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > v) != (by > v) and u < ax + (v - ay) * (bx - ax) / (by - ay):
                    crossings = not crossings
            return crossings
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(inside, colour, (min(xs), min(ys), max(xs) + 1, max(ys) + 1))

    def rows(self):
        return [[tuple(self.pixels[y * self.width + x]) for x in range(self.width)] for y in range(self.height)]


INK = (40, 32, 22, 255)
PAPER = (236, 226, 196, 255)


def button_face(c, checked=False):
    """The face every button of the menu bar shares: light inside a dark rim; a checked map mode's
    face is brighter, inside a gold rim."""
    w, h = c.width, c.height
    c.rect(0, 0, w, h, (214, 170, 60, 255) if checked else (70, 56, 38, 255))
    c.rect(2 if checked else 1, 2 if checked else 1, w - (2 if checked else 1), h - (2 if checked else 1),
           (250, 240, 205, 255) if checked else (205, 195, 165, 255))


# The pictograms of the menu bar's buttons, each drawn on a 26 x 26 canvas over the button's face.
def draw_terrain(c):
    c.rect(3, 3, 23, 14, (150, 195, 235, 255))
    c.rect(3, 14, 23, 23, (90, 160, 70, 255))
    c.polygon([(4, 19), (11, 6), (18, 19)], (120, 100, 80, 255))
    c.polygon([(9, 9.7), (11, 6), (13, 9.7)], (250, 250, 250, 255))
    c.polygon([(13, 19), (18, 11), (23, 19)], (95, 80, 65, 255))


def draw_political(c):
    c.rect(3, 3, 13, 13, (200, 60, 50, 255))
    c.rect(13, 3, 23, 11, (60, 100, 200, 255))
    c.rect(3, 13, 11, 23, (230, 190, 50, 255))
    c.rect(11, 11, 23, 23, (70, 160, 80, 255))
    c.line((13, 3), (13, 11), 1.2, INK)
    c.line((3, 13), (11, 13), 1.2, INK)
    c.line((11, 11), (23, 11), 1.2, INK)
    c.line((11, 11), (11, 23), 1.2, INK)


def draw_diplomatic(c):
    c.polygon([(5, 4), (19, 4), (21, 22), (7, 22)], PAPER)
    for y in (8, 11, 14):
        c.line((8, y), (17.5 + (y - 8) * 0.1, y), 1.0, INK)
    c.disc(16, 18, 3.2, (180, 30, 30, 255))


def draw_infrastructure(c):
    c.rect(3, 3, 23, 23, (150, 140, 120, 255))
    for i in range(5):
        y = 5 + i * 4
        half = 4 + i * 1.3
        c.line((13 - half, y), (13 + half, y), 1.6, (120, 80, 40, 255))
    c.line((11, 3), (6, 23), 1.6, INK)
    c.line((15, 3), (20, 23), 1.6, INK)


def draw_colonial(c):
    c.rect(3, 3, 23, 23, (90, 140, 210, 255))
    c.shape(lambda u, v: ((u - 13) / 9.0) ** 2 + ((v - 21) / 4.5) ** 2 <= 1.0, (225, 200, 120, 255), (3, 16, 23, 23))
    c.line((10, 19), (10, 5), 1.4, INK)
    c.polygon([(10.6, 5), (19, 8), (10.6, 11)], (200, 40, 40, 255))


def draw_recruitment(c):
    c.disc(10, 8, 3.5, INK)
    c.polygon([(4, 22), (5.5, 13), (14.5, 13), (16, 22)], INK)
    c.rect(18, 7, 20.5, 17, (40, 130, 40, 255))
    c.rect(14.5, 10.8, 24, 13.2, (40, 130, 40, 255))


def draw_resources(c):
    c.disc(9, 17, 5, (200, 60, 40, 255))
    c.disc(18, 17, 5, (60, 120, 210, 255))
    c.disc(13.5, 9, 5, (230, 190, 40, 255))
    for cx, cy in ((9, 17), (18, 17), (13.5, 9)):
        c.ring(cx, cy, 5, 1.0, INK)


def draw_population(c):
    for cx, base, shade in ((7, 21, (95, 80, 60, 255)), (19, 21, (95, 80, 60, 255)), (13, 23, INK)):
        c.disc(cx, base - 11, 3, shade)
        c.polygon([(cx - 4.5, base), (cx - 3.5, base - 7), (cx + 3.5, base - 7), (cx + 4.5, base)], shade)


def draw_culture(c):
    c.shape(lambda u, v: ((u - 13) / 10.0) ** 2 + ((v - 11) / 7.0) ** 2 <= 1.0, PAPER, (3, 4, 24, 19))
    c.polygon([(7, 16), (6, 23), (12, 17)], PAPER)
    c.shape(lambda u, v: 0.8 <= ((u - 13) / 10.0) ** 2 + ((v - 11) / 7.0) ** 2 <= 1.0, INK, (2, 3, 24, 19))
    for x in (9, 13, 17):
        c.disc(x, 11, 1.5, INK)


def draw_naval_bases(c):
    blue = (30, 60, 120, 255)
    c.ring(13, 6, 2.8, 1.4, blue)
    c.line((13, 8.5), (13, 21), 2.0, blue)
    c.line((8, 11), (18, 11), 1.8, blue)
    c.shape(lambda u, v: 12.0 ** 2 >= (u - 13) ** 2 + (v - 11) ** 2 >= 10.2 ** 2 and v > 15, blue, (2, 14, 25, 24))
    c.polygon([(3, 15), (6, 14), (5, 18)], blue)
    c.polygon([(23, 15), (20, 14), (21, 18)], blue)


def draw_religion(c):
    stone = (120, 110, 100, 255)
    c.polygon([(3, 10), (13, 3), (23, 10)], stone)
    c.rect(4, 10, 22, 12, stone)
    for x in (5.5, 10.5, 15.5, 20.5):
        c.rect(x - 1.2, 12, x + 1.2, 20, stone)
    c.rect(3, 20, 23, 23, stone)
    c.disc(13, 7.5, 1.6, (240, 220, 120, 255))


def draw_forts(c):
    stone = (110, 105, 100, 255)
    c.rect(5, 9, 21, 23, stone)
    for x in (5, 9.5, 14, 18.5):
        c.rect(x, 5, x + 2.5, 9, stone)
    c.rect(11, 16, 15, 23, INK)
    c.disc(13, 16, 2, INK)


def magnifier(c, plus):
    c.disc(11, 11, 7, (240, 240, 230, 255))
    c.ring(11, 11, 7.5, 2.0, INK)
    c.line((16.5, 16.5), (22, 22), 3.2, INK)
    c.line((7.5, 11), (14.5, 11), 2.0, INK)
    if plus:
        c.line((11, 7.5), (11, 14.5), 2.0, INK)


def draw_goto(c):
    red = (200, 40, 40, 255)
    c.disc(13, 10, 6.5, red)
    c.polygon([(7.2, 12.5), (13, 23), (18.8, 12.5)], red)
    c.disc(13, 10, 2.6, PAPER)


def draw_ledger(c):
    c.rect(4, 4, 22, 22, (90, 50, 30, 255))
    c.rect(6, 5, 21, 21, PAPER)
    for y in (9, 12.5, 16):
        c.line((7, y), (20, y), 1.0, INK)
    c.line((12, 6), (12, 20), 1.0, INK)
    c.rect(6, 5, 21, 7.5, (150, 60, 40, 255))


def draw_menu(c):
    for y in (7.5, 13, 18.5):
        c.rect(5, y - 1.5, 21, y + 1.5, INK)


def draw_console(c):
    c.rect(3, 5, 23, 21, (20, 24, 22, 255))
    green = (90, 220, 110, 255)
    c.line((6.5, 9.5), (10, 12.5), 1.6, green)
    c.line((10, 12.5), (6.5, 15.5), 1.6, green)
    c.rect(12, 16, 18, 17.8, green)


def draw_message_log(c):
    """The message log as it opens: a dark list of rows, each a coloured mark and a line of text."""
    c.rect(3, 3, 23, 23, (150, 135, 100, 255))
    c.rect(4.5, 4.5, 21.5, 21.5, (28, 26, 24, 255))
    for y, mark in ((8, (230, 190, 50, 255)), (13, (200, 70, 60, 255)), (18, (90, 160, 220, 255))):
        c.rect(6, y - 1.5, 9, y + 1.5, mark)
        c.rect(10.5, y - 0.8, 20, y + 0.8, (225, 220, 205, 255))


def draw_army_templates(c):
    """Army templates: the boxes of three brigades, each crossed as a map's infantry symbol."""
    for x0, y0 in ((4, 5), (14, 5), (9, 14)):
        c.rect(x0, y0, x0 + 8, y0 + 6, PAPER)
        c.shape(lambda u, v, x0=x0, y0=y0: x0 <= u < x0 + 8 and y0 <= v < y0 + 6 and not (x0 + 1 <= u < x0 + 7 and y0 + 1 <= v < y0 + 5),
                INK, (x0, y0, x0 + 8, y0 + 6))
        c.line((x0 + 1, y0 + 1), (x0 + 7, y0 + 5), 0.9, INK)
        c.line((x0 + 7, y0 + 1), (x0 + 1, y0 + 5), 0.9, INK)


# Name of the sprite's texture, the drawing; map modes are checkboxes (two frames: unchecked, checked).
MAP_MODE_PICTOGRAMS = [
    ("terrain", draw_terrain), ("political", draw_political), ("diplomatic", draw_diplomatic),
    ("infrastructure", draw_infrastructure), ("colonial", draw_colonial), ("recruitment", draw_recruitment),
    ("resources", draw_resources), ("population", draw_population), ("culture", draw_culture),
    ("naval_bases", draw_naval_bases), ("religion", draw_religion), ("forts", draw_forts),
]
BUTTON_PICTOGRAMS = [
    ("zoom_in", lambda c: magnifier(c, True)), ("zoom_out", lambda c: magnifier(c, False)), ("goto", draw_goto),
    ("ledger", draw_ledger), ("menu", draw_menu), ("console", draw_console), ("message_log", draw_message_log),
    ("army_templates", draw_army_templates),
]


def write_button_pictograms(folder):
    """The menu bar's buttons, 26 x 26 (a map mode's two frames side by side), the army template
    builder's close button and the mask and rim of its rows' shields."""
    def put(name, c):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(argb_dds(c.width, c.height, [p for row in c.rows() for p in row]))

    for name, draw in MAP_MODE_PICTOGRAMS:
        frames = []
        for checked in (False, True):
            c = canvas(26, 26)
            button_face(c, checked)
            draw(c)
            frames.append(c.rows())
        strip = canvas(52, 26)
        strip.pixels = [list(p) for p in frames_side_by_side(frames)]
        put("bramo_mapmode_" + name + ".dds", strip)
    for name, draw in BUTTON_PICTOGRAMS:
        c = canvas(26, 26)
        button_face(c)
        draw(c)
        put("bramo_button_" + name + ".dds", c)
    close = canvas(24, 24)
    close.rect(0, 0, 24, 24, (70, 56, 38, 255))
    close.rect(1, 1, 23, 23, (160, 50, 40, 255))
    close.line((7, 7), (17, 17), 2.6, (250, 240, 220, 255))
    close.line((17, 7), (7, 17), 2.6, (250, 240, 220, 255))
    put("bramo_button_close.dds", close)
    # A shield: the mask the flag shows through, and the dark rim drawn over its edge.
    def shield(u, v, inset=0.0):
        top, bottom = 1.5 + inset, 18.5 - inset
        if v < top or v > bottom:
            return False
        half = 8.0 - inset if v < 11 else (8.0 - inset) * math.sqrt(max(0.0, 1.0 - ((v - 11) / (bottom - 11)) ** 2))
        return abs(u - 10) <= half
    mask = canvas(20, 20)
    mask.shape(shield, (255, 255, 255, 255))
    put("bramo_shield_mask.dds", mask)
    rim = canvas(20, 20)
    rim.shape(lambda u, v: shield(u, v) and not shield(u, v, 1.4), INK)
    put("bramo_shield_rim.dds", rim)


# The top bar's pictures. Its alerts are strips of three 24 x 16 frames: mostly the alert raised (in
# colour), then quiet (the same mark in a dim grey that still reads on the bar's dark brown); two of
# them have a third state.
GOLD = (235, 190, 60, 255)
LIGHT = (235, 225, 200, 255)
RED = (220, 60, 45, 255)
GREEN = (90, 200, 90, 255)
BLUE = (90, 150, 230, 255)
QUIET = (125, 115, 100, 255)


def mark_factory(c, ink, sign):
    c.polygon([(4, 14), (4, 7), (8, 4.5), (8, 7), (12, 4.5), (12, 7), (16, 4.5), (16, 14)], ink)
    c.rect(17, 2, 19.5, 14, ink)
    if sign == "plus":
        c.rect(19, 7.2, 24, 8.8, ink)
        c.rect(20.7, 5.5, 22.3, 10.5, ink)
    elif sign == "cross":
        c.line((19.5, 5), (23.5, 10), 1.6, ink)
        c.line((23.5, 5), (19.5, 10), 1.6, ink)


def mark_unemployed(c, ink):
    c.disc(8, 4.5, 2.6, ink)
    c.polygon([(4, 15), (5, 8), (11, 8), (12, 15)], ink)
    c.ring(18, 6, 3, 1.3, ink)
    c.rect(17.3, 9, 18.7, 12, ink)
    c.rect(17.3, 13, 18.7, 14.5, ink)


def mark_election(c, ink):
    c.rect(5, 8, 19, 15, ink)
    c.rect(9, 8, 15, 9.4, (0, 0, 0, 0))
    c.polygon([(9, 2), (15, 2), (14, 9), (10, 9)], ink)


def mark_losing_status(c, ink):
    c.polygon([(3, 12), (3, 4), (6, 8), (9, 3), (12, 8), (15, 4), (15, 12)], ink)
    c.line((20, 3), (20, 11), 1.8, ink)
    c.polygon([(16.5, 10), (23.5, 10), (20, 14.5)], ink)


def mark_influence(c, ink):
    c.disc(8, 6, 3, ink)
    c.disc(13, 6, 3, ink)
    c.polygon([(5.2, 7.2), (15.8, 7.2), (10.5, 14)], ink)
    c.line((20, 13), (20, 5), 1.8, ink)
    c.polygon([(16.5, 6), (23.5, 6), (20, 1.5)], ink)


def mark_crisis(c, ink):
    c.polygon([(12, 1.5), (21, 15), (3, 15)], ink)
    c.rect(11.1, 6, 12.9, 11, (30, 24, 18, 255))
    c.rect(11.1, 12, 12.9, 13.6, (30, 24, 18, 255))


def mark_colony(c, ink):
    c.shape(lambda u, v: ((u - 12) / 9.0) ** 2 + ((v - 15) / 3.5) ** 2 <= 1.0, ink, (2, 10, 22, 16))
    c.line((10, 13), (10, 1.5), 1.4, ink)
    c.polygon([(10.6, 1.5), (18, 4), (10.6, 6.5)], ink)


def mark_reforms(c, ink):
    c.rect(5, 2, 16, 15, ink)
    for y in (5, 8, 11):
        c.rect(7, y, 14, y + 1, (30, 24, 18, 255))
    c.line((21, 2), (15, 13), 2.0, ink)


def mark_decisions(c, ink):
    c.line((6, 4), (14, 12), 3.0, ink)
    c.rect(3, 13, 13, 15, ink)
    c.line((10, 1.5), (17, 8.5), 2.2, ink)
    c.line((3, 7), (9.5, 0.5), 2.2, ink)
    c.line((14, 10), (21, 15), 1.8, ink)


def mark_rebels(c, ink):
    c.line((12, 15), (12, 7), 2.2, ink)
    c.polygon([(12, 0.5), (15.5, 5), (14, 8), (10, 8), (8.5, 5)], ink)


# Name, drawing, and the mark's colour in each frame.
TOPBAR_ALERTS = [
    ("building_factories", lambda c, ink: mark_factory(c, ink, "plus"), (GREEN, QUIET, QUIET)),
    ("closed_factories", lambda c, ink: mark_factory(c, ink, "cross"), (RED, QUIET, QUIET)),
    ("unemployment", mark_unemployed, (GOLD, QUIET, QUIET)),
    ("election", mark_election, (LIGHT, QUIET, QUIET)),
    ("losing_status", mark_losing_status, (RED, QUIET, QUIET)),
    # Opinion can be raised somewhere; nowhere; rebels rise in the sphere.
    ("influence", mark_influence, (GREEN, QUIET, RED)),
    # A crisis runs; it runs hot; none runs.
    ("crisis", mark_crisis, (GOLD, RED, QUIET)),
    ("colony", mark_colony, (GREEN, QUIET, QUIET)),
    ("reforms", mark_reforms, (LIGHT, QUIET, QUIET)),
    ("decisions", mark_decisions, (GOLD, QUIET, QUIET)),
    ("rebels", mark_rebels, (RED, QUIET, QUIET)),
]


def mark_prestige(c, ink):
    points = []
    for i in range(10):
        r = 6.5 if i % 2 == 0 else 2.8
        a = math.pi * (i / 5.0 - 0.5)
        points.append((7 + r * math.cos(a), 7.5 + r * math.sin(a)))
    c.polygon(points, ink)


def mark_industry(c, ink):
    c.polygon([(1, 13), (1, 7), (4.5, 4.5), (4.5, 7), (8, 4.5), (8, 7), (10, 7), (10, 13)], ink)
    c.rect(10.5, 1, 13, 13, ink)


def mark_military(c, ink):
    c.line((2, 2), (12, 12), 1.8, ink)
    c.line((12, 2), (2, 12), 1.8, ink)
    c.line((1.5, 9.5), (4.5, 12.5), 1.4, ink)
    c.line((12.5, 9.5), (9.5, 12.5), 1.4, ink)


def mark_total(c, ink):
    c.polygon([(2.5, 1.5), (11.5, 1.5), (10.5, 6.5), (7, 8.5), (3.5, 6.5)], ink)
    c.rect(6, 8, 8, 11, ink)
    c.rect(3.5, 11, 10.5, 13, ink)


def mark_colonial_points(c, ink):
    c.polygon([(1, 9), (13, 9), (11, 12.5), (3, 12.5)], ink)
    c.line((7, 9), (7, 1.5), 1.2, ink)
    c.polygon([(7.6, 2), (12, 7.5), (7.6, 7.5)], ink)
    c.polygon([(6.4, 3), (6.4, 7.5), (3, 7.5)], ink)


def mark_infamy(c, ink):
    c.disc(7, 6, 5, ink)
    c.rect(4, 9, 10, 13, ink)
    c.disc(5, 6, 1.4, (30, 24, 18, 255))
    c.disc(9, 6, 1.4, (30, 24, 18, 255))
    for x in (5.5, 8.5):
        c.rect(x - 0.5, 11, x + 0.5, 13, (30, 24, 18, 255))


def mark_diplomatic_points(c, ink):
    c.rect(2, 2, 12, 12, ink)
    for y in (4.5, 7, 9.5):
        c.rect(4, y, 10, y + 0.9, (30, 24, 18, 255))


def mark_literacy(c, ink):
    c.polygon([(1, 3), (6.5, 4.5), (6.5, 12.5), (1, 11)], ink)
    c.polygon([(13, 3), (7.5, 4.5), (7.5, 12.5), (13, 11)], ink)


def mark_militancy(c, ink):
    c.rect(3, 4, 11, 10, ink)
    for x in (3, 5, 7, 9):
        c.disc(x + 1, 4, 1.2, ink)
    c.rect(4, 10, 10, 13.5, ink)


def mark_consciousness(c, ink):
    c.shape(lambda u, v: ((u - 7) / 6.5) ** 2 + ((v - 7) / 3.8) ** 2 <= 1.0, ink, (0, 3, 14, 11))
    c.disc(7, 7, 2.4, (30, 24, 18, 255))
    c.disc(7, 7, 1.0, ink)


def mark_research(c, ink):
    c.disc(7, 5.5, 4.5, ink)
    c.rect(5, 9, 9, 12.5, ink)
    c.rect(5.5, 12.8, 8.5, 13.8, ink)


def mark_army(c, ink):
    c.rect(1.5, 3, 12.5, 11, ink)
    c.rect(2.7, 4.2, 11.3, 9.8, (30, 24, 18, 255))
    c.line((2.7, 4.2), (11.3, 9.8), 1.2, ink)
    c.line((11.3, 4.2), (2.7, 9.8), 1.2, ink)


def mark_navy(c, ink):
    c.ring(7, 3, 1.8, 1.0, ink)
    c.rect(6.3, 4.5, 7.7, 12.5, ink)
    c.rect(3.5, 6, 10.5, 7.2, ink)
    c.shape(lambda u, v: 6.0 ** 2 >= (u - 7) ** 2 + (v - 6.5) ** 2 >= 4.8 ** 2 and v > 8.5, ink, (0, 8, 14, 14))


def mark_people(c, ink):
    for cx, base in ((4, 13), (10, 13), (7, 14)):
        c.disc(cx, base - 8.5, 2.2, ink)
        c.polygon([(cx - 3, base), (cx - 2.4, base - 5.5), (cx + 2.4, base - 5.5), (cx + 3, base)], ink)


def mark_manpower(c, ink):
    """A soldier: a person with a rifle on the shoulder."""
    c.disc(6, 4, 2.6, ink)
    c.polygon([(2, 14), (3, 7.5), (9, 7.5), (10, 14)], ink)
    c.line((8, 13), (12.5, 1), 1.4, ink)


def mark_leadership(c, ink):
    c.polygon([(3, 1), (5.5, 1), (7, 5), (8.5, 1), (11, 1), (8.5, 6.5), (5.5, 6.5)], (200, 60, 50, 255))
    c.disc(7, 9.5, 4, ink)
    c.disc(7, 9.5, 2, (30, 24, 18, 255))


def mark_population(c, ink):
    mark_people(c, ink)


def mark_treasury(c, ink):
    c.disc(7, 7, 6, ink)
    c.ring(7, 7, 4.2, 1.0, (150, 110, 30, 255))


TOPBAR_VALUE_ICONS = [
    ("prestige", mark_prestige, GOLD), ("industry", mark_industry, LIGHT), ("military", mark_military, LIGHT),
    ("total", mark_total, GOLD), ("colonial_points", mark_colonial_points, LIGHT), ("infamy", mark_infamy, LIGHT),
    ("diplomatic_points", mark_diplomatic_points, LIGHT), ("literacy", mark_literacy, LIGHT),
    ("militancy", mark_militancy, RED), ("consciousness", mark_consciousness, BLUE), ("research", mark_research, GOLD),
    ("army", mark_army, LIGHT), ("navy", mark_navy, BLUE), ("manpower", mark_manpower, LIGHT),
    ("leadership", mark_leadership, GOLD), ("population", mark_population, LIGHT), ("treasury", mark_treasury, GOLD),
]


def write_topbar_pictures(folder):
    """The top bar's alerts, speed controls and the icons beside its figures."""
    def put(name, c):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(argb_dds(c.width, c.height, [p for row in c.rows() for p in row]))

    def strip(frames):
        out = canvas(sum(f.width for f in frames), frames[0].height)
        out.pixels = [list(p) for p in frames_side_by_side([f.rows() for f in frames])]
        return out

    for name, draw, inks in TOPBAR_ALERTS:
        frames = []
        for ink in inks:
            c = canvas(24, 16)
            draw(c, ink)
            frames.append(c)
        put("bramo_topbar_alert_" + name + ".dds", strip(frames))
    for name, draw, ink in TOPBAR_VALUE_ICONS:
        c = canvas(14, 14)
        draw(c, ink)
        put("bramo_topbar_" + name + ".dds", c)

    def control(width, height, draw):
        c = canvas(width, height)
        c.rect(0, 0, width, height, (150, 135, 100, 255))
        c.rect(1, 1, width - 1, height - 1, (70, 56, 38, 255))
        draw(c)
        return c
    put("bramo_topbar_speed_up.dds", control(24, 16, lambda c: (c.polygon([(6, 3), (12, 8), (6, 13)], LIGHT),
                                                               c.polygon([(12, 3), (18, 8), (12, 13)], LIGHT))))
    put("bramo_topbar_speed_down.dds", control(24, 16, lambda c: (c.polygon([(18, 3), (12, 8), (18, 13)], LIGHT),
                                                                 c.polygon([(12, 3), (6, 8), (12, 13)], LIGHT))))
    put("bramo_topbar_pause.dds", control(80, 20, lambda c: (c.rect(34, 5, 38, 15, LIGHT), c.rect(42, 5, 46, 15, LIGHT))))
    # The speed, six frames: paused (two bars in red), then one to five pips.
    frames = []
    for speed in range(6):
        c = canvas(24, 16)
        if speed == 0:
            c.rect(8, 3, 11, 13, RED)
            c.rect(13, 3, 16, 13, RED)
        for i in range(speed):
            c.rect(2 + i * 4.2, 11 - i * 2, 5 + i * 4.2, 14, GREEN)
        frames.append(c)
    put("bramo_topbar_speed.dds", strip(frames))


# The production window's header buttons, 24 x 16: a mark in ink on a light face inside a dark rim.
def production_button(mark):
    def draw(c):
        c.rect(0, 0, 24, 16, INK)
        c.rect(1, 1, 23, 15, PAPER)
        mark(c)
    return draw


def mark_coin_with(sign):
    def mark(c):
        c.disc(9, 8, 5, INK)
        c.disc(9, 8, 4, GOLD)
        c.rect(15, 7.2, 21, 8.8, INK)
        if sign == "plus":
            c.rect(17.2, 5, 18.8, 11, INK)
    return mark


def mark_check(c):
    c.line((7, 8.5), (10.5, 12), 2.0, (40, 140, 40, 255))
    c.line((10.5, 12), (17, 4), 2.0, (40, 140, 40, 255))


def mark_empty_box(c):
    c.rect(8, 3, 16, 13, INK)
    c.rect(9.5, 4.5, 14.5, 11.5, PAPER)


def mark_text_lines(c):
    for y, right in ((4, 19), (7.5, 16), (11, 13)):
        c.rect(5, y, right, y + 1.6, INK)


def mark_rails(c):
    for x in range(5, 20, 3):
        c.rect(x, 4, x + 1.4, 12, (150, 110, 70, 255))
    c.rect(3, 5, 21, 6.3, INK)
    c.rect(3, 9.7, 21, 11, INK)


def mark_target(c):
    c.ring(12, 8, 6, 1.3, INK)
    c.ring(12, 8, 3.5, 1.3, INK)
    c.disc(12, 8, 1.3, INK)


def mark_half_bar(c):
    c.rect(4, 5, 20, 11, INK)
    c.rect(5, 6, 19, 10, PAPER)
    c.rect(5, 6, 12, 10, (40, 140, 40, 255))


def mark_person(c):
    c.disc(12, 5, 2.6, INK)
    c.polygon([(7.5, 14), (8.5, 8.5), (15.5, 8.5), (16.5, 14)], INK)


PRODUCTION_BUTTONS = [
    ("subsidize_all", mark_coin_with("plus")), ("unsubsidize_all", mark_coin_with("minus")),
    ("select_all", mark_check), ("deselect_all", mark_empty_box),
    ("sort_by_name", mark_text_lines), ("sort_by_factories", lambda c: mark_factory(c, INK, None)),
    ("sort_by_infra", mark_rails), ("sort_by_focus", mark_target),
    # The pop projects page's sort buttons: by state, by project, by completion, by the pops paying.
    ("sort_by_state", mark_text_lines), ("sort_by_projects", lambda c: mark_factory(c, INK, None)),
    ("sort_by_completion", mark_half_bar), ("sort_by_projecteers", mark_person),
]


def write_face_buttons(folder, prefix, buttons):
    """The pictures of a list of (name, mark) buttons on the production buttons' face, <prefix><name>.dds."""
    for name, mark in buttons:
        c = canvas(24, 16)
        production_button(mark)(c)
        with open(os.path.join(folder, prefix + name + ".dds"), "wb") as f:
            f.write(argb_dds(c.width, c.height, [p for row in c.rows() for p in row]))


# The population window's sort buttons, on the production buttons' face: the pops' ideology (a
# pie), issues (a speech bubble), unemployment (an idle figure), savings (a coin), the three needs
# (one, two and three filled bars), rebelliousness (a red warning), the day's change (arrows) and
# literacy (an open book).
def mark_pie(c):
    c.disc(12, 8, 5.5, (90, 150, 230, 255))
    c.polygon([(12, 8), (12, 2.5), (17.5, 8)], (220, 60, 45, 255))
    c.polygon([(12, 8), (17.5, 8), (12, 13.5)], GOLD)


def mark_speech(c):
    c.rect(5, 3, 19, 10.5, INK)
    c.rect(6.2, 4.2, 17.8, 9.3, (255, 255, 255, 255))
    c.polygon([(8, 10.3), (12, 10.3), (8, 14)], INK)


def mark_idle(c):
    c.disc(12, 4.5, 2.2, INK)
    c.rect(10.3, 7, 13.7, 13.5, INK)
    c.line((6, 13.5), (18, 2.5), 1.6, (220, 60, 45, 255))


def mark_coin(c):
    c.disc(12, 8, 5.5, INK)
    c.disc(12, 8, 4.3, GOLD)


def mark_bars(filled):
    def mark(c):
        for i in range(3):
            x = 6 + i * 4.5
            c.rect(x, 3, x + 3, 13, INK)
            if i < filled:
                c.rect(x + 0.8, 3.8, x + 2.2, 12.2, (60, 170, 60, 255))
    return mark


def mark_warning(c):
    c.polygon([(12, 2), (18.5, 13.5), (5.5, 13.5)], (220, 60, 45, 255))
    c.rect(11.2, 5.5, 12.8, 10, (255, 255, 255, 255))
    c.rect(11.2, 11, 12.8, 12.4, (255, 255, 255, 255))


def mark_change(c):
    c.polygon([(8, 3), (11.5, 8), (4.5, 8)], (40, 140, 40, 255))
    c.rect(7, 8, 9, 13, (40, 140, 40, 255))
    c.polygon([(16, 13), (19.5, 8), (12.5, 8)], (220, 60, 45, 255))
    c.rect(15, 3, 17, 8, (220, 60, 45, 255))


def mark_book(c):
    c.polygon([(12, 5), (4, 3), (4, 12), (12, 14)], INK)
    c.polygon([(12, 5), (20, 3), (20, 12), (12, 14)], INK)
    c.polygon([(11.4, 6), (5.2, 4.5), (5.2, 11), (11.4, 12.5)], (255, 255, 255, 255))
    c.polygon([(12.6, 6), (18.8, 4.5), (18.8, 11), (12.6, 12.5)], (255, 255, 255, 255))


POPULATION_SORT_BUTTONS = [
    ("ideology", mark_pie), ("issues", mark_speech), ("unemployment", mark_idle), ("cash", mark_coin),
    ("subsistence", mark_bars(1)), ("eve", mark_bars(2)), ("luxury", mark_bars(3)), ("revoltrisk", mark_warning),
    ("change", mark_change), ("literacy", mark_book),
]



# The pictures of the windows the generated worlds play with (the province view, the unit windows and
# the diplomacy dialogs), each drawn in a 16 x 16 design space scaled to its texture's frame.
class scaled:
    """A canvas seen through a scale: shapes given in design units land scaled on the canvas."""

    def __init__(self, c, unit=16.0):
        self.c, self.sx, self.sy = c, c.width / unit, c.height / unit

    def rect(self, x0, y0, x1, y1, colour):
        self.c.rect(x0 * self.sx, y0 * self.sy, x1 * self.sx, y1 * self.sy, colour)

    def disc(self, cx, cy, r, colour):
        self.c.shape(lambda u, v: ((u / self.sx - cx) ** 2 + (v / self.sy - cy) ** 2) <= r * r, colour)

    def ring(self, cx, cy, r, width, colour):
        self.c.shape(lambda u, v: (r - width) ** 2 <= (u / self.sx - cx) ** 2 + (v / self.sy - cy) ** 2 <= r * r, colour)

    def line(self, a, b, width, colour):
        self.c.shape(lambda u, v: near_segment(u / self.sx, v / self.sy, a, b, width / 2.0), colour)

    def polygon(self, points, colour):
        self.c.polygon([(x * self.sx, y * self.sy) for x, y in points], colour)


DARK = (28, 26, 24, 255)
RIM = (150, 135, 100, 255)
STONE = (150, 145, 135, 255)
WOOD = (150, 105, 60, 255)
SEA = (60, 110, 190, 255)
CLEAR = (0, 0, 0, 0)


def tile(p, fill=(205, 195, 165, 255)):
    """A small button's face: light inside a dark rim."""
    p.rect(0, 0, 16, 16, (70, 56, 38, 255))
    p.rect(1, 1, 15, 15, fill)


def pic_flag_frame(p, f):
    # Clear inside: the flag drawn under it shows through.
    p.c.shape(lambda u, v: min(u, v, p.c.width - u, p.c.height - v) < 1.0, INK)
    p.c.shape(lambda u, v: 1.0 <= min(u, v, p.c.width - u, p.c.height - v) < 2.0, (235, 225, 200, 150))


def pic_focus(p, f):
    # Frame 0: no focus set (an empty dashed ring); frame n (a focus's icon number - 1): a target with
    # a bullseye of the hue the national foci's strip gives that focus (its frame n too). The
    # generated world's foci have icon numbers from 2 on, so that none shares the frame of no focus.
    if f == 0:
        for i in range(8):
            a = math.pi * i / 4.0
            p.line((8 + 5.5 * math.cos(a), 8 + 5.5 * math.sin(a)), (8 + 5.5 * math.cos(a + 0.45), 8 + 5.5 * math.sin(a + 0.45)),
                   1.4, QUIET)
        return
    p.disc(8, 8, 7, (235, 225, 200, 255))
    p.ring(8, 8, 7, 1.6, RED)
    p.ring(8, 8, 4.2, 1.6, RED)
    p.disc(8, 8, 2.0, frame_hue(f))


def pic_admin(p, f):
    p.polygon([(1.5, 6), (8, 1.5), (14.5, 6)], STONE)
    for x in (3, 6.3, 9.7, 13):
        p.rect(x - 1, 6.5, x + 1, 13, STONE)
    p.rect(1.5, 13, 14.5, 15, STONE)


def pic_owner(p, f):
    p.polygon([(2, 13), (2, 4), (5, 8), (8, 2.5), (11, 8), (14, 4), (14, 13)], GOLD)
    p.rect(2, 13, 14, 15, (190, 140, 40, 255))
    p.disc(8, 10, 1.4, RED)


def pic_slave_state(p, f):
    p.ring(5.5, 8, 3.8, 1.5, STONE)
    p.ring(10.5, 8, 3.8, 1.5, (120, 115, 108, 255))


def pic_occupation(p, f):
    p.line((2, 2), (14, 14), 3.0, RED)
    p.line((14, 2), (2, 14), 3.0, RED)


def pic_flashpoint(p, f):
    p.polygon([(8, 0.5), (15.5, 15), (0.5, 15)], (240, 140, 30, 255))
    p.rect(7, 5, 9, 10.5, DARK)
    p.rect(7, 12, 9, 14, DARK)


def pic_terrain(p, f):
    p.rect(0, 0, 16, 9, (150, 195, 235, 255))
    p.rect(0, 9, 16, 16, (90, 160, 70, 255))
    p.polygon([(0, 13), (6, 3), (12, 13)], (120, 100, 80, 255))
    p.polygon([(4.2, 6), (6, 3), (7.8, 6)], (250, 250, 250, 255))


def pic_button_factory(p, f):
    tile(p)
    mark_industry(scaled(p.c, 15.0), INK)
    p.rect(4, 10, 6, 12, (235, 200, 90, 255))
    p.rect(7.5, 10, 9.5, 12, (235, 200, 90, 255))


def pic_button_build(p, f):
    tile(p)
    p.line((3, 13), (10, 6), 2.0, WOOD)
    p.polygon([(8, 3), (12, 2), (14.5, 4.5), (13, 8), (11.5, 6.5), (10, 6.5), (9, 4.5)], INK)


def pic_button_expand(p, f):
    # A building row's expand button: a hammer in a muted tone on a dark face inside a light rim, so
    # that the white on and off a special building's row writes over it stay readable.
    p.c.rect(0, 0, p.c.width, p.c.height, RIM)
    p.c.rect(1, 1, p.c.width - 1, p.c.height - 1, DARK)
    p.line((3.5, 12.5), (10, 6), 2.0, (125, 105, 75, 255))
    p.polygon([(8, 3), (12, 2), (14, 4.5), (12.6, 7.6), (11.3, 6.3), (10, 6.3), (9, 4.5)], (125, 105, 75, 255))


def pic_button_population(p, f):
    tile(p)
    for cx, base, shade in ((5, 14, (95, 80, 60, 255)), (11, 14, (95, 80, 60, 255)), (8, 15, INK)):
        p.disc(cx, base - 8, 2.2, shade)
        p.polygon([(cx - 3, base), (cx - 2.4, base - 5), (cx + 2.4, base - 5), (cx + 3, base)], shade)


def pic_colony_button(p, f):
    tile(p, (150, 190, 230, 255))
    p.c.shape(lambda u, v: ((u / p.sx - 8) / 6.5) ** 2 + ((v / p.sy - 14) / 3.0) ** 2 <= 1.0, (225, 200, 120, 255))
    p.line((6, 12), (6, 3), 1.2, INK)
    p.polygon([(6.5, 3), (12.5, 5), (6.5, 7)], (200, 40, 40, 255))


def pic_goods(p, f):
    # Frame 0 is no good: an empty ring; the others a disc of their own hue.
    if f == 0:
        p.ring(8, 8, 6.5, 1.5, QUIET)
    else:
        p.disc(8, 8, 7, hue_colour(f * 0.381966 % 1.0) + (255,))
        p.ring(8, 8, 7, 1.5, INK)


def level_picture(draw):
    """A building's level strip: frame 0 (none built) in a quiet grey, the levels in colour."""
    def picture(p, f):
        draw(p, QUIET if f == 0 else None)
    return picture


def building_railroad(p, ink):
    for y in (3, 7, 11, 15):
        p.rect(2, y - 1, 14, y, ink or WOOD)
    p.rect(4, 0, 5.5, 16, ink or (110, 110, 120, 255))
    p.rect(10.5, 0, 12, 16, ink or (110, 110, 120, 255))


def building_fort(p, ink):
    p.rect(2, 6, 14, 16, ink or STONE)
    for x in (2, 6.5, 11):
        p.rect(x, 2, x + 3, 6, ink or STONE)
    p.rect(6.5, 10, 9.5, 16, DARK)


def building_naval_base(p, ink):
    blue = ink or SEA
    p.ring(8, 3.5, 2.2, 1.2, blue)
    p.rect(7.2, 5, 8.8, 14, blue)
    p.rect(4, 7, 12, 8.5, blue)
    p.c.shape(lambda u, v: 7.5 ** 2 >= (u / p.sx - 8) ** 2 + (v / p.sy - 7) ** 2 >= 5.8 ** 2 and v / p.sy > 9.5, blue)


def building_bank(p, ink):
    p.disc(8, 8, 6.5, ink or GOLD)
    p.ring(8, 8, 4.5, 1.2, ink or (150, 110, 30, 255))


def building_university(p, ink):
    p.polygon([(1, 6), (8, 2), (15, 6), (8, 10)], ink or (80, 120, 220, 255))
    p.rect(4, 8, 12, 12, ink or (80, 120, 220, 255))
    p.line((14, 6), (14, 12), 1.0, ink or GOLD)


def building_mine(p, ink):
    p.line((3, 14), (12, 5), 2.0, ink or WOOD)
    p.c.shape(lambda u, v: 7.0 ** 2 >= (u / p.sx - 9) ** 2 + (v / p.sy - 9) ** 2 >= 5.5 ** 2 and v / p.sy < 6.5
              and u / p.sx > 4, ink or (120, 120, 130, 255))


def building_house(p, ink):
    p.polygon([(1, 8), (8, 1.5), (15, 8)], ink or (180, 70, 50, 255))
    p.rect(3, 8, 13, 15, ink or PAPER)
    p.rect(6.5, 10.5, 9.5, 15, ink or WOOD)


def pic_under_construction(p, f):
    p.rect(0, 0, 16, 16, (230, 190, 40, 255))
    for i in range(-2, 5):
        p.polygon([(i * 5, 16), (i * 5 + 2.5, 16), (i * 5 + 18.5, 0), (i * 5 + 16, 0)], DARK)


def pic_employment(p, f):
    # Eleven frames: the share of filled jobs in tenths, a bar filled from the left.
    p.rect(0, 4, 16, 12, INK)
    p.rect(1, 5, 15, 11, DARK)
    p.rect(1, 5, 1 + 14 * f / 10.0, 11, GREEN)


def pic_crime(p, f):
    # Frame 0: no crime (a quiet outline); the others a masked face.
    if f == 0:
        p.ring(8, 8, 6.5, 1.2, QUIET)
        return
    p.disc(8, 8, 7, (200, 60, 50, 255))
    p.rect(2, 5.5, 14, 9, DARK)
    p.disc(5.5, 7.2, 1.1, LIGHT)
    p.disc(10.5, 7.2, 1.1, LIGHT)


def pic_colony_stage(p, f):
    # A stage of colonisation: not reached (a ring), reached (a flag in a disc).
    if f == 0:
        p.ring(8, 8, 6.5, 1.5, QUIET)
        return
    p.disc(8, 8, 7, (70, 130, 70, 255))
    p.line((6, 12.5), (6, 3.5), 1.2, LIGHT)
    p.polygon([(6.5, 3.5), (12, 5.5), (6.5, 7.5)], LIGHT)


def pic_rally(p, f, water):
    # A rally point's flag: off in a quiet grey, on in gold; a navy's on a wave.
    ink = GOLD if f else QUIET
    p.line((5, 14), (5, 2), 1.4, ink)
    p.polygon([(5.6, 2), (13, 4.5), (5.6, 7)], ink)
    if water:
        p.line((1, 14), (15, 14), 1.6, SEA if f else QUIET)
    else:
        p.rect(2, 13.5, 9, 15, ink)


def pic_checkbox(p, f):
    p.rect(1, 1, 15, 15, INK)
    p.rect(2.5, 2.5, 13.5, 13.5, PAPER)
    if f:
        p.line((4, 8.5), (7, 11.5), 2.0, (40, 140, 40, 255))
        p.line((7, 11.5), (12.5, 4.5), 2.0, (40, 140, 40, 255))


def pic_step(p, f, right):
    """A value's step button: a framed box with an arrow to the left or the right."""
    p.rect(1, 1, 15, 15, INK)
    p.rect(2.5, 2.5, 13.5, 13.5, PAPER)
    p.polygon([(10.5, 4), (10.5, 12), (5, 8)] if not right else [(5.5, 4), (5.5, 12), (11, 8)], INK)


def pic_unit_type(p, kind):
    """A unit's symbol: infantry crossed, cavalry slashed, artillery a dot, ships a hull."""
    if kind in ("infantry", "cavalry", "artillery"):
        p.rect(1, 3, 15, 13, LIGHT)
        p.rect(2.5, 4.5, 13.5, 11.5, (60, 90, 50, 255))
        if kind in ("infantry", "cavalry"):
            p.line((2.5, 11.5), (13.5, 4.5), 1.4, LIGHT)
        if kind == "infantry":
            p.line((2.5, 4.5), (13.5, 11.5), 1.4, LIGHT)
        if kind == "artillery":
            p.disc(8, 8, 2.2, LIGHT)
        return
    p.polygon([(1, 9), (15, 9), (12.5, 13.5), (3.5, 13.5)], LIGHT)
    if kind == "big_ship":
        p.rect(5, 4, 11, 9, LIGHT)
        p.rect(7.2, 1, 8.8, 4, LIGHT)
    elif kind == "light_ship":
        p.line((8, 9), (8, 2), 1.2, LIGHT)
        p.polygon([(8.5, 2.5), (12.5, 8), (8.5, 8)], LIGHT)
    else:
        p.rect(4, 5.5, 12, 9, (190, 150, 90, 255))


UNIT_KINDS = ["infantry", "cavalry", "artillery", "big_ship", "light_ship", "transport"]


def pic_unit_strip(p, f):
    pic_unit_type(p, UNIT_KINDS[min(f, len(UNIT_KINDS) - 1)])


def pic_unit_plate(p, f):
    # A unit's map plate: an army's olive, a navy's blue-grey, under its white texts.
    p.c.rect(0, 0, p.c.width, p.c.height, (225, 215, 185, 255))
    p.c.rect(1, 1, p.c.width - 1, p.c.height - 1, (52, 62, 38, 255) if f == 0 else (38, 52, 72, 255))


def pic_combat_plate(p, f):
    p.c.rect(0, 0, p.c.width, p.c.height, (225, 215, 185, 255))
    p.c.rect(1, 1, p.c.width - 1, p.c.height - 1, (88, 28, 22, 255))


def pic_relation(p, f):
    # The controller's relation to the player: own, at war, apart, allied in a war.
    colour = [(70, 190, 70, 255), (220, 50, 40, 255), (170, 170, 160, 255), (70, 130, 230, 255)][f]
    p.disc(8, 8, 7.5, INK)
    p.disc(8, 8, 6, colour)


def pic_attrition(p, f):
    p.disc(8, 6.5, 5.5, (235, 225, 200, 255))
    p.rect(5, 10, 11, 14.5, (235, 225, 200, 255))
    p.disc(5.7, 6.5, 1.6, DARK)
    p.disc(10.3, 6.5, 1.6, DARK)


def pic_moving(p, f):
    p.rect(1, 6.5, 9, 9.5, LIGHT)
    p.polygon([(8, 2.5), (15, 8), (8, 13.5)], LIGHT)


def pic_dig_in(p, f):
    p.rect(0, 10, 16, 16, WOOD)
    p.rect(3, 10, 13, 13, DARK)
    p.line((12, 1), (8, 9), 1.4, LIGHT)
    p.polygon([(6, 8.5), (10, 10), (8.5, 13), (5.5, 11.5)], LIGHT)


def pic_combat(p, f, ink=LIGHT):
    p.line((2, 2), (13, 13), 1.8, ink)
    p.line((14, 2), (3, 13), 1.8, ink)
    p.line((1.5, 10.5), (5.5, 14.5), 1.6, ink)
    p.line((14.5, 10.5), (10.5, 14.5), 1.6, ink)


def pic_bar_frame(p, f):
    p.c.shape(lambda u, v: min(u, v, p.c.width - u, p.c.height - v) < 1.0, INK)


def pic_bar(fill):
    def picture(p, f):
        p.c.rect(0, 0, p.c.width, p.c.height, fill)
        p.c.rect(0, 0, p.c.width, 1, tuple(min(255, k + 50) for k in fill[:3]) + (255,))
    return picture


def pic_bar_empty(p, f):
    p.c.rect(0, 0, p.c.width, p.c.height, (30, 28, 26, 255))


def pic_button_merge(p, f):
    tile(p)
    p.line((3, 3), (8, 8), 1.6, INK)
    p.line((3, 13), (8, 8), 1.6, INK)
    p.rect(8, 7, 14, 9, INK)
    p.polygon([(12, 5), (15, 8), (12, 11)], INK)


def pic_button_reorganize(p, f):
    tile(p)
    p.rect(2.5, 3, 7, 7, INK)
    p.rect(9, 9, 13.5, 13, INK)
    p.line((8, 5), (12, 5), 1.2, INK)
    p.polygon([(11.5, 3.3), (14, 5), (11.5, 6.7)], INK)
    p.line((8, 11), (4, 11), 1.2, INK)
    p.polygon([(4.5, 9.3), (2, 11), (4.5, 12.7)], INK)


def pic_button_disband(p, f):
    tile(p)
    p.rect(4, 5, 12, 14, INK)
    p.rect(3, 3, 13, 4.5, INK)
    p.rect(6.5, 1.8, 9.5, 3, INK)
    for x in (6, 8, 10):
        p.rect(x - 0.4, 6.5, x + 0.4, 12.5, PAPER)


def pic_button_split(p, f):
    # Split in half: two arrows pointing apart from a dividing line.
    tile(p)
    p.rect(7.4, 3, 8.6, 13, INK)
    p.polygon([(1.5, 8), (5.5, 4.5), (5.5, 11.5)], INK)
    p.polygon([(14.5, 8), (10.5, 4.5), (10.5, 11.5)], INK)


def pic_button_transfer(p, f):
    # Move to the other side: an arrow to the right.
    tile(p)
    p.rect(3, 6.8, 9.5, 9.2, INK)
    p.polygon([(13.5, 8), (9, 3.5), (9, 12.5)], INK)


def pic_experience(p, f):
    # Eleven frames: experience in tenths, an upright gauge filled from the bottom in gold.
    p.rect(4, 1, 12, 15, INK)
    p.rect(5, 2, 11, 14, DARK)
    if f > 0:
        p.rect(5, 14 - 12 * f / 10.0, 11, 14, GOLD)


def pic_button_boat(up):
    # Embark (an arrow up from a hull) or disembark (an arrow down into it).
    def picture(p, f):
        tile(p)
        p.polygon([(2, 10), (14, 10), (12, 14), (4, 14)], INK)
        p.rect(7.2, 3.5 if up else 2, 8.8, 8.5 if up else 6.5, INK)
        if up:
            p.polygon([(8, 1.5), (11, 4.5), (5, 4.5)], INK)
        else:
            p.polygon([(8, 9), (11, 6), (5, 6)], INK)
    return picture


def pic_button_rebel_hunt(hunting):
    # Hunt rebels (a red rebel flag) or stop (the flag struck through).
    def picture(p, f):
        tile(p)
        p.rect(4, 2, 5.2, 14, INK)
        p.polygon([(5.2, 2.5), (13, 5), (5.2, 7.5)], RED)
        if not hunting:
            p.line((2.5, 13.5), (13.5, 2.5), 1.6, INK)
    return picture


def pic_button_select_land(p, f):
    tile(p)
    p.rect(2.5, 4, 13.5, 12, INK)
    p.rect(3.7, 5.2, 12.3, 10.8, (60, 90, 50, 255))
    p.line((3.7, 10.8), (12.3, 5.2), 1.2, LIGHT)
    p.line((3.7, 5.2), (12.3, 10.8), 1.2, LIGHT)


def pic_scroll_arrow(up):
    # A list's scroll button: an arrow up or down.
    def picture(p, f):
        tile(p)
        if up:
            p.polygon([(8, 4), (12.5, 11), (3.5, 11)], INK)
        else:
            p.polygon([(3.5, 5), (12.5, 5), (8, 12)], INK)
    return picture


def pic_scroll_knob(p, f):
    # A scroll bar's slider: a raised knob with three grip lines.
    tile(p, (225, 215, 185, 255))
    for y in (5.5, 7.6, 9.7):
        p.rect(4.5, y, 11.5, y + 0.9, (110, 95, 70, 255))


def pic_scroll_track(p, f):
    # A scroll bar's track: a groove, darker inside a soft rim, the same stretched either way.
    p.rect(0, 0, 16, 16, (105, 92, 70, 255))
    p.rect(3, 3, 13, 13, (72, 62, 46, 255))


def pic_sort_button(p, f):
    # A column head: a light face, a small arrow at its right end that says it sorts.
    p.c.rect(0, 0, p.c.width, p.c.height, (70, 56, 38, 255))
    p.c.rect(1, 1, p.c.width - 1, p.c.height - 1, (205, 195, 165, 255))
    x = p.c.width - 9
    p.c.polygon([(x, 6), (x + 6, 6), (x + 3, 11)], INK)


def pic_leader(p, f):
    p.rect(0, 0, 16, 16, (90, 80, 70, 255))
    p.disc(8, 6, 3.3, (200, 190, 170, 255))
    p.polygon([(2, 16), (3, 11), (13, 11), (14, 16)], (200, 190, 170, 255))
    p.rect(3, 11, 13, 12.2, GOLD)


def pic_battle(won):
    def picture(p, f):
        p.rect(0, 0, 16, 16, (60, 110, 60, 255) if won else (110, 50, 40, 255))
        if won:
            p.line((8, 14), (8, 2), 0.9, LIGHT)
            p.polygon([(8.4, 2), (13.5, 4), (8.4, 6)], GOLD)
            p.c.shape(lambda u, v: 5.5 ** 2 >= (u / p.sx - 8) ** 2 + (v / p.sy - 8.5) ** 2 >= 4.6 ** 2 and v / p.sy > 8.5,
                      GOLD)
        else:
            p.line((8, 14), (8, 8), 0.9, LIGHT)
            p.line((8, 8), (11, 3), 0.9, LIGHT)
            p.polygon([(11, 3), (14, 6), (12, 8)], (170, 160, 150, 255))
    return picture


def pic_counter(p, f):
    p.disc(8, 8, 7, INK)
    p.disc(8, 8, 5.5, LIGHT)


def pic_selected(p, f):
    p.disc(8, 8, 7, (40, 140, 40, 255))
    p.line((4, 8.5), (7, 11.5), 2.0, LIGHT)
    p.line((7, 11.5), (12, 4.5), 2.0, LIGHT)


def pic_discredited(p, f):
    p.disc(8, 8, 7, (120, 90, 60, 255))
    p.rect(7, 3, 9, 9, LIGHT)
    p.polygon([(4, 8.5), (12, 8.5), (8, 13.5)], LIGHT)


def pic_banned_embassy(p, f):
    p.rect(4, 6, 12, 13, STONE)
    p.polygon([(3, 6), (8, 2.5), (13, 6)], STONE)
    p.ring(8, 8, 7.5, 1.6, RED)
    p.line((3, 13), (13, 3), 1.6, RED)


def pic_wargoal(p, f):
    p.polygon([(2, 2), (14, 2), (14, 9), (8, 15), (2, 9)], (150, 40, 30, 255))
    pic_combat(scaled(p.c, 22.0), f)


def small_icon(draw, colour):
    """An icon of the unit windows' value lines, a mark drawn in one colour."""
    def picture(p, f):
        draw(p, colour)
    return picture


def icon_war_exhaustion(p, ink):
    p.polygon([(3, 2), (13, 2), (9, 8), (13, 14), (3, 14), (7, 8)], ink)
    p.polygon([(5, 13), (11, 13), (8, 10)], DARK)


def icon_supply(p, ink):
    p.rect(2, 5, 14, 14, ink)
    p.rect(2, 5, 14, 6.5, DARK)
    p.rect(7, 5, 9, 14, DARK)


def icon_reconnaissance(p, ink):
    # An eye.
    p.polygon([(1, 8), (5, 4), (11, 4), (15, 8), (11, 12), (5, 12)], ink)
    p.disc(8, 8, 2.8, DARK)
    p.disc(8, 8, 1.2, ink)


def icon_engineering(p, ink):
    # A spade.
    p.rect(7.2, 1.5, 8.8, 9, ink)
    p.rect(5, 1.5, 11, 3, ink)
    p.polygon([(4.5, 9), (11.5, 9), (11, 13), (8, 15), (5, 13)], ink)


def icon_org_regain(p, ink):
    p.c.shape(lambda u, v: 6.5 ** 2 >= (u / p.sx - 8) ** 2 + (v / p.sy - 8) ** 2 >= 4.5 ** 2
              and not (u / p.sx > 8 and v / p.sy < 8), ink)
    p.polygon([(8, 0.5), (12, 2.5), (8, 5.5)], ink)


def icon_organisation(p, ink):
    for y in (3, 7.5, 12):
        p.polygon([(2, y + 2), (8, y - 1), (14, y + 2), (14, y + 4), (8, y + 1), (2, y + 4)], ink)


def icon_experience(p, ink):
    for cx, cy in ((4.5, 11), (11.5, 11), (8, 5)):
        p.polygon([(cx, cy - 3.5), (cx + 1, cy - 1), (cx + 3.5, cy - 1), (cx + 1.5, cy + 0.7), (cx + 2.3, cy + 3.5),
                   (cx, cy + 1.8), (cx - 2.3, cy + 3.5), (cx - 1.5, cy + 0.7), (cx - 3.5, cy - 1), (cx - 1, cy - 1)], ink)


def icon_recruit_time(p, ink):
    p.ring(8, 8, 7, 1.5, ink)
    p.line((8, 8), (8, 3.5), 1.4, ink)
    p.line((8, 8), (11.5, 9.5), 1.4, ink)


def icon_combat_width(p, ink):
    p.rect(3.5, 7, 12.5, 9, ink)
    p.polygon([(4, 4), (0.5, 8), (4, 12)], ink)
    p.polygon([(12, 4), (15.5, 8), (12, 12)], ink)


def icon_dig_in_cap(p, ink):
    p.rect(0.5, 10, 15.5, 15, ink)
    p.rect(3, 10, 13, 12.5, DARK)
    p.rect(4, 3, 12, 7, ink)
    p.rect(7, 7, 9, 10, ink)


def icon_tactics(p, ink):
    p.disc(8, 4, 2.6, ink)
    p.polygon([(5.5, 6), (10.5, 6), (11.5, 12), (4.5, 12)], ink)
    p.rect(3, 12, 13, 14.5, ink)


def outliner_toggle(mark, colour):
    """One of the outliner's filters, drawn as the top bar's marks are (14 x 14 pixels): its mark in
    colour when shown, in a quiet grey when not."""
    def picture(p, f):
        mark(p.c, colour if f else QUIET)
    return picture


def mark_siege(c, ink):
    c.rect(3, 5, 11, 13, ink)
    for x in (3, 6, 9):
        c.rect(x, 2, x + 2, 5, ink)
    c.rect(6, 9, 8, 13, DARK)


def mark_rebel_flag(c, ink):
    c.line((4, 13), (4, 1.5), 1.2, ink)
    c.polygon([(4.5, 1.5), (12, 3.5), (4.5, 6)], ink)
    c.line((7, 9), (11, 13), 1.2, ink)
    c.line((11, 9), (7, 13), 1.2, ink)


def mark_naval_combat(c, ink):
    mark_navy(c, ink)
    c.line((1, 1), (5, 5), 1.2, ink)
    c.line((13, 1), (9, 5), 1.2, ink)


def mark_building(c, ink):
    c.polygon([(1, 7), (7, 1.5), (13, 7)], ink)
    c.rect(2.5, 7, 11.5, 13, ink)
    c.rect(5.5, 9, 8.5, 13, DARK)


def with_plus(mark):
    """The mark with a plus in its upper right corner: something being built."""
    def drawn(c, ink):
        mark(c, ink)
        plus = GREEN if ink != QUIET else ink
        c.rect(9, 1.2, 14, 2.8, plus)
        c.rect(10.7, 0, 12.3, 4.5, plus)
    return drawn


def mark_influence_hands(c, ink):
    c.disc(4.5, 7, 3.5, ink)
    c.disc(9.5, 7, 3.5, ink)
    c.disc(7, 7, 1.5, DARK)


def mark_focus(c, ink):
    c.ring(7, 7, 6, 1.3, ink)
    c.ring(7, 7, 3.5, 1.3, ink)
    c.disc(7, 7, 1.3, ink)


def mark_rally(c, ink):
    c.line((4, 13), (4, 1.5), 1.2, ink)
    c.polygon([(4.5, 1.5), (12, 4), (4.5, 6.5)], ink)
    c.rect(1.5, 12, 9, 13.5, ink)


def mark_stockpile(c, ink):
    for x0, y0 in ((1, 7), (7, 7), (4, 1.5)):
        c.rect(x0, y0, x0 + 5.5, y0 + 5.5, ink)
        c.line((x0 + 0.5, y0 + 0.5), (x0 + 5, y0 + 5), 0.8, DARK)


def pic_wide_button(p, f):
    # Stretched by its corners: a dark outline, a light rim and a mid-brown face, under the white
    # texts of the windows' buttons.
    p.c.rect(0, 0, p.c.width, p.c.height, (40, 32, 22, 255))
    p.c.rect(1, 1, p.c.width - 1, p.c.height - 1, (150, 135, 100, 255))
    p.c.rect(2, 2, p.c.width - 2, p.c.height - 2, (96, 84, 64, 255))


def pic_unit_folder(p, f):
    # A tab of the unit builder: raised when chosen (the second frame), a unit's box on it.
    p.rect(0, 2, 16, 16, (70, 56, 38, 255))
    p.rect(1, 3, 15, 16, (250, 240, 205, 255) if f else (185, 175, 145, 255))
    p.rect(4, 7, 12, 12, INK)
    p.rect(5, 8, 11, 11, (60, 90, 50, 255))
    p.line((5, 8), (11, 11), 0.8, LIGHT)
    p.line((11, 8), (5, 11), 0.8, LIGHT)


def pic_modifier(p, f):
    p.polygon([(8, 0.5), (15.5, 8), (8, 15.5), (0.5, 8)], GOLD)
    p.polygon([(8, 4.5), (11.5, 8), (8, 11.5), (4.5, 8)], (150, 110, 30, 255))


def frame_hue(f):
    """The hue of a picture strip's frame f: the goods' steps, so that neighbouring frames differ."""
    return hue_colour(f * 0.381966 % 1.0) + (255,)


def pic_pop_type(p, f):
    # Frame f is the pop type of sprite number f + 1: a figure of the frame's hue on a light disc.
    p.disc(8, 8, 7.5, PAPER)
    p.ring(8, 8, 7.5, 1.0, INK)
    colour = frame_hue(f)
    p.polygon([(3.4, 14.0), (4.2, 10.2), (6.2, 8.6), (9.8, 8.6), (11.8, 10.2), (12.6, 14.0)], INK)
    p.polygon([(4.3, 13.4), (5.0, 10.6), (6.6, 9.4), (9.4, 9.4), (11.0, 10.6), (11.7, 13.4)], colour)
    p.disc(8, 5.4, 2.9, INK)
    p.disc(8, 5.4, 2.1, colour)


def pic_national_focus(p, f):
    # Frame f is the national focus of icon number f + 1: a target of the frame's hue on a light disc.
    p.disc(8, 8, 7.5, PAPER)
    p.ring(8, 8, 7.5, 1.0, INK)
    colour = frame_hue(f)
    p.ring(8, 8, 4.8, 1.8, colour)
    p.disc(8, 8, 2.2, colour)


def pic_religion(p, f):
    # Frame f is the religion of icon number f + 1: a disc of the frame's hue with a light sign, one
    # of four by the frame.
    p.disc(8, 8, 7.5, INK)
    p.disc(8, 8, 6.5, frame_hue(f))
    sign = f % 4
    if sign == 0:
        p.rect(7, 3.5, 9, 12.5, LIGHT)
        p.rect(4.5, 6, 11.5, 8, LIGHT)
    elif sign == 1:
        p.disc(8, 8, 4.2, LIGHT)
        p.disc(9.6, 7.2, 3.6, frame_hue(f))
    elif sign == 2:
        p.polygon([(8, 3.2), (12.8, 8), (8, 12.8), (3.2, 8)], LIGHT)
    else:
        p.ring(8, 8, 4.4, 1.6, LIGHT)


def pic_growth(p, f):
    # Frame 0: growing (a green point up); 1: neither (a grey bar); 2: shrinking (a red point down).
    if f == 0:
        p.polygon([(8, 2.5), (14, 12.5), (2, 12.5)], GREEN)
    elif f == 1:
        p.rect(3, 6.5, 13, 9.5, QUIET)
    else:
        p.polygon([(2, 3.5), (14, 3.5), (8, 13.5)], RED)


def pic_expand(p, f):
    # A state row's fold: frame 0 folded (a plus), frame 1 unfolded (a minus), on a light square.
    p.rect(1, 1, 15, 15, INK)
    p.rect(2.2, 2.2, 13.8, 13.8, PAPER)
    p.rect(4, 7.2, 12, 8.8, INK)
    if f == 0:
        p.rect(7.2, 4, 8.8, 12, INK)



def pic_rebel_type(p, f):
    # Frame f is the rebel type of icon number f + 1: a red banner on a dark pole, an emblem of the
    # frame's hue on it.
    p.rect(2.5, 1, 4, 15.5, DARK)
    p.polygon([(4, 1.5), (14.5, 3.5), (11.5, 6.5), (14.5, 9.5), (4, 10.5)], RED)
    p.disc(8.2, 6, 2.4, INK)
    p.disc(8.2, 6, 1.7, frame_hue(f))


def pic_movement(social):
    # Frame f is the issue at place f of its type's list: a light disc rimmed in the frame's hue, with
    # two marching figures (a social movement) or a ballot going into a box (a political one).
    def picture(p, f):
        p.disc(8, 8, 7.5, frame_hue(f))
        p.disc(8, 8, 5.8, PAPER)
        if social:
            for x in (5.6, 10.4):
                p.disc(x, 5, 1.4, INK)
                p.polygon([(x - 1.5, 12.5), (x - 1.1, 7), (x + 1.1, 7), (x + 1.5, 12.5)], INK)
                p.line((x + 1.1, 7.6), (x + 2.6, 4.4), 0.8, INK)
        else:
            p.rect(4.5, 8, 11.5, 12.5, INK)
            p.rect(6, 8, 10, 9, PAPER)
            p.rect(6.4, 3.5, 9.6, 8.6, LIGHT)
            p.line((6.4, 3.5), (9.6, 3.5), 0.6, INK)
            p.line((6.4, 3.5), (6.4, 8), 0.6, INK)
            p.line((9.6, 3.5), (9.6, 8), 0.6, INK)
    return picture


def pic_nation_status(p, f):
    # Laid over a 20 x 12 flag, clear inside: frame 0 a great power (a gold rim), 1 a secondary power
    # (a silver rim), 2 civilised (a thin dark rim), 3 not yet civilised (a thin brown rim, dashed).
    c = p.c
    w, h = c.width, c.height
    edge = lambda u, v: min(u, v, w - u, h - v)
    if f == 0:
        c.shape(lambda u, v: edge(u, v) < 2.0, GOLD)
        c.shape(lambda u, v: edge(u, v) < 0.7, (120, 90, 20, 255))
    elif f == 1:
        c.shape(lambda u, v: edge(u, v) < 2.0, (200, 205, 215, 255))
        c.shape(lambda u, v: edge(u, v) < 0.7, (90, 95, 105, 255))
    elif f == 2:
        c.shape(lambda u, v: edge(u, v) < 1.0, INK)
    else:
        c.shape(lambda u, v: edge(u, v) < 1.0 and int(u + v) % 4 < 2, WOOD)


def pic_prestige(p, f):
    # A leader's prestige: a gold star.
    points = []
    for i in range(10):
        a = -math.pi / 2 + math.pi * i / 5
        r = 7.5 if i % 2 == 0 else 3.2
        points.append((8 + r * math.cos(a), 8.5 + r * math.sin(a)))
    p.polygon(points, (120, 90, 20, 255))
    p.polygon([(8 + (x - 8) * 0.8, 8.5 + (y - 8.5) * 0.8) for x, y in points], GOLD)


def pic_unit_standard(p, f):
    # The unit's standard: a pennant of the program's colours on a pole.
    p.rect(3, 1, 4.4, 15.5, DARK)
    p.polygon([(4.4, 1.5), (14.5, 5), (4.4, 8.5)], (200, 170, 70, 255))
    p.polygon([(4.4, 3.5), (10.5, 5), (4.4, 6.5)], RED)


def wide_face(c):
    # A button's face drawn at its size: a dark outline, a light rim and a light face for dark marks.
    c.rect(0, 0, c.width, c.height, INK)
    c.rect(1, 1, c.width - 1, c.height - 1, RIM)
    c.rect(2, 2, c.width - 2, c.height - 2, PAPER)


def pic_leader_button(p, f):
    # Choose the leader (56 x 16): a leader's bust and two arrows swapping.
    c = p.c
    wide_face(c)
    c.disc(17, 5.5, 2.6, INK)
    c.polygon([(12.5, 14), (13.5, 9), (20.5, 9), (21.5, 14)], INK)
    c.rect(13.5, 9, 20.5, 10, GOLD)
    c.rect(27, 5, 40, 6.6, INK)
    c.polygon([(39, 2.6), (43.5, 5.8), (39, 9)], INK)
    c.rect(31, 10, 44, 11.6, INK)
    c.polygon([(32, 7.6), (27.5, 10.8), (32, 14)], INK)


def pic_balance_button(p, f):
    # Balance the two units (80 x 24): a pair of scales level.
    c = p.c
    wide_face(c)
    c.rect(39.2, 4, 40.8, 19, INK)
    c.rect(33, 18.5, 47, 20, INK)
    c.rect(26, 6, 54, 7.4, INK)
    for x in (28, 52):
        c.line((x, 7), (x - 4, 14), 0.9, INK)
        c.line((x, 7), (x + 4, 14), 0.9, INK)
        c.polygon([(x - 5, 14), (x + 5, 14), (x + 3, 16.5), (x - 3, 16.5)], (200, 170, 70, 255))


def pic_confirm_button(p, f):
    # Keep the new units and close (80 x 24): a green tick.
    c = p.c
    wide_face(c)
    c.line((33, 12.5), (38.5, 18), 3.0, (40, 140, 40, 255))
    c.line((38.5, 18), (48, 5.5), 3.0, (40, 140, 40, 255))



def pic_outliner_button(p, f):
    # The top bar's outliner switch (24 x 16): a list of rows on a light face, the rows in ink while
    # the outliner is shut (frame 0), in gold on a dark face while it is open (frame 1).
    c = p.c
    c.rect(0, 0, 24, 16, INK)
    c.rect(1, 1, 23, 15, DARK if f else PAPER)
    ink = GOLD if f else INK
    for y in (3.5, 7, 10.5):
        c.rect(5, y, 7, y + 2, ink)
        c.rect(8.5, y, 19, y + 2, ink)

# Texture name, frame width and height, frames, drawing (given a scaled canvas and the frame).
# Frames of 8 x 8 are the pictures of elements that take their size from their sprite.
WINDOW_PICTURES = [
    ("flag_frame", 24, 16, 1, pic_flag_frame),
    ("focus", 20, 20, 8, pic_focus),
    ("admin", 20, 20, 1, pic_admin),
    ("owner", 20, 20, 1, pic_owner),
    ("slave_state", 20, 20, 1, pic_slave_state),
    ("occupation_small", 8, 8, 1, pic_occupation),
    ("flashpoint_small", 8, 8, 1, pic_flashpoint),
    ("terrain_small", 8, 8, 1, pic_terrain),
    ("army_small", 8, 8, 1, lambda p, f: pic_unit_type(p, "infantry")),
    ("colony_button", 24, 24, 1, pic_colony_button),
    ("button_factory", 24, 20, 1, pic_button_factory),
    ("button_build", 24, 24, 1, pic_button_build),
    ("button_expand", 24, 24, 1, pic_button_expand),
    ("button_population", 24, 20, 1, pic_button_population),
    ("goods_small", 8, 8, 64, pic_goods),
    ("level_railroad_small", 8, 8, 8, level_picture(building_railroad)),
    ("level_fort_small", 8, 8, 8, level_picture(building_fort)),
    ("level_naval_base_small", 8, 8, 8, level_picture(building_naval_base)),
    ("level_bank_small", 8, 8, 8, level_picture(building_bank)),
    ("level_university_small", 8, 8, 8, level_picture(building_university)),
    ("level_mine_small", 8, 8, 8, level_picture(building_mine)),
    ("level_building_small", 8, 8, 8, level_picture(building_house)),
    ("under_construction_small", 8, 8, 1, pic_under_construction),
    ("employment_small", 8, 8, 11, pic_employment),
    ("crime_small", 8, 8, 8, pic_crime),
    ("colony_stage_small", 8, 8, 2, pic_colony_stage),
    ("colony_stage", 30, 30, 2, pic_colony_stage),
    ("rally_land", 20, 20, 2, lambda p, f: pic_rally(p, f, False)),
    ("rally_naval", 20, 20, 2, lambda p, f: pic_rally(p, f, True)),
    ("rally_point_land", 12, 12, 1, lambda p, f: pic_rally(p, 1, False)),
    ("rally_point_naval", 12, 12, 1, lambda p, f: pic_rally(p, 1, True)),
    ("wide_button", 16, 16, 1, pic_wide_button),
    # A unit builder's row, stretched whole (not by its corners) so that an understaffed row's tint
    # reaches it.
    ("unit_row_button", 270, 28, 1, pic_wide_button),
    ("unit_folder", 32, 32, 2, pic_unit_folder),
    ("modifier_small", 8, 8, 1, pic_modifier),
    ("pop_types", 20, 20, 32, pic_pop_type),
    ("religions", 20, 20, 32, pic_religion),
    ("growth", 12, 12, 3, pic_growth),
    ("expand", 16, 16, 2, pic_expand),
    ("national_foci", 32, 32, 16, pic_national_focus),
    ("bar_red_fill", 32, 6, 1, pic_bar(RED)),
    ("rebel_types", 16, 16, 8, pic_rebel_type),
    ("movement_social", 16, 16, 16, pic_movement(True)),
    ("movement_political", 16, 16, 16, pic_movement(False)),
    ("nation_status", 20, 12, 4, pic_nation_status),
    ("prestige", 10, 10, 1, pic_prestige),
    ("bar_prestige_fill", 6, 32, 1, pic_bar((170, 120, 220, 255))),
    ("bar_frame_upright", 6, 28, 1, pic_bar_frame),
    ("unit_standard", 16, 16, 1, pic_unit_standard),
    ("button_leader", 56, 16, 1, pic_leader_button),
    ("button_balance", 80, 24, 1, pic_balance_button),
    ("button_confirm", 80, 24, 1, pic_confirm_button),
    ("outliner_button", 24, 16, 2, pic_outliner_button),
    ("unit_types_small", 8, 8, 6, pic_unit_strip),
    ("unit_types", 16, 16, 6, pic_unit_strip),
    ("unit_infantry", 16, 16, 1, lambda p, f: pic_unit_type(p, "infantry")),
    ("unit_cavalry", 16, 16, 1, lambda p, f: pic_unit_type(p, "cavalry")),
    ("unit_artillery", 16, 16, 1, lambda p, f: pic_unit_type(p, "artillery")),
    ("unit_big_ship", 16, 16, 1, lambda p, f: pic_unit_type(p, "big_ship")),
    ("unit_light_ship", 16, 16, 1, lambda p, f: pic_unit_type(p, "light_ship")),
    ("unit_transport", 16, 16, 1, lambda p, f: pic_unit_type(p, "transport")),
    ("checkbox", 16, 16, 2, pic_checkbox),
    ("step_left", 16, 16, 1, lambda p, f: pic_step(p, f, False)),
    ("step_right", 16, 16, 1, lambda p, f: pic_step(p, f, True)),
    ("unit_plate", 60, 28, 2, pic_unit_plate),
    ("combat_plate", 80, 28, 1, pic_combat_plate),
    ("unit_relation", 12, 12, 4, pic_relation),
    ("attrition", 10, 10, 1, pic_attrition),
    ("status_moving", 10, 10, 1, pic_moving),
    ("status_dig_in", 10, 10, 1, pic_dig_in),
    ("status_combat", 10, 10, 1, pic_combat),
    ("bar_small_fill", 8, 8, 1, pic_bar(GREEN)),
    ("bar_small_empty", 8, 8, 1, pic_bar_empty),
    ("bar_fill", 32, 6, 1, pic_bar(GREEN)),
    ("bar_strength_fill", 32, 6, 1, pic_bar((200, 170, 70, 255))),
    ("bar_empty", 32, 6, 1, pic_bar_empty),
    ("bar_frame", 32, 8, 1, pic_bar_frame),
    ("button_merge", 24, 24, 1, pic_button_merge),
    ("button_reorganize", 24, 24, 1, pic_button_reorganize),
    ("button_disband", 24, 24, 1, pic_button_disband),
    ("button_split", 24, 24, 1, pic_button_split),
    ("scroll_up", 20, 20, 1, pic_scroll_arrow(True)),
    ("scroll_down", 20, 20, 1, pic_scroll_arrow(False)),
    ("scroll_knob", 20, 20, 1, pic_scroll_knob),
    ("scroll_track", 16, 16, 1, pic_scroll_track),
    ("button_load", 24, 24, 1, pic_button_boat(True)),
    ("button_unload", 24, 24, 1, pic_button_boat(False)),
    ("button_hunt_rebels", 24, 24, 1, pic_button_rebel_hunt(True)),
    ("button_stop_hunting", 24, 24, 1, pic_button_rebel_hunt(False)),
    ("button_select_land", 24, 24, 1, pic_button_select_land),
    ("button_transfer", 20, 20, 1, pic_button_transfer),
    ("experience_levels", 24, 24, 11, pic_experience),
    ("sort_button", 64, 18, 1, pic_sort_button),
    ("leader", 32, 40, 1, pic_leader),
    ("battle_won", 60, 40, 1, pic_battle(True)),
    ("battle_lost", 60, 40, 1, pic_battle(False)),
    ("counter", 10, 10, 1, pic_counter),
    ("selected", 16, 16, 1, pic_selected),
    ("discredited", 16, 16, 1, pic_discredited),
    ("banned_embassy", 16, 16, 1, pic_banned_embassy),
    ("wargoal", 22, 22, 1, pic_wargoal),
    ("war_exhaustion", 14, 14, 1, small_icon(icon_war_exhaustion, LIGHT)),
    ("supply", 14, 14, 1, small_icon(icon_supply, (200, 170, 110, 255))),
    ("org_regain", 14, 14, 1, small_icon(icon_org_regain, GREEN)),
    ("reconnaissance", 16, 16, 1, small_icon(icon_reconnaissance, LIGHT)),
    ("engineering", 16, 16, 1, small_icon(icon_engineering, (200, 170, 110, 255))),
    ("army_organisation", 14, 14, 1, small_icon(icon_organisation, LIGHT)),
    ("navy_organisation", 14, 14, 1, small_icon(icon_organisation, BLUE)),
    ("experience", 14, 14, 1, small_icon(icon_experience, GOLD)),
    ("recruit_time", 14, 14, 1, small_icon(icon_recruit_time, LIGHT)),
    ("combat_width", 14, 14, 1, small_icon(icon_combat_width, LIGHT)),
    ("dig_in_cap", 14, 14, 1, small_icon(icon_dig_in_cap, (200, 170, 110, 255))),
    ("tactics", 14, 14, 1, small_icon(icon_tactics, LIGHT)),
    ("outliner_rebel_occupations", 14, 14, 2, outliner_toggle(mark_rebel_flag, RED)),
    ("outliner_sieges", 14, 14, 2, outliner_toggle(mark_siege, LIGHT)),
    ("outliner_hostile_sieges", 14, 14, 2, outliner_toggle(mark_siege, RED)),
    ("outliner_combat", 14, 14, 2, outliner_toggle(mark_military, RED)),
    ("outliner_naval_combat", 14, 14, 2, outliner_toggle(mark_naval_combat, RED)),
    ("outliner_armies", 14, 14, 2, outliner_toggle(mark_army, LIGHT)),
    ("outliner_navies", 14, 14, 2, outliner_toggle(mark_navy, BLUE)),
    ("outliner_factories", 14, 14, 2, outliner_toggle(mark_industry, LIGHT)),
    ("outliner_buildings", 14, 14, 2, outliner_toggle(mark_building, LIGHT)),
    ("outliner_army_construction", 14, 14, 2, outliner_toggle(with_plus(mark_army), LIGHT)),
    ("outliner_navy_construction", 14, 14, 2, outliner_toggle(with_plus(mark_navy), BLUE)),
    ("outliner_influence", 14, 14, 2, outliner_toggle(mark_influence_hands, GREEN)),
    ("outliner_focus", 14, 14, 2, outliner_toggle(mark_focus, RED)),
    ("outliner_rally_points", 14, 14, 2, outliner_toggle(mark_rally, GOLD)),
    ("outliner_stockpile", 14, 14, 2, outliner_toggle(mark_stockpile, (200, 170, 110, 255))),
]


def write_picture_strips(folder, prefix, pictures, view):
    """Each picture (name, frame width and height, frames, drawing) as <prefix><name>.dds, its frames
    side by side, each drawn on view(canvas of the frame)."""
    for name, width, height, frames, draw in pictures:
        drawn = []
        for f in range(frames):
            c = canvas(width, height)
            draw(view(c), f)
            drawn.append(c.rows())
        pixels = frames_side_by_side(drawn)
        with open(os.path.join(folder, prefix + name + ".dds"), "wb") as out:
            out.write(argb_dds(width * frames, height, pixels))


def write_window_pictures(folder):
    """The pictures of WINDOW_PICTURES, bramo_<name>.dds."""
    write_picture_strips(folder, "bramo_", WINDOW_PICTURES, scaled)


# A production window factory entry's pictures, drawn at their size in pixels. The entry is 100 x 60:
# a header band (the output, the level, the income and its mark), the goods row (four inputs, the
# employment gauge), the progress bars under it and a row of 16 x 16 buttons.
ENTRY_W, ENTRY_H = 100, 60
BAR_W, BAR_H = 94, 5
OK_GREEN = (40, 140, 40, 255)
STOP_RED = (190, 40, 30, 255)


def entry_background(c, f):
    # Light text reads on the dark face; the header band is a shade lighter.
    c.rect(0, 0, ENTRY_W, ENTRY_H, RIM)
    c.rect(1, 1, ENTRY_W - 1, ENTRY_H - 1, DARK)
    c.rect(1, 1, ENTRY_W - 1, 19, (58, 50, 40, 255))
    c.rect(1, 19, ENTRY_W - 1, 20, (100, 88, 66, 255))


def entry_in_progress(c, f):
    # Over the background of a factory being built: a gold rim and builders' stripes across the
    # header band right of the output (the level and the income are not shown then).
    c.shape(lambda u, v: min(u, v, ENTRY_W - u, ENTRY_H - v) < 1.0, GOLD)
    c.rect(21, 3, 97, 17, DARK)
    c.shape(lambda u, v: (u + v) % 6.0 < 3.0, (230, 190, 40, 255), (21, 3, 97, 17))


def entry_closed(c, f):
    # A closed factory's veil: the entry dimmed, two dark bars across it.
    c.rect(1, 1, ENTRY_W - 1, ENTRY_H - 1, (0, 0, 0, 120))
    c.line((20, 50), (80, 10), 3.0, (0, 0, 0, 170))


def entry_button(mark, lit_frames=()):
    """A 16 x 16 button: its mark on a light face inside a dark rim, the face green in `lit_frames`."""
    def draw(c, f):
        c.rect(0, 0, 16, 16, (70, 56, 38, 255))
        c.rect(1, 1, 15, 15, (170, 215, 150, 255) if f in lit_frames else PAPER)
        mark(c, f)
    return draw


def mark_priority(c, f):
    # Frame f is priority f (none, low, middle, high): f of three rising bars filled.
    for i, (x, h) in enumerate(((3, 4), (6.75, 7), (10.5, 10))):
        if i < f:
            c.rect(x, 13 - h, x + 2.5, 13, INK)
        else:
            c.rect(x, 13 - h, x + 2.5, 13, (120, 110, 95, 255))
            c.rect(x + 0.7, 13.7 - h, x + 1.8, 12.3, PAPER)


def mark_upgrade(c, f):
    c.polygon([(8, 2), (13.5, 8), (2.5, 8)], OK_GREEN)
    c.rect(6, 8, 10, 14, OK_GREEN)


def mark_subsidised(c, f):
    # Frame 0: not subsidised (a coin); 1: subsidised (the face green, a check on the coin).
    c.disc(8, 8, 5.5, INK)
    c.disc(8, 8, 4.5, GOLD)
    if f:
        c.line((5.5, 8.2), (7.4, 10.2), 1.6, OK_GREEN)
        c.line((7.4, 10.2), (10.8, 5.6), 1.6, OK_GREEN)


def mark_delete(c, f):
    c.rect(4.5, 5.5, 11.5, 13.5, STOP_RED)
    c.rect(3.5, 3.5, 12.5, 5, STOP_RED)
    c.rect(6.5, 2.3, 9.5, 3.5, STOP_RED)
    for x in (6.5, 8, 9.5):
        c.rect(x - 0.35, 7, x + 0.35, 12, PAPER)


def mark_open_close(c, f):
    # Frame 0 reopens a closed factory (a green start), frame 1 closes a running one (a red stop).
    if f == 0:
        c.polygon([(5, 3), (12.5, 8), (5, 13)], OK_GREEN)
    else:
        c.rect(4, 4, 12, 12, STOP_RED)


def mark_cancel(c, f):
    c.ring(8, 8, 5.5, 1.6, STOP_RED)
    c.line((4.3, 11.7), (11.7, 4.3), 1.6, STOP_RED)


def mark_invest(c, f):
    c.disc(7, 8, 5, INK)
    c.disc(7, 8, 4, GOLD)
    c.rect(11, 7.2, 15, 8.8, OK_GREEN)
    c.rect(12.2, 6, 13.8, 10, OK_GREEN)


def pic_input_lack(c, f):
    # Drawn over an input's corner while the nation's supply of it is short: a red badge with a mark.
    c.disc(4, 4, 4, INK)
    c.disc(4, 4, 3.2, RED)
    c.rect(3.4, 1.6, 4.6, 4.6, LIGHT)
    c.rect(3.4, 5.4, 4.6, 6.5, LIGHT)


def pic_employment_gauge(c, f):
    # Eleven frames, the primary workers' filled share in tenths: a worker beside a bar filled to it.
    c.disc(3.5, 3.5, 2.3, LIGHT)
    c.polygon([(0.5, 13), (1.2, 7), (5.8, 7), (6.5, 13)], LIGHT)
    c.rect(9, 2, 26, 12, RIM)
    c.rect(10, 3, 25, 11, DARK)
    c.rect(10, 3, 10 + 15 * f / 10.0, 11, GREEN)


def pic_income(c, f):
    # Frame 0: a profit (a green point up); 1: a loss (a red point down); 2: neither (a grey bar).
    if f == 0:
        c.polygon([(6, 1.5), (11, 10.5), (1, 10.5)], GREEN)
    elif f == 1:
        c.polygon([(1, 1.5), (11, 1.5), (6, 10.5)], RED)
    else:
        c.rect(2, 4.5, 10, 7.5, QUIET)


def pic_progress(fill):
    def draw(c, f):
        c.rect(0, 0, BAR_W, BAR_H, RIM)
        c.rect(1, 1, BAR_W - 1, BAR_H - 1, fill)
    return draw


def pic_progress_ticks(c, f):
    # Over the upgrade's bar: its quarters marked, clear elsewhere.
    for q in (1, 2, 3):
        x = 1 + (BAR_W - 2) * q / 4.0
        c.rect(x - 0.5, 1, x + 0.5, BAR_H - 1, (235, 225, 200, 200))


def pic_goods_filter(c, f):
    # The header's filter of one good: frame 0 filtered out (a dim, sunken face), frame 1 shown (a
    # light face in a green rim).
    if f == 0:
        c.rect(0, 0, 30, 28, (70, 56, 38, 255))
        c.rect(1, 1, 29, 27, (120, 110, 92, 255))
    else:
        c.rect(0, 0, 30, 28, OK_GREEN)
        c.rect(2, 2, 28, 26, PAPER)


def pic_not_produced(c, f):
    # The goods page's mark of a good nobody makes: a grey factory, struck through.
    mark_industry(c, (120, 110, 95, 255))
    c.line((1, 14), (14, 1), 1.6, STOP_RED)


# Texture name (bramo_prod_<name>.dds), frame width and height, frames, drawing (given the canvas
# of a frame and the frame).
FACTORY_ENTRY_PICTURES = [
    ("factory_bg", ENTRY_W, ENTRY_H, 1, entry_background),
    ("factory_in_progress", ENTRY_W, ENTRY_H, 1, entry_in_progress),
    ("factory_closed", ENTRY_W, ENTRY_H, 1, entry_closed),
    ("priority", 16, 16, 4, entry_button(mark_priority)),
    ("upgrade", 16, 16, 1, entry_button(mark_upgrade)),
    ("subsidise", 16, 16, 2, entry_button(mark_subsidised, lit_frames=(1,))),
    ("delete_factory", 16, 16, 1, entry_button(mark_delete)),
    ("open_close", 16, 16, 2, entry_button(mark_open_close)),
    ("cancel_progress", 16, 16, 1, entry_button(mark_cancel)),
    ("invest_project", 16, 16, 1, entry_button(mark_invest)),
    ("input_lack", 8, 8, 1, pic_input_lack),
    ("employment", 26, 14, 11, pic_employment_gauge),
    ("income", 12, 12, 3, pic_income),
    ("build_progress", BAR_W, BAR_H, 1, pic_progress(GOLD)),
    ("upgrade_progress", BAR_W, BAR_H, 1, pic_progress(BLUE)),
    ("progress_empty", BAR_W, BAR_H, 1, pic_progress(DARK)),
    ("progress_ticks", BAR_W, BAR_H, 1, pic_progress_ticks),
    ("not_produced", 16, 16, 1, pic_not_produced),
    ("goods_filter", 30, 28, 2, pic_goods_filter),
]


def write_factory_entry_pictures(folder):
    """The pictures of FACTORY_ENTRY_PICTURES, bramo_prod_<name>.dds, drawn in pixels."""
    write_picture_strips(folder, "bramo_prod_", FACTORY_ENTRY_PICTURES, lambda c: c)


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
