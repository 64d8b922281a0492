#!/usr/bin/env python3
"""Writes assets/scenes/LEVEL 1.json: the first fighting street.

The street runs from x = 14 (start) down to x = -96 (the end gate). Five waves wait behind
fences, the last with the leader; the LevelContent curve (assets/settings/LevelGrowth.json)
decides per level which of them, and which of their enemies, take part. A pit in the front
half of the street between the second and third waves drops whatever falls in onto a kill box.

Run from the repository root: python3 tools/content/make_level1.py
"""
import json
import os

START, END = 14.0, -96.0
LENGTH = START - END
MID = (START + END) / 2
Z_BACK, Z_FRONT = -9.7, 3.4
PIT_X = (-36.0, -39.5)      # right and left edge along x
PIT_Z = (0.4, 6.0)          # from the street's middle to beyond the front rail


def box(name, pos, size, color, layer=None, collider=True, shadows=True, children=None):
    o = {"name": name, "position": list(pos)}
    if layer:
        o["layer"] = layer
    if collider:
        o["components"] = [{"type": "BoxCollider", "size": list(size)}]
    look = {"type": "MeshRenderer", "mesh": "Box", "materials": [{"color": color}]}
    if not shadows:
        look["castShadows"] = False
    o["children"] = [{"name": "Look", "scale": list(size), "components": [look]}] + (children or [])
    return o


def look(name, pos, scale, color, mesh="Box", shadows=True):
    r = {"type": "MeshRenderer", "mesh": mesh, "materials": [{"color": color}]}
    if not shadows:
        r["castShadows"] = False
    return {"name": name, "position": list(pos), "scale": list(scale), "components": [r]}


def span(x0, x1):
    return (x0 + x1) / 2, abs(x0 - x1)


def street():
    kids = []
    # The ground, with the pit cut out of its front half.
    cx, w = span(START + 2, PIT_X[0])
    kids.append(box("Ground A", (cx, -0.5, 0), (w, 1, 24), "#59606E", "Environment", shadows=False))
    cx, w = span(PIT_X[1], END - 2)
    kids.append(box("Ground B", (cx, -0.5, 0), (w, 1, 24), "#59606E", "Environment", shadows=False))
    cx, w = span(*PIT_X)
    back_d = PIT_Z[0] + 12
    kids.append(box("Ground Pit Back", (cx, -0.5, -12 + back_d / 2), (w, 1, back_d), "#59606E", "Environment",
                    shadows=False))
    kids.append(box("Ground Pit Front", (cx, -0.5, (PIT_Z[1] + 12) / 2), (w, 1, 12 - PIT_Z[1]), "#59606E",
                    "Environment", shadows=False))
    # Lane stripes, left out over the pit.
    x, i = START - 2, 1
    while x > END + 2:
        if not (PIT_X[1] - 1.2 < x < PIT_X[0] + 1.2):
            kids.append(look(f"Stripe {i}", (x, 0.01, 0.6), (2.2, 0.02, 0.22), "#E8E8E8"))
            i += 1
        x -= 5
    kids.append(box("Kerb", (MID, 0.1, -4.0), (LENGTH + 4, 0.2, 0.3), "#B8B8B8", "Environment"))
    kids.append(box("Sidewalk", (MID, 0.08, -7.0), (LENGTH + 4, 0.16, 5.8), "#9A9AA2", "Environment"))
    kids.append({"name": "Front Rail", "layer": "Environment", "position": [MID, 1.5, Z_FRONT],
                 "components": [{"type": "BoxCollider", "size": [LENGTH + 4, 3, 0.4]}]})
    kids.append({"name": "Back Wall", "layer": "Environment", "position": [MID, 1.5, Z_BACK],
                 "components": [{"type": "BoxCollider", "size": [LENGTH + 4, 3, 0.4]}]})
    return {"name": "Street", "children": kids}


def ends():
    return {"name": "Ends", "children": [
        box("Wall Start", (START, 1.5, -3.1), (1, 3, 13.4), "#8C4A3C", "Environment"),
        box("Wall End", (END, 1.5, -3.1), (1, 3, 13.4), "#8C4A3C", "Environment"),
        look("Cap Start", (START, 3.05, -3.1), (1.2, 0.1, 13.6), "#5E3128"),
        look("Cap End", (END, 3.05, -3.1), (1.2, 0.1, 13.6), "#5E3128"),
    ]}


def pit():
    cx, w = span(*PIT_X)
    cz, d = (PIT_Z[0] + Z_FRONT) / 2, Z_FRONT - PIT_Z[0]
    kids = [
        look("Hole", (cx, -3.0, (PIT_Z[0] + PIT_Z[1]) / 2), (w, 0.2, PIT_Z[1] - PIT_Z[0]), "#0C0D12", shadows=False),
        look("Wall Back", (cx, -1.5, PIT_Z[0] + 0.02), (w, 3, 0.04), "#2A2D36", shadows=False),
        look("Wall Right", (PIT_X[0] - 0.02, -1.5, (PIT_Z[0] + PIT_Z[1]) / 2), (0.04, 3, PIT_Z[1] - PIT_Z[0]), "#22252D",
             shadows=False),
        look("Wall Left", (PIT_X[1] + 0.02, -1.5, (PIT_Z[0] + PIT_Z[1]) / 2), (0.04, 3, PIT_Z[1] - PIT_Z[0]), "#22252D",
             shadows=False),
        {"name": "Kill Box", "layer": "Default", "position": [cx, -2.0, (PIT_Z[0] + PIT_Z[1]) / 2],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [w + 1, 1.6, PIT_Z[1] - PIT_Z[0] + 1]},
                        {"type": "KillBox", "RestartOnPlayerKill": True, "RestartOnEnemyKill": False}]},
    ]
    # Warning stripes along the edges.
    n = 7
    for i in range(n):
        x = PIT_X[0] - (i + 0.5) * w / n
        kids.append(look(f"Warning {i + 1}", (x, 0.012, PIT_Z[0] - 0.18), (w / n * 0.98, 0.02, 0.3),
                         "#FFC83D" if i % 2 == 0 else "#1B1B1F", shadows=False))
    for side, x in (("Right", PIT_X[0] + 0.18), ("Left", PIT_X[1] - 0.18)):
        for i in range(3):
            z = PIT_Z[0] + (i + 0.5) * d / 3
            kids.append(look(f"Warning {side} {i + 1}", (x, 0.012, z), (0.3, 0.02, d / 3 * 0.98),
                             "#FFC83D" if i % 2 == 0 else "#1B1B1F", shadows=False))
    # No cones or posts at the edge: the lane runs behind it, and anything standing there would
    # stand between the camera and the fighters' feet. The flat stripes mark it.
    del cz
    return {"name": "Pit", "children": kids}


def fence(i, x, active):
    # Solid while its wave is fought; a pass-through trigger once the wave is cleared. On the
    # Default layer so that the units' wall probes ignore it and only the bodies are stopped.
    z0, z1 = Z_BACK, Z_FRONT
    cz, d = (z0 + z1) / 2, z1 - z0
    kids = []
    for k in range(5):
        kids.append(look(f"Post {k + 1}", (0, 1.1, z0 + k * d / 4), (0.16, 1.1, 0.16), "#2A2D36", mesh="Cylinder"))
    for k, y in enumerate((0.5, 1.25, 2.0)):
        kids.append(look(f"Bar {k + 1}", (0, y, cz), (0.1, 0.16, d), "#E5484D" if k != 1 else "#F2F2F2"))
    kids.append(look("Mesh", (0, 1.1, cz), (0.03, 2.1, d), "#C8CDD860", shadows=False))
    return {"name": f"Fence {i + 1}", "id": f"fence-{i}", "layer": "Default", "active": active,
            "position": [x, 0, 0], "components": [{"type": "BoxCollider", "center": [0, 1.5, cz], "size": [0.4, 3, d]}],
            "children": kids}


WAVES = [
    ("Alley Mouth", -12.0, [("Brawler", -3.5, -1.6), ("Kicker", -5.0, 0.6), ("Brawler", -6.5, -0.4), ("Kicker", -7.5, 1.6)]),
    ("Market", -31.0, [("Brawler", -20.0, -1.2), ("Kicker", -21.5, 1.0), ("Bruiser", -24.0, 0.0), ("Brawler", -26.0, -2.2)]),
    ("Pit Edge", -55.0, [("Kicker", -44.0, -1.0), ("Bruiser", -46.0, 0.8), ("Counter", -48.0, -2.0), ("Brawler", -50.0, 1.2)]),
    ("Yard", -73.0, [("Counter", -62.0, 0.2), ("Bruiser", -64.0, -1.8), ("Kicker", -66.0, 1.4), ("Brawler", -67.5, -0.6)]),
    ("The Leader", -94.5, [("Boss", -84.0, 0.0), ("Bruiser", -81.5, -2.0), ("Counter", -82.0, 1.6), ("Kicker", -86.5, -1.2)]),
]


def enemies():
    kids, waves, count = [], [], {}
    for w, (name, fx, group) in enumerate(WAVES):
        ids = []
        for kind, x, z in group:
            count[kind] = count.get(kind, 0) + 1
            oid = "boss" if kind == "Boss" else f"e-{w}-{len(ids)}"
            label = kind if kind == "Boss" else f"{kind} {count[kind]}"
            kids.append({"name": label, "id": oid, "template": f"enemies/{kind}", "position": [x, 0, z]})
            ids.append(oid)
        waves.append({"WaveName": name, "AreaCollider": {"ref": f"fence-{w}"}, "EnemyList": [{"ref": i} for i in ids]})
    return {"name": "Enemies", "children": kids}, waves


def fences():
    return {"name": "Fences", "children": [fence(i, fx, i == 0) for i, (_, fx, _) in enumerate(WAVES)]}


def items():
    # Crates and barrels stand along the back of the street, by the kerb: the camera looks down
    # the street from its front, so a prop in the front half would stand between it and the fight.
    placed = [
        ("Bat", "items/BatPickup", (2.0, -1.4)), ("Crate 1", "props/Crate", (-1.0, -3.2)),
        ("Barrel 1", "props/Barrel", (-9.5, -3.2)), ("Meal 1", "items/HealthPickup", (-15.0, 1.6)),
        ("Pipe", "items/PipePickup", (-17.0, -1.8)), ("Crate 2", "props/Crate", (-28.0, -3.2)),
        ("Barrel 2", "props/Barrel", (-33.5, -3.2)), ("Bottles", "items/BottlesPickup", (-42.0, -2.2)),
        ("Crate 3", "props/Crate", (-52.0, -3.2)), ("Meal 2", "items/HealthPickup", (-58.0, -1.6)),
        ("Bat 2", "items/BatPickup", (-60.0, 1.8)), ("Barrel 3", "props/Barrel", (-70.0, -3.2)),
        ("Meal 3", "items/HealthPickup", (-76.0, 1.2)), ("Pipe 2", "items/PipePickup", (-77.5, -1.6)),
        ("Crate 4", "props/Crate", (-91.5, -3.2)), ("Weapon Rack", "props/WeaponRack", (-78.5, -3.0)),
    ]
    return {"name": "Items", "children": [{"name": n, "template": t, "position": [x, 0, z]} for n, t, (x, z) in placed]}


def props():
    return {"name": "Props", "children": [
        box("Dumpster 1", (-18.5, 0.7, -3.2), (2.6, 1.4, 1.4), "#2F7D5B", "Environment"),
        box("Dumpster 2", (-65.5, 0.7, -3.2), (2.6, 1.4, 1.4), "#2F5F7D", "Environment"),
        box("Low Wall", (-88.0, 0.35, -3.0), (3.0, 0.7, 0.6), "#8D8D93", "Environment"),
        box("Stack 1", (-45.0, 0.5, -3.3), (1.0, 1.0, 1.0), "#A8682F", "Environment"),
        box("Stack 2", (-45.0, 1.4, -3.3), (0.8, 0.8, 0.8), "#C48A4A", "Environment"),
    ]}


def scenery():
    colours = ["#3C4E8C", "#5E3A52", "#4A6B52", "#2F6E73", "#8C7A58", "#6A4A8C", "#A2553F"]
    heights = [7, 11, 7, 9, 11, 7, 9, 5]
    kids, x, i = [], START, 0
    while x > END - 6:
        w = 6.6 if i % 3 else 7.6
        h = heights[i % len(heights)]
        c = colours[i % len(colours)]
        kids.append({"name": f"Building {i + 1}", "position": [x, 0, -12.5], "children": [
            look("Body", (0, h / 2, 0), (w, h, 6), c),
            look("Roof", (0, h + 0.15, 0), (w + 0.3, 0.3, 6.3), "#262B38"),
            look("Door", (0, 1.1, 3.02), (1.4, 2.2, 0.05), "#1E2230"),
            look("Windows 1", (0, 3.4, 3.02), (w - 1.2, 1.0, 0.05), "#8FA3C4", shadows=False),
            look("Windows 2", (0, 5.6, 3.02), (w - 1.2, 1.0, 0.05), "#8FA3C4", shadows=False) if h > 6 else
            look("Sign", (0, 4.2, 3.04), (w - 2.0, 0.8, 0.05), "#FFC83D", shadows=False),
        ]})
        x -= w + 0.4
        i += 1
    for k, lx in enumerate(range(12, int(END), -12)):
        kids.append({"name": f"Lamp {k + 1}", "position": [lx, 0, -5.6], "children": [
            look("Pole", (0, 1.9, 0), (0.12, 1.9, 0.12), "#1E2230", mesh="Cylinder"),
            look("Light", (0, 3.9, 0), (0.35, 0.35, 0.35), "#F4E9C8", mesh="Sphere"),
        ]})
    return {"name": "Scenery", "children": kids}


def main():
    enemy_root, waves = enemies()
    scene = {
        "comment": "The first fighting street, longer than the Stage: five waves behind fences (the last with the "
                   "leader), weapons, meals and breakable props along the way, a pit with a kill box between the "
                   "second and third waves. LevelContent fits the waves to the level number before the wave "
                   "system starts. Written by tools/content/make_level1.py.",
        "objects": [
            {"name": "Level", "components": [{"type": "LevelInit", "createAudioPlayer": True, "createInputManager": True,
                                              "createUI": True, "createGameCamera": True,
                                              "showMenuAtStart1": "FarstScren", "LevelMusic": "Music"}]},
            {"name": "Waves", "components": [
                {"type": "LevelContent", "leader": {"ref": "boss"}},
                {"type": "EnemyWaveSystem", "MaxAttackers": 2, "EnemyWaves": waves,
                 "activateSlowMotionOnLastHit": True, "effectDuration": 1.5, "loadNewLevel": True,
                 "levelName": "RedLightField"}]},
            {"name": "Sun", "rotation": [50, -30, 0],
             "components": [{"type": "Light", "intensity": 1.1, "shadowStrength": 0.75, "shadowDistance": 45}]},
            {"name": "Sky", "components": [{"type": "RenderSettings", "skybox": "DemoSky", "fogDensity": 0.012,
                                            "fogStart": 25}]},
            {"name": "GameCamera", "template": "GameCamera", "position": [8, 2, 10],
             "components": [{"type": "CameraFollow", "MinLeft": 9, "MaxRight": END + 5, "UseWaveAreaCollider": True,
                             "AreaColliderViewOffset": 1.5}]},
            street(), ends(), pit(), props(), scenery(), items(), fences(), enemy_root,
            {"name": "Player", "template": "Player", "position": [8, 0, 0]},
        ],
    }
    path = os.path.join("assets", "scenes", "LEVEL 1.json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
