#!/usr/bin/env python3
"""Writes the battle's object templates under assets/resources from the parts catalogue.

Part models (bodies, wings, tails), guns with their bullets, missiles with their trail and explosion,
colour schemes, effects, the enemy aircraft and the level templates. The tuning of each part follows
its catalogue stats (0..1), so the shop's bars and the aircraft in flight agree. Run it after changing
the catalogue or the tuning below; the output is plain JSON that can also be edited by hand.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources")

BOX, SPHERE, CYLINDER, CONE, WEDGE, PLANE, CAPSULE = range(7)


def piece(shape, position=(0, 0, 0), scale=(1, 1, 1), rotation=(0, 0, 0), material=0, segments=None):
    p = {"shape": shape, "position": list(position), "scale": list(scale)}
    if any(rotation):
        p["rotation"] = list(rotation)
    if material:
        p["material"] = material
    if segments:
        p["segments"] = segments
    return p


def paint(color, smoothness=0.4, emission=None, unlit=False):
    m = {"color": color, "smoothness": smoothness}
    if emission:
        m["emission"] = emission
    if unlit:
        m["unlit"] = True
    return m


def write(path, obj):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=2)
        f.write("\n")


def catalogue():
    with open(os.path.join(ROOT, "Storages", "PartsStorage.json")) as f:
        return {p["Name"]: p for p in json.load(f)["parts"]}


# Material slots of every part model: 0 the main paint, 1 the trim (both recoloured by the colour
# schemes), 2 dark metal and glass (never recoloured).
PART_MATERIALS = [paint("#c8ccd2"), paint("#5a6470"), paint("#20262e", 0.8)]


def part(name, speed, armor, primitives, collider, children=()):
    components = [
        {"type": "PartAircraft", "Speed": round(speed, 2), "Armor": round(armor, 1), "m_Meshes": [0, 1]},
        {"type": "MeshRenderer", "primitives": primitives, "materials": PART_MATERIALS},
    ]
    if collider:
        components.append(collider)
    return {"name": name, "layer": "Aircraft", "components": components, "children": list(children)}


def body(tier, stats):
    length = 4.2 + 0.4 * tier
    radius = 0.75 + 0.08 * tier
    prims = [
        piece(CYLINDER, (0, 0, 0), (radius, length, radius), (90, 0, 0), 0, 10),
        piece(CONE, (0, 0, length / 2 + 0.6), (radius, 1.2, radius), (90, 0, 0), 1, 10),
        piece(SPHERE, (0, radius * 0.55, 0.6), (radius * 0.8, radius * 0.7, 1.6), material=2, segments=10),
        piece(CONE, (0, 0, -length / 2 - 0.3), (radius * 0.9, 0.6, radius * 0.9), (-90, 0, 0), 2, 10),
    ]
    if tier >= 1:  # air intakes
        prims += [piece(BOX, (s * radius * 0.9, -0.1, 0.4), (0.35, 0.45, 1.6), material=1) for s in (-1, 1)]
    if tier >= 2:  # a dorsal spine
        prims.append(piece(WEDGE, (0, radius * 0.7, -1.0), (0.3, 0.5, 2.4), material=1))
    gun_mount = {"name": "GunMount", "position": [0, -0.2, length / 2 + 0.9], "components": [{"type": "GunSlot"}]}
    return part("Body_%d" % tier, 6 + 6 * stats["Speed"], 40 + 80 * stats["Armor"], prims,
                {"type": "SphereCollider", "radius": round(1.3 + 0.1 * tier, 2)}, [gun_mount])


# Missile mounts under each wing, left to right: the loadout's slot order.
WING_MOUNTS = {
    2: [(-1.9, -0.35, 0.1), (1.9, -0.35, 0.1)],
    3: [(-2.0, -0.35, 0.1), (0.0, -0.95, 0.2), (2.0, -0.35, 0.1)],
    4: [(-2.9, -0.3, 0.0), (-1.6, -0.35, 0.1), (1.6, -0.35, 0.1), (2.9, -0.3, 0.0)],
}


def wing(tier, stats):
    span = 7.0 + 0.8 * tier
    chord = 1.8 - 0.1 * tier
    sweep = 10 + 8 * tier
    prims = []
    for s in (-1, 1):
        prims.append(piece(BOX, (s * span / 4, 0, -0.2), (span / 2, 0.16, chord), (0, -s * sweep, 0), 0))
        prims.append(piece(BOX, (s * (span / 2 - 0.1), 0.05, -0.2 - 0.15 * tier), (0.25, 0.22, chord * 0.7),
                           (0, -s * sweep, 0), 1))
    mounts = []
    for i, (x, y, z) in enumerate(WING_MOUNTS[stats["MissleMounts"]]):
        prims.append(piece(BOX, (x, y + 0.2, z), (0.12, 0.25, 0.6), material=2))
        mounts.append({"name": "MissleMount%d" % i, "position": [x, y, z], "components": [{"type": "MissleSlot"}]})
    return part("Wing_%d" % tier, 6 + 6 * stats["Speed"], 20 + 40 * stats["Armor"], prims,
                {"type": "BoxCollider", "size": [round(span, 2), 0.5, round(chord, 2)]}, mounts)


def tail(tier, stats):
    z = -2.6 - 0.2 * tier
    fins = [piece(WEDGE, (0, 0.75, z), (0.16, 1.4 + 0.2 * tier, 1.4), material=1)]
    if tier == 2:  # twin fins
        fins = [piece(WEDGE, (s * 0.6, 0.7, z), (0.14, 1.5, 1.3), (0, 0, s * 12), 1) for s in (-1, 1)]
    prims = fins + [
        piece(BOX, (0, 0, z - 0.1), (3.0 + 0.4 * tier, 0.12, 0.9), material=0),
    ]
    return part("Tail_%d" % tier, 5 + 6 * stats["Speed"], 15 + 30 * stats["Armor"], prims, None)


BULLET_COLORS = ["#ffd27a", "#9ef0ff", "#ff8a6a"]
# Per gun tier: the bullets' speed over the aircraft's and their hit radius. The starting gun's slow,
# thin bullets lean on their homing; the better guns' fast, wide ones land without it, which is also
# what makes the enemies that carry them dangerous.
BULLET_SPEEDS = [45, 80, 95]
BULLET_RADII = [0.7, 0.9, 1.0]


def gun(tier, stats):
    write("Bullets/Bullet_%d" % tier, {
        "name": "Bullet_%d" % tier,
        "layer": "Bullet",
        "components": [
            {"type": "Bullet", "m_Shoot": "GunShot", "m_ShootImpact": "BulletHit",
             "m_Explode": {"asset": "Effects/BulletHit"}, "m_RotateSpeed": 2},
            {"type": "SphereCollider", "radius": BULLET_RADII[tier], "isTrigger": True},
            {"type": "MeshRenderer",
             "primitives": [piece(CAPSULE, scale=(0.36, 2.0, 0.36), rotation=(90, 0, 0), segments=6)],
             "materials": [paint(BULLET_COLORS[tier], 0, BULLET_COLORS[tier], True)]},
        ],
    })
    write("Gun_%d" % tier, {
        "name": "Gun_%d" % tier,
        "components": [
            {"type": "Gun",
             # Damage grows steeply with power: the starting gun is mild, the better guns worth their price.
             "weaponSettings": {"damage": round(16 * stats["Power"] - 1, 2),
                                "delay": round(0.16 - 0.15 * stats["React"], 3), "speed": BULLET_SPEEDS[tier]},
             "gunSettings": {"bulletTemplate": {"asset": "Bullets/Bullet_%d" % tier}, "targetRadius": 2,
                             "destroyDelay": 1.2}},
            {"type": "MeshRenderer",
             "primitives": [piece(CYLINDER, scale=(0.14, 0.9, 0.14), rotation=(90, 0, 0), segments=6)]
             + ([piece(CYLINDER, (s * 0.22, 0, 0), (0.12, 0.8, 0.12), (90, 0, 0), segments=6) for s in (-1, 1)]
                if tier == 2 else []),
             "materials": [paint("#2a2e33", 0.7)]},
        ],
    })


def missile(tier, stats):
    colors = ["#e8e8e8", "#f0c040", "#e05040"]
    write("Missle_%d" % tier, {
        "name": "Missle_%d" % tier,
        "layer": "Missle",
        "components": [
            {"type": "Missle",
             "weaponSettings": {"damage": round(30 + 70 * stats["Power"], 1), "delay": 0,
                                "speed": round(20 + 10 * stats["React"], 1)},
             "missleSettings": {"ExplosiondSound": "MissleExplosion", "LaunchSound": "MissleLaunch",
                                "tailEffect": {"ref": "tail"}, "explosionEffect": {"ref": "explosion"},
                                "autoTracking": True, "turnSpeed": round(0.5 - 0.4 * stats["React"], 3),
                                "targetRadius": 4, "impactRadius": 4, "destroyDelay": 5, "focusTime": 0.8}},
            {"type": "SphereCollider", "radius": 0.5, "isTrigger": True},
            {"type": "MeshRenderer",
             "primitives": [piece(CYLINDER, scale=(0.22, 1.4, 0.22), rotation=(90, 0, 0), segments=8),
                            piece(CONE, (0, 0, 0.9), (0.22, 0.4, 0.22), (90, 0, 0), 1, 8),
                            piece(BOX, (0, 0, -0.6), (0.6, 0.05, 0.3), material=1),
                            piece(BOX, (0, 0, -0.6), (0.05, 0.6, 0.3), material=1)],
             "materials": [paint("#d0d4d8"), paint(colors[tier])]},
        ],
        "children": [missile_trail(), {"name": "Explosion", "id": "explosion", "active": False,
                                       "components": [{"type": "AutoDestroy", "lifetime": 2.5}],
                                       "children": fireball(0.6)}],
    })


def particles(**fields):
    """A one-shot world-space burst unless the fields say otherwise."""
    ps = {"type": "ParticleSystem", "looping": False, "duration": 0.2, "simulationSpace": 1, "shape": 0,
          "rateOverTime": 0}
    ps.update({k: rounded(v) for k, v in fields.items()})
    return ps


def rounded(v):
    if isinstance(v, float):
        return round(v, 3)
    if isinstance(v, list):
        return [rounded(x) for x in v]
    return v


def fade(*keys):
    return [{"time": t, "color": c} for t, c in keys]


def effect_child(name, position=None, **fields):
    child = {"name": name, "components": [particles(**fields)]}
    if position:
        child["position"] = list(position)
    return child


def missile_trail():
    """White smoke that lingers along the path, so a launch can be followed to its target, with a short
    flame at the nozzle. Puffs near the camera are most of a fight's overdraw: they stay narrow."""
    return {"name": "Trail", "id": "tail", "active": False, "position": [0, 0, -0.8],
            "components": [particles(
                looping=True, duration=1, rateOverDistance=1.5, startLifetime=[0.8, 1.0], startSpeed=[0.2, 0.6],
                startSize=[1.0, 1.3], startColor="#f6f7f8", drag=1.5, maxParticles=120,
                colorOverLifetime=fade((0, "#ffffffff"), (0.4, "#eceef0e0"), (1, "#dcdee000")),
                sizeOverLifetime=[[0, 0.6], [0.15, 1], [1, 1.4]])],
            "children": [{"name": "Flame", "rotation": [0, 180, 0], "components": [particles(
                looping=True, duration=1, shape=1, shapeAngle=8, rateOverTime=50, startLifetime=[0.08, 0.13],
                startSpeed=[8, 12], startSize=[0.8, 1.1], startColor="#ffd27a", additive=True, stretch=0.04,
                maxParticles=16, colorOverLifetime=fade((0, "#ffffffff"), (1, "#ff6a2000")),
                sizeOverLifetime=[[0, 1], [1, 0.4]])]}]}


def fireball(scale):
    """An explosion of `scale` (1: an aircraft): lingering smoke, a fireball that burns from orange to
    soot around a white-hot core, debris and sparks thrown out on streaks, and a flash at the first
    instant. Drawn in this order, so the fire covers the smoke and the flash lights everything."""
    k = scale
    return [
        # Smoke is most of an explosion's overdraw: few puffs, grown only so far, and gone before
        # the end of their lives, when they would be at their widest and faintest.
        effect_child("Smoke", duration=0.7, startDelay=0.1, rateOverTime=int(26 * k) + 4,
                     startLifetime=[1.4, 2.0], startSpeed=[1.5 * k, 4.5 * k], startSize=[3.5 * k, 5.5 * k],
                     startColor="#5c5650c8", drag=1.2, gravityModifier=-0.12, shapeRadius=1.8 * k,
                     maxParticles=int(20 * k) + 4,
                     colorOverLifetime=fade((0, "#a0a0a0ff"), (0.3, "#ffffffd0"), (0.8, "#ffffff00")),
                     sizeOverLifetime=[[0, 0.6], [1, 1.5]]),
        effect_child("Fireball", bursts=[{"time": 0, "count": int(22 * k) + 4}], startLifetime=[0.7, 1.1],
                     startSpeed=[4 * k, 10 * k], startSize=[3 * k, 5 * k], startColor="#ffffff", drag=3,
                     gravityModifier=-0.1, shapeRadius=1.4 * k, maxParticles=int(22 * k) + 4,
                     colorOverLifetime=fade((0, "#ffe890ff"), (0.12, "#ffa030ff"), (0.45, "#e04818f0"),
                                            (0.75, "#4a2418a0"), (1, "#2a262400")),
                     sizeOverLifetime=[[0, 0.45], [0.2, 1.05], [1, 1.5]]),
        effect_child("Core", bursts=[{"time": 0, "count": int(12 * k) + 2}], startLifetime=[0.35, 0.55],
                     startSpeed=[1 * k, 4 * k], startSize=[3 * k, 4.5 * k], startColor="#ffffff", drag=3,
                     shapeRadius=0.8 * k, maxParticles=int(12 * k) + 2,
                     colorOverLifetime=fade((0, "#fffff0ff"), (0.3, "#ffe070ff"), (0.7, "#ffa030c0"),
                                            (1, "#ff702000")),
                     sizeOverLifetime=[[0, 0.6], [0.3, 1.1], [1, 0.8]]),
        effect_child("Debris", bursts=[{"time": 0, "count": int(14 * k) + 2}], startLifetime=[0.9, 1.5],
                     startSpeed=[14 * k, 26 * k], startSize=[0.7, 1.1], startColor="#ffffff", drag=0.7,
                     gravityModifier=1.2, stretch=0.04, maxParticles=int(14 * k) + 2,
                     colorOverLifetime=fade((0, "#ffe090ff"), (0.25, "#ff7a28ff"), (0.6, "#3c3430ff"),
                                            (1, "#20202000"))),
        effect_child("Sparks", bursts=[{"time": 0, "count": int(26 * k) + 4}], startLifetime=[0.35, 0.7],
                     startSpeed=[12 * k, 30 * k], startSize=[0.4, 0.6], startColor="#ffe6a0", drag=2.2,
                     gravityModifier=0.4, stretch=0.045, maxParticles=int(26 * k) + 4,
                     colorOverLifetime=fade((0, "#ffffffff"), (0.5, "#ffb040ff"), (1, "#ff602000"))),
        effect_child("Flash", bursts=[{"time": 0, "count": 2}], startLifetime=[0.14, 0.18], startSpeed=[0, 0],
                     startSize=[16 * k, 19 * k], startColor="#fff4dc", additive=True, maxParticles=2,
                     colorOverLifetime=fade((0, "#ffffffff"), (1, "#ffc06000")),
                     sizeOverLifetime=[[0, 0.45], [0.35, 1], [1, 1.15]]),
    ]


def effects():
    # A bullet hit: a white-hot flash, a spray of sparks and a wisp of smoke, readable from the chase
    # camera's height but gone before the next few hits pile up. The hit lies inside the aircraft's
    # outline: the sparks fly from above it and a little back toward the shooter, so the aircraft
    # does not hide them.
    above = (0, 1.8, -1.0)
    write("Effects/BulletHit", {
        "name": "BulletHit",
        "components": [{"type": "AutoDestroy", "lifetime": 0.7}],
        "children": [
            effect_child("Smoke", above, bursts=[{"time": 0, "count": 3}], startLifetime=[0.4, 0.6],
                         startSpeed=[1, 2.5], startSize=[1.0, 1.5], startColor="#4a4644a0", drag=2, maxParticles=3,
                         colorOverLifetime=fade((0, "#ffffffff"), (1, "#ffffff00")),
                         sizeOverLifetime=[[0, 0.6], [1, 1.8]]),
            effect_child("Sparks", above, bursts=[{"time": 0, "count": 14}], startLifetime=[0.2, 0.36],
                         startSpeed=[10, 24], startSize=[0.45, 0.65], startColor="#ffffff", drag=3,
                         gravityModifier=0.5, stretch=0.04, maxParticles=14,
                         colorOverLifetime=fade((0, "#fff8d8ff"), (0.4, "#ffc850ff"), (1, "#ff702000"))),
            effect_child("Flash", above, bursts=[{"time": 0, "count": 1}], startLifetime=[0.09, 0.12],
                         startSpeed=[0, 0], startSize=[2.8, 3.4], startColor="#fff6d8", additive=True, maxParticles=1,
                         colorOverLifetime=fade((0, "#ffffffff"), (1, "#ffd08000")),
                         sizeOverLifetime=[[0, 0.6], [1, 1.3]]),
        ],
    })
    write("Effects/AircraftExplosion", {
        "name": "AircraftExplosion",
        "components": [{"type": "AutoDestroy", "lifetime": 3.2}],
        "children": fireball(1.0),
    })


def color_scheme(name, entry):
    write(name, {"name": name, "components": [{"type": "ColorBehaviour", "m_Colors": [
        {"Color": entry["Color1"], "MaterialIndex": 0}, {"Color": entry["Color2"], "MaterialIndex": 1}]}]})


def aircraft_root(name, component):
    component["_internalSettings"] = {"Destroy": {"asset": "Effects/AircraftExplosion"}, "main": {"ref": "main"},
                                      "wing": "", "body": "", "tail": ""}
    component["m_Death"] = "AircraftDeath"
    return {"name": name, "components": [component], "children": [{"name": "Main", "id": "main"}]}


# The enemies' search cone, wider than the player's: an enemy that sees the player near its flank
# turns in and opens fire, so an aircraft that only circles among enemies is brought down.
ENEMY_SEARCH_ANGLE = 80

# Enemy loadouts, weakest first: (body, wings, tail, gun, missile per mount, colour schemes to choose
# from). The grey scheme is the player's and the blue one is lost against the sea, so enemies wear
# neither.
ENEMIES = [
    # 0 rookie: the starting aircraft, gun only
    ("Body_0", "Wing_0", "Tail_0", "Gun_0", ["", ""], ["Color_1", "Color_3"]),
    # 1 gunner: a better gun and tail
    ("Body_0", "Wing_0", "Tail_1", "Gun_1", ["", ""], ["Color_3", "Color_4"]),
    # 2 rookie with two light missiles
    ("Body_0", "Wing_0", "Tail_0", "Gun_0", ["Missle_0", "Missle_0"], ["Color_1"]),
    # 3 wingman: mid parts, gun only
    ("Body_1", "Wing_1", "Tail_1", "Gun_1", ["", "", ""], ["Color_4", "Color_1"]),
    # 4 hunter: mid parts and a light missile
    ("Body_1", "Wing_1", "Tail_1", "Gun_1", ["", "Missle_0", ""], ["Color_3"]),
    # 5 veteran: heavy body and gun, one missile
    ("Body_2", "Wing_1", "Tail_2", "Gun_2", ["Missle_1", "", ""], ["Color_3", "Color_4"]),
    # 6 ace: the best of everything, two missiles
    ("Body_2", "Wing_2", "Tail_2", "Gun_2", ["Missle_2", "", "", "Missle_1"], ["Color_4", "Color_1"]),
]


def enemy():
    write("EnemyCombatAircraft", aircraft_root("EnemyCombatAircraft", {
        "type": "EnemyCombatAircraft",
        "weaponSettings": {"searchTargetAngle": ENEMY_SEARCH_ANGLE},
        "enemySettings": {"enemyInfoUserInterface": "EnemyInfo"},
        # Closeness 0 (10 units away) .. 1 (touching) to how hard the pilot swerves.
        "m_AvoidCurve": [[0, 0, 0, 1.5], [0.5, 1.0, 2.5, 2.5], [1, 3.0, 3, 0]],
    }))
    for i, (body_name, wings, tail_name, gun_name, slots, colors) in enumerate(ENEMIES):
        write("Enemies/Enemy_%d" % i, {"type": "EnemyData", "Body": body_name, "Wings": wings, "Tail": tail_name,
                                       "Gun": gun_name, "Slots": slots, "m_Colors": colors})


# Levels: half the side of the field and the enemies' loadouts (indices into ENEMIES). The fields stay
# small enough for the enemies to meet the player soon, the first one wider so that its rookies come
# one or two at a time; the counts reach the kills of every star.
LEVELS = [
    (80, [0, 0, 0, 0]),
    (50, [0, 1, 0, 0]),
    (50, [0, 1, 2, 0, 0]),
    (55, [1, 0, 1, 2, 0]),
    (60, [3, 0, 1, 2, 0, 1]),
    (65, [3, 1, 3, 0, 1, 2, 0]),
    (70, [3, 4, 1, 3, 0, 1, 0, 1]),
    (75, [4, 3, 3, 1, 3, 0, 1, 3, 0]),
    (80, [5, 3, 3, 4, 1, 3, 1, 0, 3, 1]),
    (90, [5, 3, 5, 3, 4, 1, 3, 3, 0, 3, 1]),
    (100, [6, 5, 3, 5, 3, 4, 3, 1, 3, 3, 0, 3, 1]),
    (110, [6, 5, 6, 3, 5, 3, 4, 3, 5, 1, 3, 3, 0, 1]),
]


def levels():
    names = []
    for i, (length, enemies) in enumerate(LEVELS):
        name = "Levels/Level_%d" % i
        names.append(name)
        player = aircraft_root("PlayerCombatAircraft", {
            "type": "PlayerCombatAircraft",
            "weaponSettings": {"searchTargetAngle": 60},
            "_settings": {"playerCombatAircraftUserInterface": "PlayerInfo"},
        })
        write(name, {
            "name": "Level_%d" % i,
            "components": [{"type": "Level", "m_MapLength": length,
                            "m_EnemiesData": [{"asset": "Enemies/Enemy_%d" % e} for e in enemies]}],
            "children": [{"name": "Player", "components": [{"type": "PlayerControl"}], "children": [player]}],
        })
    return names


def main():
    parts = catalogue()
    for tier in range(3):
        write("Body_%d" % tier, body(tier, parts["Body_%d" % tier]))
        write("Wing_%d" % tier, wing(tier, parts["Wing_%d" % tier]))
        write("Tail_%d" % tier, tail(tier, parts["Tail_%d" % tier]))
        gun(tier, parts["Gun_%d" % tier])
        missile(tier, parts["Missle_%d" % tier])
    for name, entry in parts.items():
        if name.startswith("Color"):
            color_scheme(name, entry)
    effects()
    enemy()
    print(json.dumps(levels()))


if __name__ == "__main__":
    main()
