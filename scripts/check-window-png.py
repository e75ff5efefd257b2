#!/usr/bin/env python3
"""Checks a window picture: check-window-png.py FILE MIN_WIDTH MIN_HEIGHT.

The file must be a PNG at least that large whose pixels hold drawn text: many shades of grey
between the light background and dark glyphs (antialiased kanji give hundreds), not one flat
colour. Exits 1, saying why, otherwise.
"""
import struct
import sys
import zlib


def rows(data, width, height, channels):
    stride = width * channels
    out, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = data[at], bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        out.append(line)
        previous = line
    return out


def main():
    path, min_width, min_height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with open(path, "rb") as f:
        png = f.read()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour = header[:4]
    if width < min_width or height < min_height:
        sys.exit(f"{path}: {width}x{height}, smaller than {min_width}x{min_height}")
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None:
        sys.exit(f"{path}: not 8-bit RGB")
    shades, dark = set(), 0
    for line in rows(zlib.decompress(idat), width, height, channels):
        for x in range(0, len(line), channels):
            pixel = bytes(line[x:x + 3])
            shades.add(pixel)
            if max(pixel) < 80:
                dark += 1
    if len(shades) < 64 or dark < 1000:
        sys.exit(f"{path}: {len(shades)} colours, {dark} dark pixels: no drawn text")


if __name__ == "__main__":
    main()
