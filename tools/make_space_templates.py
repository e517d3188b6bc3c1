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


def gun(tier, stats):
    write("Bullets/Bullet_%d" % tier, {
        "name": "Bullet_%d" % tier,
        "layer": "Bullet",
        "components": [
            {"type": "Bullet", "m_Shoot": "GunShot", "m_ShootImpact": "BulletHit",
             "m_Explode": {"asset": "Effects/BulletHit"}, "m_RotateSpeed": 2},
            {"type": "SphereCollider", "radius": 0.7, "isTrigger": True},
            {"type": "MeshRenderer",
             "primitives": [piece(CAPSULE, scale=(0.36, 2.0, 0.36), rotation=(90, 0, 0), segments=6)],
             "materials": [paint(BULLET_COLORS[tier], 0, BULLET_COLORS[tier], True)]},
        ],
    })
    write("Gun_%d" % tier, {
        "name": "Gun_%d" % tier,
        "components": [
            {"type": "Gun",
             "weaponSettings": {"damage": round(3 + 8 * stats["Power"], 2),
                                "delay": round(0.16 - 0.15 * stats["React"], 3), "speed": 45 + 5 * tier},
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
        "children": [
            {"name": "Trail", "id": "tail", "active": False, "position": [0, 0, -0.8],
             "components": [{"type": "ParticleSystem", "looping": True, "simulationSpace": 1,
                             "startLifetime": [0.5, 0.8], "startSpeed": [0.2, 0.6], "startSize": [0.5, 0.8],
                             "startColor": "#e6e6e6c0", "rateOverTime": 0, "rateOverDistance": 2.5,
                             "colorOverLifetime": [{"time": 0, "color": "#ffffffff"},
                                                   {"time": 1, "color": "#ffffff00"}],
                             "sizeOverLifetime": [[0, 0.6], [1, 1.8]], "maxParticles": 120}]},
            {"name": "Explosion", "id": "explosion", "active": False,
             "components": [explosion_particles(18, "#ffb347", 0.6, 6), {"type": "AutoDestroy", "lifetime": 1.5}]},
        ],
    })


def explosion_particles(count, color, life, speed):
    return {"type": "ParticleSystem", "looping": False, "duration": 0.2, "simulationSpace": 1, "shape": 0,
            "startLifetime": [life * 0.6, life], "startSpeed": [speed * 0.4, speed], "startSize": [0.5, 1.2],
            "startColor": color, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}], "drag": 1.5,
            "additive": True,
            "colorOverLifetime": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#40404000"}],
            "sizeOverLifetime": [[0, 0.5], [1, 1.6]], "maxParticles": count}


def effects():
    write("Effects/BulletHit", {
        "name": "BulletHit",
        "components": [explosion_particles(8, "#ffe08a", 0.3, 5), {"type": "AutoDestroy", "lifetime": 0.5}],
    })
    write("Effects/AircraftExplosion", {
        "name": "AircraftExplosion",
        "components": [explosion_particles(40, "#ff9933", 1.0, 12), {"type": "AutoDestroy", "lifetime": 3}],
        "children": [
            {"name": "Smoke", "components": [{
                "type": "ParticleSystem", "looping": False, "duration": 0.8, "simulationSpace": 1, "shape": 0,
                "startLifetime": [1.5, 2.5], "startSpeed": [1, 3], "startSize": [1.5, 2.5],
                "startColor": "#3a3a3ab0", "rateOverTime": 30, "drag": 0.8, "gravityModifier": -0.05,
                "colorOverLifetime": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#ffffff00"}],
                "sizeOverLifetime": [[0, 0.6], [1, 2]], "maxParticles": 40}]},
        ],
    })


def color_scheme(name, entry):
    write(name, {"name": name, "components": [{"type": "ColorBehaviour", "m_Colors": [
        {"Color": entry["Color1"], "MaterialIndex": 0}, {"Color": entry["Color2"], "MaterialIndex": 1}]}]})


def aircraft_root(name, component):
    component["_internalSettings"] = {"Destroy": {"asset": "Effects/AircraftExplosion"}, "main": {"ref": "main"},
                                      "wing": "", "body": "", "tail": ""}
    component["m_Death"] = "AircraftDeath"
    return {"name": name, "components": [component], "children": [{"name": "Main", "id": "main"}]}


def enemy():
    write("EnemyCombatAircraft", aircraft_root("EnemyCombatAircraft", {
        "type": "EnemyCombatAircraft",
        "weaponSettings": {"searchTargetAngle": 60},
        "enemySettings": {"enemyInfoUserInterface": "EnemyInfo"},
        # Closeness 0 (10 units away) .. 1 (touching) to how hard the pilot swerves.
        "m_AvoidCurve": [[0, 0, 0, 1.5], [0.5, 1.0, 2.5, 2.5], [1, 3.0, 3, 0]],
    }))


# Enemy loadouts per level: counts and tiers rise with the level.
LEVELS = [
    (90, [0]),
    (100, [0, 0]),
    (110, [0, 1]),
    (120, [1, 1, 0]),
    (130, [1, 2, 0]),
    (140, [2, 2, 1]),
    (150, [2, 3, 1, 0]),
    (160, [3, 3, 2, 1]),
    (170, [3, 4, 4, 2]),
    (180, [4, 4, 5, 3, 2]),
    (190, [5, 5, 4, 4, 3]),
    (200, [5, 5, 5, 4, 4, 3]),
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
