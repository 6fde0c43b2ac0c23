#!/usr/bin/env python3
"""Writes the program's generated assets (textures and sounds) into the folder given as the only
argument, then the stamp file "generated.stamp". Standard library only: the build runs it."""
import math
import os
import struct
import sys
import wave


def write_textures(out):
    """The interface's own textures."""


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
