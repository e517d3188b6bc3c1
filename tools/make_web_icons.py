#!/usr/bin/env python3
"""Draws the web page's home-screen icons: a white delta-wing jet climbing across a night-blue sky.

Writes app/web/page/icons/icon-192.png and icon-512.png. The art keeps inside the middle 80 %, so
the icons also serve as maskable ones. Standard library only. Run from anywhere: tools/make_web_icons.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "web", "page", "icons")

# The jet in a unit square, nose up-right: fuselage, wings and tail as polygons.
JET = [
    [(0.78, 0.22), (0.56, 0.36), (0.30, 0.62), (0.26, 0.74), (0.38, 0.70), (0.64, 0.44)],  # fuselage
    [(0.60, 0.40), (0.36, 0.30), (0.30, 0.34), (0.48, 0.50)],  # left wing
    [(0.56, 0.44), (0.66, 0.68), (0.62, 0.74), (0.46, 0.54)],  # right wing
    [(0.34, 0.64), (0.22, 0.58), (0.20, 0.62), (0.30, 0.70)],  # tail
    [(0.34, 0.66), (0.40, 0.78), (0.36, 0.80), (0.30, 0.70)],
]
TRAIL = [(0.26, 0.74), (0.38, 0.70), (0.12, 0.94), (0.06, 0.90)]


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i, (xi, yi) in enumerate(poly):
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def colour(x, y):
    top, bottom = (11, 27, 51), (38, 84, 150)
    sky = tuple(int(a + (b - a) * y) for a, b in zip(top, bottom))
    if any(inside(p, x, y) for p in JET):
        return (245, 248, 255)
    if inside(TRAIL, x, y):
        return (255, 176, 46)
    return sky


def icon(size, samples=3):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    acc = [a + v for a, v in zip(acc, c)]
            row += bytes(v // (samples * samples) for v in acc)
        rows.append(bytes(row))
    return rows


def png(path, rows, size):
    raw = b"".join(b"\x00" + r for r in rows)
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in (192, 512):
        png(os.path.join(OUT, "icon-%d.png" % size), icon(size), size)


if __name__ == "__main__":
    main()
