#!/usr/bin/env python3
"""Writes the trade window's textures below assets/world_interface/gfx/interface/trade/: the backgrounds, the goods
entry's light button (so that its tint shows), the goods icons' strip and the three-frame
indicators. Uses the writers of make_textures.py; run it from any folder and commit what it
writes."""
import make_textures as t


def strip(frames, width, height, colours):
    """Frames side by side, each one colour."""
    return t.argb_dds(width * frames, height, lambda x, y: colours[x // width] + (255,))


def main():
    base = "interface/trade/"
    t.write(base + "trade_bg.dds", t.argb_dds(8, 8, lambda x, y: (150, 140, 115, 255)))
    t.write(base + "trade_panel.dds", t.argb_dds(8, 8, lambda x, y: (200, 190, 160, 255)))
    t.write(base + "trade_button.dds", t.argb_dds(8, 8, lambda x, y: (110, 95, 70, 255)))
    t.write(base + "goods_button.dds", t.argb_dds(8, 8, lambda x, y: (240, 240, 240, 255)))
    t.write(base + "goods_icons.dds", strip(10, 8, 8, [(120, 110, 90), (220, 200, 90), (110, 90, 80), (230, 230, 210),
                                                      (200, 200, 220), (100, 70, 40), (150, 160, 170), (200, 120, 160),
                                                      (240, 170, 40), (90, 90, 90)]))
    # Trend: rising, unchanged, falling; stockpile use: none, filling, drawing.
    t.write(base + "trend.dds", strip(3, 8, 8, [(60, 170, 60), (150, 150, 150), (190, 50, 50)]))
    t.write(base + "selling.dds", strip(3, 8, 8, [(120, 120, 120), (60, 90, 200), (200, 170, 40)]))


if __name__ == "__main__":
    main()
