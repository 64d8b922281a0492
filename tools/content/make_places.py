#!/usr/bin/env python3
"""Writes the fighting places beside the street of LEVEL 1: the Night Market and the Rooftops.

Each place has its own ground, props, palette, light, sky (assets/materials/skies/<Place>.json)
and music loop (assets/sounds/music_<place>.json; the AudioPlayer template lists it by the name
the scene's LevelInit plays), and a
twist of its own:
  Night Market - stalls under lanterns, and crates and barrels everywhere that hide meals;
  Rooftops     - a gap between two roofs, crossed by a narrow walkway of planks along the back
                 (a fall loses the round), and a weapon-rich roof past it.
The waves stand closer together than on the street: a bot that fights as soon as it can spends
at most a quarter of a level walking (LevelContent also draws the fights of a short level
together, see src/game/level/LevelContent.cpp).

Run from the repository root: python3 tools/content/make_places.py
"""
import copy
import importlib.util
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
_spec = importlib.util.spec_from_file_location("level1", os.path.join(HERE, "make_level1.py"))
L1 = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(L1)
box, look, span, fence = L1.box, L1.look, L1.span, L1.fence
Z_BACK, Z_FRONT = L1.Z_BACK, L1.Z_FRONT

START, END = 14.0, -82.0
LENGTH = START - END
MID = (START + END) / 2

# Five waves, the last with the leader: (name, fence x, [(kind, x, z)]). Enemies stand a few
# metres past the fence before theirs, so a fight starts soon after the player walks through.
WAVES = [
    ("Gate", -10.0, [("Brawler", -2.5, -1.6), ("Kicker", -4.0, 0.6), ("Brawler", -5.5, -0.4), ("Kicker", -6.5, 1.6)]),
    ("Second", -26.0, [("Brawler", -14.5, -1.2), ("Kicker", -16.0, 1.0), ("Bruiser", -18.0, 0.0), ("Brawler", -19.5, -2.2)]),
    ("Third", -44.0, [("Kicker", -31.0, -1.0), ("Bruiser", -32.5, 0.8), ("Counter", -34.0, -2.0), ("Brawler", -35.5, 1.2)]),
    ("Fourth", -60.0, [("Counter", -48.0, 0.2), ("Bruiser", -49.5, -1.8), ("Kicker", -51.0, 1.4), ("Brawler", -52.5, -0.6)]),
    ("The Leader", -80.5, [("Boss", -69.0, 0.0), ("Bruiser", -66.5, -2.0), ("Counter", -67.0, 1.6), ("Kicker", -71.0, -1.2)]),
]


def enemies(prefix):
    kids, waves, count = [], [], {}
    for w, (name, _, group) in enumerate(WAVES):
        ids = []
        for kind, x, z in group:
            count[kind] = count.get(kind, 0) + 1
            oid = "boss" if kind == "Boss" else f"e-{w}-{len(ids)}"
            label = kind if kind == "Boss" else f"{kind} {count[kind]}"
            kids.append({"name": label, "id": oid, "template": f"enemies/{kind}", "position": [x, 0, z]})
            ids.append(oid)
        waves.append({"WaveName": f"{prefix} {name}", "AreaCollider": {"ref": f"fence-{w}"},
                      "EnemyList": [{"ref": i} for i in ids]})
    return {"name": "Enemies", "children": kids}, waves


def fences():
    return {"name": "Fences", "children": [fence(i, fx, i == 0) for i, (_, fx, _) in enumerate(WAVES)]}


def rails(colour):
    return [
        {"name": "Front Rail", "layer": "Environment", "position": [MID, 1.5, Z_FRONT],
         "components": [{"type": "BoxCollider", "size": [LENGTH + 4, 3, 0.4]}]},
        {"name": "Back Wall", "layer": "Environment", "position": [MID, 1.5, Z_BACK],
         "components": [{"type": "BoxCollider", "size": [LENGTH + 4, 3, 0.4]}]},
        box("Wall Start", (START, 1.5, -3.1), (1, 3, 13.4), colour, "Environment"),
        box("Wall End", (END, 1.5, -3.1), (1, 3, 13.4), colour, "Environment"),
    ]


def placed(items):
    return {"name": "Items", "children": [{"name": n, "template": t, "position": [x, 0, z]} for n, t, (x, z) in items]}


# ---- the night market --------------------------------------------------------------------------

MARKET_STALLS = ["#B83B5E", "#F08A5D", "#6A2C70", "#F9ED69", "#3FC1C9", "#FC5185", "#364F6B"]


def market_ground():
    kids = [box("Ground", (MID, -0.5, 0), (LENGTH + 6, 1, 24), "#3B3444", "Environment", shadows=False)]
    # Painted tiles of the market floor instead of lane stripes.
    x, i = START - 3, 1
    while x > END + 3:
        kids.append(look(f"Tile {i}", (x, 0.01, -1.0), (2.6, 0.02, 2.6), "#4A4156" if i % 2 else "#443B50",
                         shadows=False))
        x -= 4.5
        i += 1
    kids.append(box("Kerb", (MID, 0.1, -4.0), (LENGTH + 4, 0.2, 0.3), "#8E7F9C", "Environment"))
    kids.append(box("Walkway", (MID, 0.08, -7.0), (LENGTH + 4, 0.16, 5.8), "#5A4E66", "Environment"))
    return {"name": "Market Floor", "children": kids + rails("#5B2A4A")}


def market_stalls():
    kids, x, i = [], START - 2, 0
    while x > END + 2:
        c = MARKET_STALLS[i % len(MARKET_STALLS)]
        kids.append({"name": f"Stall {i + 1}", "position": [x, 0, -9.0], "children": [
            look("Counter", (0, 0.55, 0.4), (3.4, 1.1, 1.0), "#5C4033"),
            look("Goods", (0, 1.25, 0.4), (3.0, 0.3, 0.8), MARKET_STALLS[(i + 3) % len(MARKET_STALLS)]),
            look("Post L", (-1.6, 1.5, 0.9), (0.1, 1.5, 0.1), "#2B2233", mesh="Cylinder"),
            look("Post R", (1.6, 1.5, 0.9), (0.1, 1.5, 0.1), "#2B2233", mesh="Cylinder"),
            look("Awning", (0, 3.0, 0.5), (3.6, 0.14, 2.0), c),
            look("Awning Trim", (0, 2.86, 1.5), (3.6, 0.3, 0.06), "#FFFFFF", shadows=False),
            look("Back", (0, 1.6, -0.6), (3.6, 3.2, 0.2), "#2E2538"),
        ]})
        x -= 4.4
        i += 1
    # Strings of lanterns across the back of the market, warm against the night.
    lanterns = ["#FFB347", "#FF6961", "#FDFD96", "#FF9AA2"]
    k = 0
    for lx in range(int(START) - 3, int(END), -3):
        kids.append(look(f"Lantern {k + 1}", (lx, 4.2 - 0.25 * (k % 2), -6.2), (0.45, 0.55, 0.45),
                         lanterns[k % len(lanterns)], mesh="Sphere", shadows=False))
        k += 1
    kids.append(look("Lantern Wire", (MID, 4.45, -6.2), (LENGTH, 0.03, 0.03), "#1A1520", shadows=False))
    # The market hall's dark bulk behind, with neon signs.
    signs = ["#FF3CAC", "#2BD2FF", "#FFE53B", "#7CFFCB"]
    for j, bx in enumerate(range(int(START), int(END) - 8, -11)):
        h = 9 + (j % 3) * 2
        kids.append({"name": f"Hall {j + 1}", "position": [bx, 0, -14.0], "children": [
            look("Body", (0, h / 2, 0), (10.4, h, 6), "#241C2E"),
            look("Neon", (0, h - 2.0, 3.05), (5.0, 0.9, 0.05), signs[j % len(signs)], shadows=False),
            look("Windows", (0, 3.2, 3.03), (8.0, 0.8, 0.05), "#FFD38A", shadows=False),
        ]})
    return {"name": "Stalls", "children": kids}


def market_props():
    return {"name": "Props", "children": [
        box("Cart 1", (-20.5, 0.6, -3.3), (2.2, 1.2, 1.3), "#8C3B2E", "Environment"),
        box("Cart 2", (-54.0, 0.6, -3.3), (2.2, 1.2, 1.3), "#2E6B8C", "Environment"),
        box("Fruit Boxes", (-39.0, 0.4, -3.3), (1.4, 0.8, 1.0), "#C9A227", "Environment"),
    ]}


def market_items():
    # The twist: crates and barrels line the whole market, and each crate hides a meal.
    items = [("Bat", "items/BatPickup", (3.0, -1.4)), ("Bottles", "items/BottlesPickup", (-23.0, -2.0)),
             ("Pipe", "items/PipePickup", (-46.0, 1.6)), ("Bat 2", "items/BatPickup", (-63.0, -1.6))]
    for i, x in enumerate(range(0, int(END) + 4, -6)):
        kind = "props/Crate" if i % 2 == 0 else "props/Barrel"
        items.append((f"{'Crate' if i % 2 == 0 else 'Barrel'} {i // 2 + 1}", kind, (x - 1.0, -3.2)))
    return placed(items)


# ---- the rooftops ------------------------------------------------------------------------------

# Along x: the gap between the two roofs, just before the second fence - a stretch every level
# walks over between two fights, whichever waves it fights (LevelContent draws the fights of a
# short level back along the roofs, never onto the gap).
GAP = (-22.0, -25.5)
BRIDGE_Z = (-4.0, -0.3)        # the walkway of planks across it, along the back of the roofs


def roof_ground():
    kids = []
    cx, w = span(START + 3, GAP[0])
    kids.append(box("Roof A", (cx, -0.5, 0), (w, 1, 24), "#6E6259", "Environment", shadows=False))
    cx, w = span(GAP[1], END - 3)
    kids.append(box("Roof B", (cx, -0.5, 0), (w, 1, 24), "#665B63", "Environment", shadows=False))
    cx, w = span(*GAP)
    bz, bd = (BRIDGE_Z[0] + BRIDGE_Z[1]) / 2, BRIDGE_Z[1] - BRIDGE_Z[0]
    kids.append(box("Plank", (cx, -0.1, bz), (w + 0.6, 0.2, bd), "#A0743C", "Environment"))
    kids.append(look("Plank Edge", (cx, 0.01, BRIDGE_Z[0]), (w + 0.6, 0.03, 0.08), "#FFC83D", shadows=False))
    kids.append(look("Plank Edge 2", (cx, 0.01, BRIDGE_Z[1]), (w + 0.6, 0.03, 0.08), "#FFC83D", shadows=False))
    # Far below: the street between the two buildings.
    kids.append(look("Alley Below", (cx, -14.0, 0), (w, 0.2, 24), "#1E2024", shadows=False))
    kids.append(look("Wall Near", (GAP[0] - 0.02, -7.0, 0), (0.04, 14, 24), "#4C433F", shadows=False))
    kids.append(look("Wall Far", (GAP[1] + 0.02, -7.0, 0), (0.04, 14, 24), "#463E45", shadows=False))
    kids.append({"name": "Kill Box", "layer": "Default", "position": [cx, -3.0, 0],
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [w + 1, 2.0, 26]},
                                {"type": "KillBox", "RestartOnPlayerKill": True, "RestartOnEnemyKill": False}]})
    # Parapets along the back edge (the front one is the invisible rail), broken at the gap.
    for name, (x0, x1) in (("Parapet A", (START + 2, GAP[0])), ("Parapet B", (GAP[1], END - 2))):
        pcx, pw = span(x0, x1)
        kids.append(box(name, (pcx, 0.45, -4.2), (pw, 0.9, 0.35), "#8A7D72", "Environment"))
    kids.append(look("Tar Strip A", (span(START, GAP[0])[0], 0.01, -1.0), (span(START, GAP[0])[1], 0.02, 0.4),
                     "#3A3432", shadows=False))
    kids.append(look("Tar Strip B", (span(GAP[1], END)[0], 0.01, -1.0), (span(GAP[1], END)[1], 0.02, 0.4),
                     "#3A3432", shadows=False))
    return {"name": "Roofs", "children": kids + rails("#7A5C4A")}


def roof_scenery():
    kids = []
    # The skyline below and behind: towers whose tops sit under the roof line, lit by the sunset.
    tones = ["#4B3B5C", "#6B4B6E", "#3E4A6B", "#7A5068", "#51456E"]
    for j, bx in enumerate(range(int(START) + 6, int(END) - 16, -9)):
        h = 6 + (j * 7) % 11
        kids.append({"name": f"Tower {j + 1}", "position": [bx, -12.0, -22.0 - (j % 3) * 5], "children": [
            look("Body", (0, h / 2 + 6, 0), (7.4, h + 12, 7.4), tones[j % len(tones)]),
            look("Windows", (0, h + 8, 3.72), (5.6, 0.8, 0.05), "#FFCF8A", shadows=False),
        ]})
    # Roof furniture along the back: vents, a water tower, chimneys, an antenna.
    kids += [
        look("Vent 1", (-5.0, 0.6, -6.2), (1.8, 1.2, 1.4), "#9BA3AB"),
        look("Vent 2", (-28.0, 0.6, -6.4), (1.8, 1.2, 1.4), "#9BA3AB"),
        look("Vent 3", (-58.0, 0.6, -6.2), (2.2, 1.2, 1.6), "#8E979F"),
        {"name": "Water Tower", "position": [-16.0, 0, -8.0], "children": [
            look("Tank", (0, 4.2, 0), (2.6, 1.6, 2.6), "#8B5A3C", mesh="Cylinder"),
            look("Cap", (0, 6.0, 0), (2.8, 0.5, 2.8), "#5E3B28", mesh="Cone"),
            look("Leg 1", (-0.9, 1.3, -0.9), (0.12, 1.3, 0.12), "#2A2522", mesh="Cylinder"),
            look("Leg 2", (0.9, 1.3, -0.9), (0.12, 1.3, 0.12), "#2A2522", mesh="Cylinder"),
            look("Leg 3", (-0.9, 1.3, 0.9), (0.12, 1.3, 0.12), "#2A2522", mesh="Cylinder"),
            look("Leg 4", (0.9, 1.3, 0.9), (0.12, 1.3, 0.12), "#2A2522", mesh="Cylinder")]},
        look("Chimney 1", (-48.0, 1.2, -7.8), (0.9, 2.4, 0.9), "#8C4A3C"),
        look("Chimney 2", (-70.0, 1.2, -7.8), (0.9, 2.4, 0.9), "#8C4A3C"),
        look("Antenna", (-64.0, 3.0, -8.5), (0.08, 3.0, 0.08), "#222222", mesh="Cylinder"),
        look("Stair Hut", (-76.0, 1.4, -7.6), (3.0, 2.8, 2.6), "#A08C7A"),
    ]
    return {"name": "Scenery", "children": kids}


def roof_items():
    # Past the plank the roof is rich in weapons: a rack and a spread of bats, pipes and bottles.
    return placed([
        ("Crate 1", "props/Crate", (-1.0, -3.2)), ("Barrel 1", "props/Barrel", (-18.0, -3.2)),
        ("Bat", "items/BatPickup", (-44.0, -1.2)), ("Pipe", "items/PipePickup", (-46.5, 1.2)),
        ("Bottles", "items/BottlesPickup", (-49.0, -2.0)), ("Weapon Rack", "props/WeaponRack", (-51.5, -3.0)),
        ("Bat 2", "items/BatPickup", (-56.0, 1.4)), ("Pipe 2", "items/PipePickup", (-62.0, -1.8)),
        ("Meal 1", "items/HealthPickup", (-30.0, -1.2)), ("Meal 2", "items/HealthPickup", (-66.0, 1.2)),
        ("Crate 2", "props/Crate", (-73.0, -3.2)),
    ])


# ---- shared -------------------------------------------------------------------------------------

PLACES = {
    "Night Market": {
        "slug": "market", "music": "MarketMusic", "sky": ("Night", "#D8B4FE", 1.35),
        "sun": {"rotation": [58, -40, 0], "color": "#B9A8FF", "intensity": 0.75, "shadowStrength": 0.6},
        "ambient": {"ambientSkyColor": "#5B4A8A", "ambientGroundColor": "#2A2233", "ambientIntensity": 1.2},
        "fog": {"fogDensity": 0.02, "fogStart": 18},
        "build": lambda: [market_ground(), market_stalls(), market_props(), market_items()],
        "music_shift": -2, "tempo": 124,
        "comment": "The night market: stalls under lanterns, neon on the hall behind, crates and barrels that hide "
                   "meals all along the way. Five waves behind fences, the last with the leader.",
    },
    "Rooftops": {
        "slug": "rooftop", "music": "RooftopMusic", "sky": ("Sunset", "#FFE2C8", 1.1),
        "sun": {"rotation": [28, 60, 0], "color": "#FFC08A", "intensity": 1.15, "shadowStrength": 0.8},
        "ambient": {"ambientSkyColor": "#F0A070", "ambientGroundColor": "#4A3440", "ambientIntensity": 1.0},
        "fog": {"fogDensity": 0.008, "fogStart": 30},
        "build": lambda: [roof_ground(), roof_scenery(), roof_items()],
        "music_shift": 3, "tempo": 150,
        "comment": "The rooftops at sunset: a narrow walkway of planks over the gap between two roofs (a fall "
                   "loses the round), a weapon-rich roof past it, the skyline below. Five waves behind fences, the last with "
                   "the leader.",
    },
}

NOTES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def transpose(token, shift):
    name = token[:-1]
    if name not in NOTES or not token[-1].isdigit():
        return token
    n = NOTES.index(name) + int(token[-1]) * 12 + shift
    return f"{NOTES[n % 12]}{n // 12}"


def write_music(place, setting):
    with open(os.path.join(ASSETS, "sounds", "music_fight.json")) as f:
        base = json.load(f)
    music = copy.deepcopy(base["music"])
    music["tempo"] = setting["tempo"]
    shift = setting["music_shift"]
    for inst in music["instruments"].values():
        if "note" in inst:
            inst["note"] = transpose(inst["note"], shift)
    for pattern in music["patterns"].values():
        for voice in ("bass", "lead"):
            if voice in pattern:
                pattern[voice] = " ".join(transpose(t, shift) for t in pattern[voice].split(" "))
        if setting["slug"] == "market":  # a lazier groove: the hats swing, the kick skips
            pattern["hat"] = "x . o x . o x . | o x . o x . o ."
        else:                         # the rooftops drive harder: a running hat and double kicks
            pattern["kick"] = pattern["kick"].replace("x . . . x . . . |", "x . . x x . . . |")
    music["sequence"] = ["a", "c", "b", "d"] * 2 if setting["slug"] == "market" else music["sequence"]
    out = {"comment": f"{place} loop: the fight loop moved {shift:+d} semitones, at {setting['tempo']} bpm, with its own "
                      f"groove. Written by tools/content/make_places.py.", "music": music}
    write(os.path.join("sounds", f"music_{setting['slug']}.json"), out, indent=None)


def write_sky(place, setting):
    look_name, tint, exposure = setting["sky"]
    mat = {"color": tint, "sky": look_name, "floats": [{"name": "_Rotation", "value": 0},
                                                       {"name": "_Exposure", "value": exposure}]}
    write(os.path.join("materials", "skies", f"{place.replace(' ', '')}.json"), mat)


def write(rel, data, indent=1):
    path = os.path.join(ASSETS, rel)
    with open(path, "w") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")
    print("wrote", os.path.normpath(path))


def scene(place, setting):
    enemy_root, waves = enemies(setting["slug"].title())
    sky = {"type": "RenderSettings", "skybox": f"skies/{place.replace(' ', '')}"}
    sky.update(setting["ambient"])
    sky.update(setting["fog"])
    sun = {"type": "Light", "shadowDistance": 45}
    sun.update({k: v for k, v in setting["sun"].items() if k != "rotation"})
    return {
        "comment": setting["comment"] + " Written by tools/content/make_places.py.",
        "objects": [
            {"name": "Level", "components": [{"type": "LevelInit", "createAudioPlayer": True, "createInputManager": True,
                                              "createUI": True, "createGameCamera": True,
                                              "showMenuAtStart1": "FarstScren", "LevelMusic": setting["music"]}]},
            {"name": "Waves", "components": [
                {"type": "LevelContent", "leader": {"ref": "boss"}},
                {"type": "EnemyWaveSystem", "MaxAttackers": 2, "EnemyWaves": waves,
                 "activateSlowMotionOnLastHit": True, "effectDuration": 1.5}]},
            {"name": "Sun", "rotation": setting["sun"]["rotation"], "components": [sun]},
            {"name": "Sky", "components": [sky]},
            {"name": "GameCamera", "template": "GameCamera", "position": [8, 2, 10],
             "components": [{"type": "CameraFollow", "MinLeft": 9, "MaxRight": END + 5, "UseWaveAreaCollider": True,
                             "AreaColliderViewOffset": 1.5}]},
        ] + setting["build"]() + [
            fences(), enemy_root,
            {"name": "Player", "template": "Player", "position": [8, 0, -1.0]},
        ],
    }


def main():
    for place, setting in PLACES.items():
        write(os.path.join("scenes", f"{place}.json"), scene(place, setting))
        write_sky(place, setting)
        write_music(place, setting)


if __name__ == "__main__":
    main()
