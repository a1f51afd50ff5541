#!/usr/bin/env python3
"""Writes depths.dxg, a picture collection whose items hold one picture in
each of the bitmap forms a colour table serves: run-length encoded 8-bit
(RLE8) and 4-bit (RLE4), plain 8-bit and 4-bit, and 1-bit. None is
transparent, each is one pattern.

Items 0-3 ("rle8", "rle4", "pal8", "pal4") are the same 8 x 4 picture of
colour indexes (INDEXES, top row first) through PALETTE. The run-length
streams use every escape: runs, literal runs (odd and even lengths, so the
padding counts), a jump over two pixels and an end of picture before the
top row's end; what they skip keeps colour 0 (10, 20, 30), which is what
the indexes there say.
Item 4 ("mono") is an 8 x 2 checkerboard, index (x + y) % 2, of colour 0
and white."""
import struct
import sys

from make_sprites import binary, item, prop, short, write_collection

PALETTE = [(10, 20, 30), (255, 0, 0), (0, 255, 0), (0, 0, 255), (200, 100, 50)]
INDEXES = [
    [1, 1, 1, 2, 3, 1, 0, 0],
    [0, 0, 2, 2, 2, 2, 3, 3],
    [3, 2, 1, 3, 2, 1, 3, 2],
    [4, 4, 4, 4, 4, 4, 4, 4],
]


def table(colours, count):
    entries = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    return entries + b"\0" * 4 * (count - len(colours))


def dib(width, height, bits, compression, colours, data):
    count = 1 << bits
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(data),
                         2835, 2835, count, 0)
    return header + table(colours, count) + data


def packed_rows(rows, bits):
    """Rows bottom-up, `bits` per index, each padded to 4 bytes."""
    out = b""
    for row in reversed(rows):
        value, used, data = 0, 0, b""
        for index in row:
            value, used = value << bits | index, used + bits
            if used == 8:
                data, value, used = data + bytes((value,)), 0, 0
        if used:
            data += bytes((value << (8 - used),))
        out += data + b"\0" * ((4 - len(data) % 4) % 4)
    return out


def nibbles(indexes):
    padded = list(indexes) + [0] * (len(indexes) % 2)
    return bytes(padded[i] << 4 | padded[i + 1] for i in range(0, len(padded), 2))


def literal(indexes, four):
    data = nibbles(indexes) if four else bytes(indexes)
    return bytes((0, len(indexes))) + data + b"\0" * (len(data) % 2)


def run(count, index, four):
    return bytes((count, index << 4 | index if four else index))


def run_length(four):
    """The picture's rows bottom-up, in the escapes described above."""
    return (run(8, 4, four) + b"\0\0"                                   # row 3: one run
            + literal(INDEXES[2], four) + b"\0\0"                       # row 2: an even literal
            + b"\0\x02\x02\x00" + run(4, 2, four) + run(2, 3, four) + b"\0\0"  # row 1: a jump
            + run(3, 1, four) + literal([2, 3, 1], four) + b"\0\x01")  # row 0: an odd literal, the end


def picture(name, width, height, bits, compression, colours, data):
    return item([prop("Name", b"\x06" + short(name)),
                 prop("Picture.Data", binary(short("TDIB") + dib(width, height, bits, compression,
                                                                   colours, data))),
                 prop("Transparent", b"\x08")])


def main(path):
    mono = [[(x + y) % 2 for x in range(8)] for y in range(2)]
    items = [
        picture("rle8", 8, 4, 8, 1, PALETTE, run_length(False)),
        picture("rle4", 8, 4, 4, 2, PALETTE, run_length(True)),
        picture("pal8", 8, 4, 8, 0, PALETTE, packed_rows(INDEXES, 8)),
        picture("pal4", 8, 4, 4, 0, PALETTE, packed_rows(INDEXES, 4)),
        picture("mono", 8, 2, 1, 0, [PALETTE[0], (255, 255, 255)], packed_rows(mono, 1)),
    ]
    write_collection(path, prop("List", b"\x0e" + b"".join(items) + b"\0"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "depths.dxg")
