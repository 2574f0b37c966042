#!/usr/bin/env python3
"""Draws Varnook's icon: a parcel with an arrow going into it on a blue tile.

Writes the scalable icon (varnook.svg), the PNG sizes a desktop uses
(varnook-<n>.png) and the program's own 16 x 16 and 32 x 32 icons as 8-bit
pixels of the platform's system palette (varnook-<n>.cmap8). Run it again
after changing a shape; the outputs are kept in the tree.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
SUPERSAMPLE = 4

# Shapes in a 256 x 256 design space, drawn in order.
TOP = (36, 0x2f, 0x6a, 0x9c)
BOTTOM = (220, 0x15, 0x35, 0x58)
TILE = (16, 16, 240, 240, 44)
LEFT = [(56, 118), (128, 150), (128, 222), (56, 190)]
RIGHT = [(128, 150), (200, 118), (200, 190), (128, 222)]
LID = [(56, 118), (128, 86), (200, 118), (128, 150)]
TAPE = [(112, 143), (144, 143), (144, 213), (128, 222), (112, 213)]
ARROW = [(112, 26), (144, 26), (144, 82), (170, 82), (128, 128), (86, 82), (112, 82)]
SHAPES = [
    (LEFT, (0xe0, 0x98, 0x34)),
    (RIGHT, (0xb8, 0x72, 0x1c)),
    (LID, (0xf6, 0xc8, 0x70)),
    (TAPE, (0xf2, 0xe4, 0xc4)),
    (ARROW, (0xff, 0xff, 0xff)),
]
OUTLINE = (0x0d, 0x22, 0x38)


def inside_rounded(x, y, rect):
    left, top, right, bottom, radius = rect
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def spans(polygon, y):
    """The x intervals of a row inside a polygon (even-odd rule)."""
    xs = []
    n = len(polygon)
    for i in range(n):
        x0, y0 = polygon[i]
        x1, y1 = polygon[(i + 1) % n]
        if (y0 <= y < y1) or (y1 <= y < y0):
            xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    xs.sort()
    return list(zip(xs[0::2], xs[1::2]))


def render(size):
    """RGBA rows of the icon at size x size pixels."""
    n = size * SUPERSAMPLE
    scale = 256.0 / n
    acc = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    for sy in range(n):
        y = (sy + 0.5) * scale
        t = min(max((y - TOP[0]) / (BOTTOM[0] - TOP[0]), 0.0), 1.0)
        tile = tuple(TOP[i + 1] + (BOTTOM[i + 1] - TOP[i + 1]) * t for i in range(3))
        row = [None] * n
        for sx in range(n):
            x = (sx + 0.5) * scale
            if inside_rounded(x, y, TILE):
                row[sx] = tile
        # A dark rim keeps the tile apart from light panels.
        inner = (TILE[0] + 5, TILE[1] + 5, TILE[2] - 5, TILE[3] - 5, TILE[4] - 5)
        for sx in range(n):
            x = (sx + 0.5) * scale
            if row[sx] is not None and not inside_rounded(x, y, inner):
                row[sx] = OUTLINE
        for polygon, colour in SHAPES:
            for a, b in spans(polygon, y):
                first = max(int(a / scale + 0.5), 0)
                last = min(int(b / scale + 0.5), n)
                for sx in range(first, last):
                    row[sx] = colour
        py = sy // SUPERSAMPLE
        for sx in range(n):
            c = row[sx]
            if c is None:
                continue
            cell = acc[py * size + sx // SUPERSAMPLE]
            cell[0] += c[0]
            cell[1] += c[1]
            cell[2] += c[2]
            cell[3] += 1
    samples = SUPERSAMPLE * SUPERSAMPLE
    pixels = []
    for cell in acc:
        if cell[3] == 0:
            pixels.append((0, 0, 0, 0))
        else:
            k = cell[3]
            pixels.append((round(cell[0] / k), round(cell[1] / k), round(cell[2] / k),
                           round(255 * k / samples)))
    return pixels


def write_png(path, size, pixels):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw.extend(pixels[y * size + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def system_palette():
    colours = [(i * 8, i * 8, i * 8) for i in range(32)]
    colours[31] = (255, 255, 255)
    levels = [0, 51, 102, 153, 204, 255]
    for r in levels:
        for g in levels:
            for b in levels:
                colours.append((r, g, b))
    colours += [(0, 0, 229), (255, 203, 0), (255, 255, 208), (0, 0, 128), (128, 0, 0),
                (0, 128, 0), (128, 128, 0)]
    return colours


def write_cmap8(path, size, pixels):
    palette = system_palette()
    data = bytearray()
    for r, g, b, a in pixels:
        if a < 128:
            data.append(255)
            continue
        best = min(range(len(palette)),
                   key=lambda i: (palette[i][0] - r) ** 2 + (palette[i][1] - g) ** 2
                   + (palette[i][2] - b) ** 2)
        data.append(best)
    with open(path, "wb") as out:
        out.write(bytes(data))


def write_svg(path):
    def points(polygon):
        return " ".join("%d,%d" % p for p in polygon)

    def hexc(c):
        return "#%02x%02x%02x" % c

    left, top, right, bottom, radius = TILE
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        '  <title>Varnook</title>',
        '  <defs>',
        '    <linearGradient id="tile" x1="0" y1="%d" x2="0" y2="%d" gradientUnits="userSpaceOnUse">'
        % (TOP[0], BOTTOM[0]),
        '      <stop offset="0" stop-color="%s"/>' % hexc(TOP[1:]),
        '      <stop offset="1" stop-color="%s"/>' % hexc(BOTTOM[1:]),
        '    </linearGradient>',
        '  </defs>',
        '  <rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="%s"/>'
        % (left, top, right - left, bottom - top, radius, hexc(OUTLINE)),
        '  <rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#tile)"/>'
        % (left + 5, top + 5, right - left - 10, bottom - top - 10, radius - 5),
    ]
    for polygon, colour in SHAPES:
        lines.append('  <polygon points="%s" fill="%s"/>' % (points(polygon), hexc(colour)))
    lines.append('</svg>')
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    write_svg(os.path.join(HERE, "varnook.svg"))
    for size in SIZES:
        pixels = render(size)
        write_png(os.path.join(HERE, "varnook-%d.png" % size), size, pixels)
        if size in (16, 32):
            write_cmap8(os.path.join(HERE, "varnook-%d.cmap8" % size), size, pixels)


if __name__ == "__main__":
    main()
