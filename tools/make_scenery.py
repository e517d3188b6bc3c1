#!/usr/bin/env python3
"""Writes the battle's scenery template, assets/resources/Scenery/Background.json.

An earth of open sea scattered with islands, shoals and reefs, and a layer of clouds between the sea
and the aircraft. The background's point of view turns over this earth and the game lays it out under
the aircraft every frame, so every part of the sphere passes beneath sooner or later: the islands and
shoals are spread evenly over all of it (a jittered spiral), and the clouds are scattered afresh by the
game each battle. The same seed gives the same file; run it after changing the numbers below.
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources")
SPHERE = 1
CYLINDER = 2
CONE = 3

# The ground passes beneath at this radius times the background's turn: a radius near 480 makes it
# pass as fast as the aircraft flies at 60 frames a second; a smaller earth shows its hazy rim at the
# top of the chase view.
SEA_RADIUS = 430.0
# Shaded smooth per vertex, so big facets look no different from small ones; but every triangle a
# software renderer's tile meets costs it a pass over that tile, and the sea fills the screen.
SEA_SEGMENTS = 24
ALTITUDE = 105.0  # of the battle above the sea
ISLANDS = 280
# Every pixel of a shoal is drawn twice (the sea under it too): a few patches are enough to show the
# open sea passing, more only cost fill.
SHOALS = 120
SHOAL_SEGMENTS = 10
CLOUDS = 160
CLOUD_LAYER = (SEA_RADIUS + 25.0, SEA_RADIUS + 60.0)  # 45 to 80 below the aircraft


def piece(shape, position=(0, 0, 0), scale=(1, 1, 1), material=0, segments=None, smooth=False):
    p = {"shape": shape, "position": [round(v, 3) for v in position], "scale": [round(v, 3) for v in scale]}
    if material:
        p["material"] = material
    if segments:
        p["segments"] = segments
    if smooth:
        p["smooth"] = True
    return p


def paint(color, smoothness=0.2, **extra):
    return {"color": color, "smoothness": smoothness, **extra}


def shade(rng, color, spread=0.08):
    """The colour a little lighter or darker, so neighbours differ."""
    k = 1.0 + rng.uniform(-spread, spread)
    rgb = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{max(0, min(255, round(c * k))):02x}" for c in rgb) + color[7:]


def disc(position, scale, material, segments):
    """A flat round piece: the reef and the beach are seen from above, where a disc looks like a dome
    flattened to a few hundredths of its width and takes a third of its triangles."""
    return piece(CYLINDER, position, scale, material, segments)


# Islands in their own frame: y is up from the sea, the sea surface at y = 0, about 1 unit across
# (the object's scale sizes them). Slots: 0 reef water, 1 sand, 2 green, 3 dark green or rock.
ISLAND_SHAPES = [
    [disc((0, -0.01, 0), (1.35, 0.03, 1.25), 0, 12), disc((0, 0, 0), (1, 0.06, 0.85), 1, 10),
     piece(SPHERE, (0.05, 0.01, 0), (0.78, 0.16, 0.62), 2, 10),
     piece(SPHERE, (0.12, 0.05, -0.05), (0.36, 0.34, 0.3), 3, 8)],
    [disc((0, -0.01, 0), (1.2, 0.03, 1.6), 0, 12), disc((0, 0, 0), (0.7, 0.05, 1.3), 1, 10),
     piece(SPHERE, (0, 0.01, 0.1), (0.52, 0.14, 1.0), 2, 10),
     piece(CONE, (-0.05, 0.0, 0.25), (0.3, 0.42, 0.3), 3, 6)],
    [disc((0, -0.01, 0), (1.4, 0.03, 1.4), 0, 14), disc((0.2, 0, 0.1), (0.55, 0.05, 0.5), 1, 8),
     disc((-0.25, 0, -0.2), (0.5, 0.05, 0.6), 1, 8),
     piece(SPHERE, (0.2, 0.01, 0.1), (0.4, 0.12, 0.36), 2, 8),
     piece(SPHERE, (-0.25, 0.01, -0.2), (0.36, 0.14, 0.44), 2, 8)],
    [disc((0, -0.01, 0), (1.3, 0.03, 1.15), 0, 12), disc((0, 0, 0), (1.1, 0.05, 0.9), 1, 10),
     piece(SPHERE, (0, 0.01, 0), (0.9, 0.12, 0.72), 2, 10),
     piece(SPHERE, (-0.15, 0.04, 0.1), (0.5, 0.26, 0.4), 2, 8),
     piece(CONE, (0.2, 0.02, -0.1), (0.34, 0.5, 0.3), 3, 6)],
]
REEF = "#2a8fb4"
# Pale coral beaches and cool rock: nothing on the ground may pass for fire or smoke.
SAND = "#cfd3d2"
GREENS = ["#4f8f3a", "#437f33", "#5c9a43"]
HILLS = ["#3d7532", "#6d7479"]

# Few facets, shaded smooth: the clouds are most of the scene's triangles, and each is far away.
CLOUD_SEGMENTS = 10

# Clouds in their own frame: flat in x-y, thin along z (the game turns z towards the earth), about 1
# unit across; soft-edged, so each reads as a wisp rather than a lump.
def puff(position, scale):
    return piece(SPHERE, position, scale, 0, CLOUD_SEGMENTS, smooth=True)


CLOUD_SHAPES = [
    [puff((0, 0, 0), (1.0, 0.55, 0.16)), puff((0.38, 0.08, -0.03), (0.6, 0.42, 0.14)),
     puff((-0.36, -0.06, -0.02), (0.62, 0.4, 0.14))],
    [puff((0, 0, 0), (1.0, 0.34, 0.12)), puff((0.25, 0.05, -0.03), (0.5, 0.26, 0.12))],
    [puff((-0.2, 0, 0), (0.7, 0.5, 0.15)), puff((0.25, 0.1, -0.02), (0.6, 0.45, 0.14)),
     puff((0.05, -0.16, -0.04), (0.55, 0.32, 0.12))],
]
CLOUD_PAINT = paint("#ffffffd8", 0.0, softEdges=1.4)


def matrix_to_euler(m):
    """The engine's Euler angles (degrees) of a rotation matrix m[row][col]: m = Ry * Rx * Rz."""
    sx = max(-1.0, min(1.0, -m[1][2]))
    x = math.asin(sx)
    y = math.atan2(m[0][2], m[2][2])
    z = math.atan2(m[1][0], m[1][1])
    return [round(math.degrees(a), 3) for a in (x, y, z)]


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def rot_x(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def rot_y(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def standing_on(direction, spin):
    """Euler angles that stand an object's +y along `direction`, turned by `spin` about it."""
    dx, dy, dz = direction
    polar = math.acos(max(-1.0, min(1.0, dy)))
    azimuth = math.atan2(dx, dz)
    return matrix_to_euler(mat_mul(mat_mul(rot_y(azimuth), rot_x(polar)), rot_y(spin)))


def spread(count, rng):
    """Directions spread evenly over the sphere, each nudged a little so no pattern shows."""
    golden = math.pi * (3 - math.sqrt(5))
    out = []
    for i in range(count):
        y = 1 - 2 * (i + 0.5) / count
        y = max(-0.995, min(0.995, y + rng.uniform(-0.6, 0.6) / count))
        ring = math.sqrt(1 - y * y)
        a = golden * i + rng.uniform(-0.5, 0.5) * golden
        out.append((ring * math.cos(a), y, ring * math.sin(a)))
    return out


def islands(rng):
    objects = []
    for i, d in enumerate(spread(ISLANDS, rng)):
        size = rng.uniform(10, 34) if rng.random() < 0.85 else rng.uniform(34, 60)
        shape = ISLAND_SHAPES[i % len(ISLAND_SHAPES)]
        materials = [paint(shade(rng, REEF), 0.5), paint(shade(rng, SAND), 0.1),
                     paint(shade(rng, rng.choice(GREENS)), 0.1), paint(shade(rng, rng.choice(HILLS)), 0.05)]
        objects.append({
            "name": f"Island{i}", "layer": "Background",
            "position": [round(v * SEA_RADIUS, 2) for v in d],
            "rotation": standing_on(d, rng.uniform(0, 2 * math.pi)),
            "scale": [round(size, 2), round(size * rng.uniform(0.5, 0.9), 2), round(size * rng.uniform(0.8, 1.2), 2)],
            "components": [{"type": "MeshRenderer", "primitives": shape, "materials": materials}],
        })
    return objects


def shoals(rng):
    """Patches of lighter and darker water: the open sea needs marks to show it passing."""
    objects = []
    for i, d in enumerate(spread(SHOALS, rng)):
        w = rng.uniform(30, 90)
        color = shade(rng, rng.choice(["#2271a8", "#1a5f96", "#2677ad"]), 0.04)
        objects.append({
            "name": f"Shoal{i}", "layer": "Background",
            "position": [round(v * (SEA_RADIUS - 0.6), 2) for v in d],
            "rotation": standing_on(d, rng.uniform(0, 2 * math.pi)),
            "scale": [round(w, 2), 3.0, round(w * rng.uniform(0.35, 0.8), 2)],
            "components": [{"type": "MeshRenderer", "primitives": [piece(SPHERE, segments=SHOAL_SEGMENTS)],
                            "materials": [paint(color, 0.55)]}],
        })
    return objects


def clouds(rng):
    objects = []
    for i in range(CLOUDS):
        size = rng.uniform(8, 14)  # the game makes it 1 to 3 times this each battle
        objects.append({
            "name": f"Cloud{i}", "layer": "Background",
            "position": [0, CLOUD_LAYER[0], 0],  # scattered by the game
            "scale": [round(size, 2), round(size, 2), round(size, 2)],
            "components": [{"type": "MeshRenderer", "primitives": CLOUD_SHAPES[i % len(CLOUD_SHAPES)],
                            "materials": [CLOUD_PAINT]}],
        })
    return objects


def background():
    rng = random.Random(11)
    sea = {"type": "MeshRenderer", "primitives": [piece(SPHERE, scale=(2 * SEA_RADIUS,) * 3, segments=SEA_SEGMENTS)],
           "materials": [paint("#1c66a0", 0.65)]}
    # The sky is not drawn behind the sea: a ball a little inside the faceted sphere, which its flat
    # faces never cut into.
    occluder = {"type": "SkyOccluder", "radius": round(SEA_RADIUS * math.cos(math.pi / SEA_SEGMENTS) ** 2 * 0.995, 2)}
    earth = {"name": "Earth", "id": "earth", "layer": "Background", "components": [sea, occluder],
             "children": islands(rng) + shoals(rng)}
    cloud_layer = {"name": "Clouds", "id": "clouds",
                   "components": [{"type": "CloudLayer", "m_MinRadius": CLOUD_LAYER[0], "m_MaxRadius": CLOUD_LAYER[1]}],
                   "children": clouds(rng)}
    return {
        "name": "Background",
        "children": [
            {"name": "BackgroundCamera",
             "components": [{"type": "BackgroundCamera", "_earth": {"ref": "earth"}, "_clouds": {"ref": "clouds"},
                             "m_Scenery": {"ref": "scenery"}}]},
            {"name": "Scenery", "id": "scenery", "position": [0, -(SEA_RADIUS + ALTITUDE), 0],
             "children": [earth, cloud_layer]},
        ],
    }


def main():
    path = os.path.join(ROOT, "Scenery", "Background.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Written without spaces: the game reads the file at the start of every run, and its layout is
    # most of the text.
    with open(path, "w") as f:
        json.dump(background(), f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
