#!/usr/bin/env python3
"""Writes the sound and music files of the mini world: four short WAV sounds beside this file and
three silent MP3 tracks in ../music (one of them in a subfolder).

Run it from anywhere; the output depends only on this file, so running it again gives the same
bytes. The tracks are plain MPEG-1 Layer III frames with zeroed side information and main data,
which decode to silence, so no encoder is needed.
"""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
MUSIC = os.path.join(os.path.dirname(HERE), "music")

RATE = 22050

# Name, seconds, tone in Hz. Misc_Attention lasts a whole second, so it is still playing when a
# test asks right after starting it.
SOUNDS = [
    ("GI_InfantryMove.wav", 0.08, 440.0),
    ("GI_ErrorBlip.wav", 0.08, 220.0),
    ("UI_SailMove.wav", 0.08, 660.0),
    ("Misc_Attention.wav", 1.0, 330.0),
]

# Name below the music folder, frame count (1152 samples of 44100 Hz each, about 26 ms).
TRACKS = [
    ("Thecoronation_Titletheme.mp3", 12),
    ("second.mp3", 12),
    (os.path.join("extra", "third.mp3"), 12),
]


def write_wav(path, seconds, hz):
    """8-bit unsigned mono PCM, a sine with a short fade at both ends."""
    count = int(RATE * seconds)
    fade = max(1, RATE // 200)
    samples = bytearray()
    for i in range(count):
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        value = 0.4 * envelope * math.sin(2.0 * math.pi * hz * i / RATE)
        samples.append(128 + int(round(127 * value)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(samples))


def silent_mp3_frame():
    """One MPEG-1 Layer III frame: 32 kbit/s, 44100 Hz, mono, no CRC, no padding."""
    # Sync (11 bits), version 1 (11), layer III (01), no CRC (1) | bitrate 0001, 44100 Hz 00,
    # padding 0, private 0 | mono 11, mode extension 00, copyright 0, original 0, emphasis 00.
    header = bytes([0xFF, 0xFB, 0x10, 0xC0])
    size = 144 * 32000 // 44100  # 104 bytes with the header
    # Side information (17 bytes for mono) and main data all zero: no spectral values.
    return header + bytes(size - len(header))


def write_mp3(path, frames):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(silent_mp3_frame() * frames)


def main():
    for name, seconds, hz in SOUNDS:
        write_wav(os.path.join(HERE, name), seconds, hz)
    for name, frames in TRACKS:
        write_mp3(os.path.join(MUSIC, name), frames)


if __name__ == "__main__":
    main()
