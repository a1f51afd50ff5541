#!/usr/bin/env python3
"""Writes cube.bmp, the texture of the cube demo: a 64 x 64 24-bit picture
of four coloured quarters with a light frame and a dark diagonal, so the
way it lies on each face of the cube shows. Run it from anywhere:
python3 examples/make_cube_texture.py"""
import os
import struct

SIZE = 64
QUARTERS = [(0xE0, 0x50, 0x30), (0x30, 0x90, 0xE0),   # top left, top right
            (0x40, 0xC0, 0x50), (0xF0, 0xC8, 0x30)]   # bottom left, bottom right


def colour(x, y):
    """The colour at (x, y), y counted from the top row."""
    if x < 4 or y < 4 or x >= SIZE - 4 or y >= SIZE - 4:
        return (0xF4, 0xF0, 0xE8)
    if abs(x - y) < 3:
        return (0x20, 0x20, 0x28)
    return QUARTERS[(y >= SIZE // 2) * 2 + (x >= SIZE // 2)]


def main():
    rows = []
    for y in reversed(range(SIZE)):  # BMP rows run bottom up
        row = b"".join(bytes((b, g, r)) for r, g, b in (colour(x, y) for x in range(SIZE)))
        rows.append(row)  # 64 * 3 bytes is already a multiple of 4
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cube.bmp")
    with open(out, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main()
