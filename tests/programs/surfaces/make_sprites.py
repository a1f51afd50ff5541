#!/usr/bin/env python3
"""Writes sprites.dxg, the picture collection the surface image-list tests
read: a resource header and a component stream holding two pictures and a
colour table.

Item 0, "ball": a 64 x 32 24-bit packed bitmap cut into 16 x 16 patterns
(8 of them, row by row); pattern n is filled with colour (n*30, 255-n*30,
n*10) as R, G, B, and its top-left pixel is fuchsia, the item's
transparent colour (given by name).
Item 1, "bar": 20 x 10, patterns 8 x 10 with 4 pixels skipped between
them (2 patterns); its left pattern is blue, its right one green, the gap
red, and red is the transparent colour (given as a number); not
transparent, so red draws.
The colour table: entry n is n * 0x010101, entry 255 0x123456."""
import struct
import sys


def short(s):
    b = s.encode("latin-1")
    return bytes([len(b)]) + b


def prop(name, value):
    return short(name) + value


def ident(s):
    return b"\x07" + short(s)


def integer(n):
    return b"\x04" + struct.pack("<i", n)


def boolean(v):
    return b"\x09" if v else b"\x08"


def binary(data):
    return b"\x0a" + struct.pack("<I", len(data)) + data


def dib(width, height, pixel):
    """A packed 24-bit bitmap: header, then rows bottom-up, each padded to 4 bytes."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    rows = []
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows.append(row + b"\0" * ((4 - len(row) % 4) % 4))
    return header + b"".join(rows)


def ball(x, y):
    if x % 16 == 0 and y % 16 == 0:
        return (255, 0, 255)
    n = (y // 16) * 4 + x // 16
    return (n * 30, 255 - n * 30, n * 10)


def bar(x, y):
    if x < 8:
        return (0, 0, 255)
    if x < 12:
        return (255, 0, 0)
    return (0, 255, 0)


def item(props):
    return b"\x01" + b"".join(props) + b"\0"


def write_collection(path, props):
    """The collection file: its header, then the stream of one image-list
    component holding the properties given."""
    stream = b"TPF0" + short("TDXImageList") + short("DXImageList1") + props + b"\0" + b"\0"
    header = b"\xff\x0a\x00" + b"DXIMAGELIST1\0" + struct.pack("<HI", 0x1030, len(stream))
    with open(path, "wb") as f:
        f.write(header + stream)


def main(path):
    items = [
        item([prop("Name", b"\x06" + short("ball")),
              prop("PatternHeight", integer(16)), prop("PatternWidth", integer(16)),
              prop("Picture.Data", binary(short("TDIB") + dib(64, 32, ball))),
              prop("SystemMemory", boolean(False)),
              prop("Transparent", boolean(True)),
              prop("TransparentColor", ident("clFuchsia"))]),
        item([prop("Name", b"\x06" + short("bar")),
              prop("PatternHeight", b"\x02\x0a"), prop("PatternWidth", b"\x02\x08"),
              prop("Picture.Data", binary(short("TDIB") + dib(20, 10, bar))),
              prop("SkipWidth", b"\x02\x04"),
              prop("Transparent", boolean(False)),
              prop("TransparentColor", integer(0x0000FF))]),
    ]
    table = b"".join(struct.pack("<I", (n * 0x010101) if n < 255 else 0x563412) for n in range(256))
    write_collection(path, prop("DXDraw", ident("DXDraw1"))
                     + prop("List.ColorTable", binary(table))
                     + prop("List", b"\x0e" + b"".join(items) + b"\0"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "sprites.dxg")
