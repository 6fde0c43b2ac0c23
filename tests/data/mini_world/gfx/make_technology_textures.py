#!/usr/bin/env python3
"""Writes the technology window's textures below assets/world_interface/gfx/interface/technology/: backgrounds, the entry
button's four frames, the folder icons' five, the category icons' nine, the bulb's three and the
progress bar's two halves. Uses the writers of make_textures.py; run it from any folder and commit
what it writes."""
import make_textures as t


def strip(frames, width, height, colours):
    """Frames side by side, each one colour."""
    return t.argb_dds(width * frames, height, lambda x, y: colours[x // width] + (255,))


def main():
    base = "interface/technology/"
    t.write(base + "tech_bg.dds", t.argb_dds(8, 8, lambda x, y: (170, 160, 135, 255)))
    t.write(base + "tech_panel.dds", t.argb_dds(8, 8, lambda x, y: (205, 195, 165, 255)))
    # Entry button: current research, researched, can start, cannot start; light enough for the
    # entries' black names.
    t.write(base + "tech_button.dds", strip(4, 8, 8, [(110, 140, 235), (50, 160, 60), (200, 170, 60), (150, 150, 150)]))
    t.write(base + "folder_icons.dds", strip(5, 8, 8, [(170, 40, 40), (40, 80, 170), (200, 170, 40), (150, 60, 160), (90, 90, 90)]))
    t.write(base + "category_icons.dds", strip(9, 8, 8, [(170, 40, 40), (40, 80, 170), (200, 170, 40), (150, 60, 160),
                                                         (90, 90, 90), (200, 90, 40), (40, 160, 160), (220, 220, 220), (120, 60, 30)]))
    # Bulb: out of reach, discovered, technology known.
    t.write(base + "bulb.dds", strip(3, 8, 8, [(60, 60, 60), (250, 230, 90), (160, 140, 60)]))
    # Folder tab, other and shown: both under the folders' black names and counts.
    t.write(base + "tab.dds", strip(2, 8, 8, [(130, 130, 150), (180, 180, 220)]))
    t.write(base + "progress_full.dds", t.argb_dds(8, 8, lambda x, y: (60, 190, 80, 255)))
    t.write(base + "progress_empty.dds", t.argb_dds(8, 8, lambda x, y: (30, 30, 30, 255)))
    # Dark enough that a white label still reads when the button is disabled and both are greyed.
    t.write(base + "small_button.dds", t.argb_dds(8, 8, lambda x, y: (95, 75, 50, 255)))


if __name__ == "__main__":
    main()
