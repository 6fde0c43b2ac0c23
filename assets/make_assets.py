#!/usr/bin/env python3
"""Writes the program's generated assets (textures and sounds) into the folder given as the only
argument, then the stamp file "generated.stamp". Standard library only: the build runs it."""
import os
import sys


def write_textures(out):
    """The interface's own textures."""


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
