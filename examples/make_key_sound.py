#!/usr/bin/env python3
"""Writes key.wav, the sound the sprites demo plays when a key starts a
round: a short blip, 90 ms of an 880 Hz tone falling away, as 8-bit mono
samples at 8000 Hz, so the file stays under a kilobyte. Run it from
anywhere: python3 examples/make_key_sound.py"""
import math
import os
import struct

RATE = 8000
LENGTH = RATE * 90 // 1000


def samples():
    for n in range(LENGTH):
        level = 0.6 * (1 - n / LENGTH) ** 2
        yield round(128 + 127 * level * math.sin(2 * math.pi * 880 * n / RATE))


def main():
    data = bytes(samples())
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "key.wav"), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    main()
