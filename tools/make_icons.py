#!/usr/bin/env python3
"""Draws the shop icons of every catalogue entry as small PNG files.

Reads assets/resources/Storages/PartsStorage.json and writes, for each entry, the images its Icon and
IconAlternative paths name (assets/resources/<path>.png). Standard library only.
Run from anywhere: tools/make_icons.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources")
SIZE = 64


def png(path, pixels):
    rows = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


TIER_COLOURS = [(170, 180, 190), (90, 170, 230), (240, 190, 60)]
INK = (40, 48, 56)


def shape(category, tier, x, y):
    """Which of background (None), ink or accent covers the point (x, y) in -1..1."""
    r = math.hypot(x, y)
    if category == "Body":  # fuselage seen from above: a long ellipse with a cockpit
        if (x / 0.22) ** 2 + (y / (0.7 + 0.08 * tier)) ** 2 <= 1:
            return "accent" if (x / 0.1) ** 2 + ((y + 0.35) / 0.18) ** 2 <= 1 else "ink"
    elif category == "Wing":  # swept wings, wider with each tier
        span = 0.6 + 0.15 * tier
        if abs(x) <= span and -0.2 + abs(x) * 0.6 <= y <= 0.15 + abs(x) * 0.6:
            return "accent" if abs(x) > span - 0.12 else "ink"
    elif category == "Tail":  # fin and stabilisers
        if abs(x) <= 0.08 and -0.7 <= y <= 0.5:
            return "ink"
        if abs(x) <= 0.3 + 0.12 * tier and 0.2 <= y <= 0.4:
            return "accent"
    elif category == "Gun":  # barrels, one more per tier
        barrels = tier + 1
        for b in range(barrels):
            cx = (b - (barrels - 1) / 2) * 0.3
            if abs(x - cx) <= 0.07 and -0.75 <= y <= 0.4:
                return "ink"
        if abs(x) <= 0.45 and 0.35 <= y <= 0.7:
            return "accent"
    elif category == "Missle":  # a rocket with fins
        if abs(x) <= 0.11 and -0.6 <= y <= 0.55:
            return "accent" if y < -0.4 else "ink"
        if 0.35 <= y <= 0.7 and abs(x) <= 0.11 + (y - 0.35) * 0.8:
            return "ink"
    if r >= 0.86 and r <= 0.95:
        return "ring"
    return None


def draw(entry, slot_icon):
    name = entry["Name"]
    category = name.split("_")[0].split("-")[0]
    tier = int(name.rsplit("_", 1)[-1]) if name.rsplit("_", 1)[-1].isdigit() else 0
    accent = TIER_COLOURS[min(tier, len(TIER_COLOURS) - 1)]
    c1, c2 = hex_colour(entry.get("Color1", "#ffffff")), hex_colour(entry.get("Color2", "#ffffff"))
    pixels = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            x = (i + 0.5) / SIZE * 2 - 1
            y = (j + 0.5) / SIZE * 2 - 1
            if slot_icon:  # the hangar's slot buttons show the missile alone, larger, no ring
                x, y = x * 0.8, y * 0.8
            if category == "Color":
                r = math.hypot(x, y)
                if r <= 0.8:
                    row.append((c1 if x + y < 0 else c2) + (255,))
                elif r <= 0.9:
                    row.append(INK + (255,))
                else:
                    row.append((0, 0, 0, 0))
                continue
            kind = shape(category, tier, x, y)
            if kind == "ink":
                row.append(INK + (255,))
            elif kind == "accent":
                row.append(accent + (255,))
            elif kind == "ring" and not slot_icon:
                row.append(accent + (200,))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def main():
    with open(os.path.join(ROOT, "Storages", "PartsStorage.json")) as f:
        catalogue = json.load(f)
    for entry in catalogue["parts"]:
        for field, slot_icon in (("Icon", False), ("IconAlternative", True)):
            path = entry.get(field, "")
            if not path:
                continue
            is_slot = slot_icon and path != entry.get("Icon")
            if slot_icon and not is_slot:
                continue  # the same image as the shop icon
            png(os.path.join(ROOT, path + ".png"), draw(entry, is_slot))


if __name__ == "__main__":
    main()
