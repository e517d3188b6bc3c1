#!/usr/bin/env python3
"""Draws a recorded battle (skyace --record FILE) as a PNG, seen from above.

    tools/plot_flight.py FLIGHT.csv OUT.png [--level N] [--size PIXELS]

Each aircraft's path is a line (the player's blue, enemies' in warm colours, fading from light at
the start to full at the end), missiles are thin grey tracks, a kill is a cross at the destroyed
aircraft's last place in the killer's colour, and the start of every path is a small square. The
field's axes are drawn through the origin; the frame fits every point of the level. Only the
standard library is used: the PNG is written with zlib by hand.
"""
import argparse
import csv
import struct
import sys
import zlib

BACKGROUND = (250, 250, 246)
GRID = (222, 222, 214)
AXES = (180, 180, 170)
PLAYER = (40, 90, 200)
ENEMIES = [(215, 70, 50), (230, 140, 30), (160, 60, 160), (40, 150, 90), (150, 110, 60), (200, 60, 120)]
MISSILE = (120, 120, 120)


def read(path, level):
    paths, kills, kinds = {}, [], {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            if level is not None and int(row["level"]) != level:
                continue
            oid = int(row["id"])
            point = (float(row["x"]), float(row["z"]))
            if row["kind"] == "kill":
                kills.append((point, oid, int(row["target"])))
                continue
            kinds[oid] = row["kind"]
            paths.setdefault(oid, []).append(point)
    return paths, kills, kinds


class Canvas:
    def __init__(self, size, bounds):
        self.size = size
        self.pixels = bytearray(BACKGROUND * (size * size))
        (x0, z0), (x1, z1) = bounds
        span = max(x1 - x0, z1 - z0, 1.0) * 1.08
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        self.scale = size / span
        self.origin = (cx - span / 2, cz - span / 2)

    def to_pixel(self, point):
        x = (point[0] - self.origin[0]) * self.scale
        y = self.size - 1 - (point[1] - self.origin[1]) * self.scale  # +z is up in the picture
        return x, y

    def dot(self, x, y, color, alpha=1.0):
        xi, yi = int(round(x)), int(round(y))
        if 0 <= xi < self.size and 0 <= yi < self.size:
            i = (yi * self.size + xi) * 3
            for k in range(3):
                self.pixels[i + k] = int(self.pixels[i + k] * (1 - alpha) + color[k] * alpha)

    def line(self, a, b, color, alpha=1.0, width=1):
        (x0, y0), (x1, y1) = self.to_pixel(a), self.to_pixel(b)
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for s in range(steps + 1):
            t = s / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dx in range(width):
                for dy in range(width):
                    self.dot(x + dx - width // 2, y + dy - width // 2, color, alpha)

    def world_line(self, a, b, color):
        self.line(a, b, color)

    def cross(self, point, color, r=7):
        x, y = self.to_pixel(point)
        for d in range(-r, r + 1):
            for w in (-1, 0, 1):
                self.dot(x + d, y + d + w, color)
                self.dot(x + d, y - d + w, color)

    def square(self, point, color, r=3):
        x, y = self.to_pixel(point)
        for dx in range(-r, r + 1):
            for dy in range(-r, r + 1):
                self.dot(x + dx, y + dy, color)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.pixels[y * self.size * 3:(y + 1) * self.size * 3])
                       for y in range(self.size))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                    + chunk(b"IEND", b""))


def colour_of(oid, kinds, enemy_colours):
    kind = kinds.get(oid)
    if kind == "player":
        return PLAYER
    if kind == "missile":
        return MISSILE
    if oid not in enemy_colours:
        enemy_colours[oid] = ENEMIES[len(enemy_colours) % len(ENEMIES)]
    return enemy_colours[oid]


def draw(paths, kills, kinds, size):
    points = [p for ps in paths.values() for p in ps] + [k[0] for k in kills]
    if not points:
        raise SystemExit("nothing recorded for that level")
    xs, zs = [p[0] for p in points], [p[1] for p in points]
    canvas = Canvas(size, ((min(xs), min(zs)), (max(xs), max(zs))))
    # A grid line every 50 units and the field's axes.
    step = 50
    x = (int(min(xs)) // step) * step
    while x <= max(xs):
        canvas.world_line((x, min(zs) - 1e3), (x, max(zs) + 1e3), AXES if x == 0 else GRID)
        x += step
    z = (int(min(zs)) // step) * step
    while z <= max(zs):
        canvas.world_line((min(xs) - 1e3, z), (max(xs) + 1e3, z), AXES if z == 0 else GRID)
        z += step
    enemy_colours = {}
    order = sorted(paths, key=lambda o: (kinds[o] == "player", kinds[o] != "missile"))  # missiles under
    for oid in order:
        ps = paths[oid]
        colour = colour_of(oid, kinds, enemy_colours)
        missile = kinds[oid] == "missile"
        for i in range(1, len(ps)):
            alpha = 0.6 if missile else 0.25 + 0.75 * i / len(ps)
            canvas.line(ps[i - 1], ps[i], colour, alpha, 1 if missile else 2)
        if not missile:
            canvas.square(ps[0], colour)
    for point, victim, killer in kills:
        canvas.cross(point, colour_of(killer, kinds, enemy_colours) if killer in kinds else (0, 0, 0))
    return canvas


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("record")
    parser.add_argument("out")
    parser.add_argument("--level", type=int, default=1, help="the run's level number (1 is the first)")
    parser.add_argument("--size", type=int, default=900)
    args = parser.parse_args(argv)
    paths, kills, kinds = read(args.record, args.level)
    draw(paths, kills, kinds, args.size).png(args.out)
    print("%s: level %d, %d aircraft, %d missiles, %d kills" % (
        args.out, args.level, sum(1 for k in kinds.values() if k != "missile"),
        sum(1 for k in kinds.values() if k == "missile"), len(kills)))


if __name__ == "__main__":
    main(sys.argv[1:])
