#!/usr/bin/env python3
"""Writes assets/scenes/RedLightField.json: the red light, green light level.

The field runs along world -Z from the start line (z = 0) to the finish line (z = -44); the doll
stands on its platform past the finish (z = -54), between the red and the green lamp. The five
contestants start beside the player, each walking towards its own point past the finish; a toy
train runs along the left wall. Run it again after changing the layout.

The level carries its own round HUD (the clock, the count of rivals left) and its own end
screens ("ELIMINATED", "SURVIVED!"), drawn with the menus' shapes and colours.
"""
import importlib.util
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("economy_ui", os.path.join(HERE, "..", "make-economy-ui.py"))
E = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(E)
rt, full, img, text, node, call, button = E.rt, E.full, E.img, E.text, E.node, E.call, E.button
GOLD, GREEN, RED, PANEL, INK = E.GOLD, E.GREEN, E.RED, E.PANEL, E.INK

FINISH_Z = -44.0
DOLL_Z = -54.0
HALF_WIDTH = 10.0
LAMP_Z = DOLL_Z + 4.0


def box(name, pos, scale, color, collider=False, layer=None, mesh="Box", extra=None, shadows=True):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [{"color": color}]}]}
    if not shadows:
        o["components"][0]["castShadows"] = False
    if collider:
        o["components"].append({"type": "BoxCollider"})
    if layer:
        o["layer"] = layer
    if extra:
        o["components"][0]["materials"][0].update(extra)
    return o


def glow(value):
    return {"floats": [{"name": "_Emission", "value": value}]}


def lamp(name, x, color, halo, active):
    # A big round lamp on a tall post in front of the doll, sized to read from the start line;
    # the lit head with its halo is what switches, the dark glass stays behind it.
    return {"name": name + " Post", "position": [x, 0, LAMP_Z], "children": [
        box("Post", [0, 4.0, 0], [0.45, 4.0, 0.45], "#2B2B36", mesh="Cylinder"),
        box("Housing", [0, 8.5, 0], [5.0, 5.0, 0.9], "#1C1C24"),
        {"name": name, "id": name.lower().replace(" ", ""), "active": active, "position": [0, 8.5, 0.5], "children": [
            {"name": "Head", "scale": [4.0, 4.0, 0.6],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "castShadows": False,
                             "materials": [dict({"color": color}, **glow(1.0))]}]},
            {"name": "Halo", "position": [0, 0, -0.05], "rotation": [90, 0, 0], "scale": [4.7, 0.05, 4.7],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "castShadows": False,
                             "materials": [dict({"color": halo}, **glow(1.0))]}]}]},
        box(name + " Off", [0, 8.5, 0.42], [3.9, 3.9, 0.4], "#3A3A44", mesh="Sphere"),
    ]}


def finish_line():
    # A chequered band across the field with a striped post at each end: the finish reads as
    # one from the start line, in any light.
    parts = []
    squares = int(2 * HALF_WIDTH)
    for row in range(2):
        for i in range(squares):
            dark = (i + row) % 2 == 1
            parts.append(box("Square", [-HALF_WIDTH + 0.5 + i, 0.012, FINISH_Z + 0.25 - 0.5 * row], [1.0, 0.02, 0.5],
                             "#1A1A1A" if dark else "#FAFAFA", shadows=False))
    for side in (-1, 1):
        x = side * (HALF_WIDTH - 0.45)
        parts += [box("Post", [x, 2.0, FINISH_Z], [0.35, 2.0, 0.35], "#FAFAFA", mesh="Cylinder"),
                  box("Band", [x, 2.6, FINISH_Z], [0.37, 0.35, 0.37], "#E0263A", mesh="Cylinder"),
                  box("Band", [x, 1.4, FINISH_Z], [0.37, 0.35, 0.37], "#E0263A", mesh="Cylinder"),
                  box("Flag", [x - side * 0.9, 3.55, FINISH_Z], [1.6, 0.9, 0.08], "#FAFAFA", extra=glow(0.3)),
                  box("Flag Square", [x - side * 0.5, 3.78, FINISH_Z + 0.05], [0.4, 0.45, 0.04], "#1A1A1A"),
                  box("Flag Square", [x - side * 1.3, 3.78, FINISH_Z + 0.05], [0.4, 0.45, 0.04], "#1A1A1A"),
                  box("Flag Square", [x - side * 0.9, 3.33, FINISH_Z + 0.05], [0.4, 0.45, 0.04], "#1A1A1A")]
    return {"name": "Finish Line", "children": parts}


def light_banner():
    # The light told in words, big, between the doll and the player: popped in on each change.
    stretched = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5]}
    words = {"type": "Text", "font": "Bold", "alignH": "Center", "alignV": "Middle", "bestFit": True,
             "minSize": 30, "maxSize": 72, "raycastTarget": False}
    return {"name": "Light Banner", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortOrder": -4, "expandToFit": True},
        {"type": "LightBanner", "maxWidth": 520, "banner": {"ref": "lightbanner"}, "plate": {"ref": "bannerplate"},
         "label": {"ref": "bannerwords"}, "shadow": {"ref": "bannershadow"}}], "children": [
        {"name": "Banner", "id": "lightbanner", "active": False, "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
             "anchoredPosition": [0, -30], "sizeDelta": [520, 100]},
            {"type": "CanvasGroup", "interactable": False, "blocksRaycasts": False}], "children": [
            {"name": "Rim", "components": [
                dict({"type": "RectTransform", "sizeDelta": [10, 10]}, **stretched),
                {"type": "Image", "shape": "RoundedRect", "cornerRadius": 33.0, "color": "#FFFFFFE6", "raycastTarget": False}]},
            {"name": "Plate", "id": "bannerplate", "components": [
                dict({"type": "RectTransform", "sizeDelta": [0, 0]}, **stretched),
                {"type": "Image", "shape": "RoundedRect", "cornerRadius": 28.0, "color": "#E0263AF0", "raycastTarget": False}]},
            {"name": "Shadow", "id": "bannershadow", "components": [
                dict({"type": "RectTransform", "sizeDelta": [-40, -12], "anchoredPosition": [3, -4]}, **stretched),
                dict(words, color="#00000070")]},
            {"name": "Words", "id": "bannerwords", "components": [
                dict({"type": "RectTransform", "sizeDelta": [-40, -12]}, **stretched),
                dict(words, color="#FFFFFF")]}]}]}


# The race: the player walks 3.6 m/s. Each rival walks near that pace, so the pack stays round the
# player for the whole run to the line, and starts a little ahead or behind, so the quick ones
# overtake the slow ones on the way.
#   (start x, start z, speed, tracksuit colour)
RIVALS = [(2.2, 0.2, 3.45, "#2B9C88"),   # 1: shot at the first red
          (-2.4, 1.6, 3.85, "#F08A24"),  # 2: shot at the second red
          (4.4, -0.6, 3.3, "#8B5CF6"),   # 3: safe if it makes the line before time-out
          (-4.6, 2.4, 3.75, "#E8C21E"),  # 4: shot at the fourth red
          (6.4, -1.4, 3.2, "#3A7BD8")]   # 5: shot at the fifth red
SHOT_DELAY = 1.0  # seconds a due rival walks on into the red: the doll has turned round to it


def contestant(n, x, z, speed, color):
    cls = "PlayerMove" if n == 1 else "PlayerMove%d" % n
    return [
        {"name": "Target %d" % n, "id": "target%d" % n, "position": [x, 0, FINISH_Z - 4.0]},
        {"name": "Contestant %d" % n, "position": [x, 0, z], "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "isTrigger": True},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0.6, "minDistance": 6},
            {"type": cls, "speed": speed, "Shot": "Shot", "shotDelay": SHOT_DELAY, "target": {"ref": "target%d" % n}},
            {"type": "BlobShadow", "groundLayers": ["Environment"]},
        ], "children": [{"name": "Model", "template": "characters/Contestant%d" % n, "rotation": [0, 180, 0],
                         "components": [{"type": "HumanoidLook", "top": color, "bottom": color}]}]},
    ]


# ---- the round on screen -------------------------------------------------------------------

# Pieces of the shared level HUD that a race does without: the fight's buttons and bars. The
# thumb stick stays, and the player walks at one pace (no RUN). END goes too: it would show the
# elimination screen over a round still running; the pause panel's restart is the way out, and
# END's keys (Escape, a controller's Back) open the pause panel instead.
HUD_PIECES_PUT_AWAY = ["UI/TouchScreenControls/" + b for b in ("Punch", "Kick", "Jump", "Run", "Defend")] + \
                      ["UI/HUD/" + p for p in ("PlayerBar", "EnemyBar", "Combo", "Nameplates", "Hand", "Go", "End")]


def round_hud():
    # Above the level UI (sort order 5): no panel covers the clock. Hidden until PLAY.
    return {"name": "Clock Display", "id": "roundhud", "active": False, "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 5, "expandToFit": True}], "children": [
        {"name": "Plate", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -14], "sizeDelta": [300, 112]},
            {"type": "Image", "color": "#101018C0", "shape": "RoundedRect", "cornerRadius": 24.0, "raycastTarget": False}]},
        {"name": "Time", "id": "clocklabel", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -18], "sizeDelta": [290, 104]},
            {"type": "Text", "text": "02:00", "fontSize": 84, "color": "#22E05A", "raycastTarget": False}]},
        node("Rivals", rt((24, -96), (292, 104), (0, 1), None, (0, 1)), [img("#0B1020A6", radius=32)], [
            node("Caption", rt((24, 22), (180, 40), (0, 0.5), None, (0, 0.5)), [text("RIVALS LEFT", 24, "#C9D3E6", h="Left")]),
            node("Count", rt((-22, 22), (80, 56), (1, 0.5), None, (1, 0.5)), [text("5", 44, GOLD, h="Right")], id="rivalsleft"),
            node("Badges", rt((0, -24), (260, 44)), [], [rival_badge(n, i) for i, n in enumerate(range(1, 6))])])]}


def rival_number(n):
    with open(os.path.join(HERE, "..", "..", "assets", "templates", "characters", "Contestant%d.json" % n)) as f:
        look = next(c for c in json.load(f)["components"] if c["type"] == "HumanoidLook")
    return look["number"]


def rival_badge(n, i):
    # Each rival by its colour and the number on its back; dark once it is shot.
    color = RIVALS[n - 1][3]
    return node("Rival %d" % n, rt((-104 + 52 * i, 0), (44, 44)), [img(color, "Circle")], [
        node("Number", full(), [text(str(rival_number(n)), 20, "#FFFFFF")])], id="badge%d" % n)


def shot_fx():
    # The doll's muzzle flash and tracer (world objects, aimed when a shot is fired) and the red
    # flash over the view.
    flash = {"name": "Muzzle Flash", "id": "muzzleflash", "active": False, "scale": 1.3, "components": [
        {"type": "MeshRenderer", "mesh": "Sphere", "castShadows": False, "materials": [dict({"color": "#FFE27A"}, **glow(1.0))]}],
        "children": [{"name": "Core", "scale": 0.55, "components": [
            {"type": "MeshRenderer", "mesh": "Sphere", "castShadows": False,
             "materials": [dict({"color": "#FFFFFF"}, **glow(1.0))]}]}]}
    tracer = {"name": "Tracer", "id": "tracer", "active": False, "components": [
        {"type": "MeshRenderer", "mesh": "Box", "castShadows": False, "materials": [dict({"color": "#FFF2A0"}, **glow(1.0))]}]}
    red = {"name": "Shot Flash", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 1, "expandToFit": True}],
           "children": [node("Red", full(), [img("#E0102000", "Rect")], id="shotflash", active=False)]}
    return [flash, tracer, red]


def confetti():
    # Four bursts of colour over the player at the finish, let off by the round's screens.
    pieces = []
    for i, (color, x) in enumerate([("#FF3B5C", -1.6), ("#FFD23F", -0.5), ("#3AB8FF", 0.6), ("#4ADE80", 1.7)]):
        pieces.append({"name": "Burst %d" % (i + 1), "position": [x, 0, 0], "components": [
            {"type": "ParticleSystem", "duration": 0.6, "loop": False, "playOnAwake": False, "startLifetime": 2.6,
             "startSpeed": 7.5, "startSize": 0.22, "endSize": 0.8, "startColor": color, "endColor": color[:7] + "00",
             "variation": 0.5, "gravityModifier": 0.28, "emissionRate": 0, "bursts": [{"time": 0, "count": 60},
                                                                                     {"time": 0.3, "count": 40}],
             "shape": "Cone", "shapeAngle": 40, "shapeRadius": 0.6, "simulationSpace": "World", "randomSeed": 11 + i}]})
        pieces[-1]["rotation"] = [-90, 0, 0]
    return {"name": "Confetti", "id": "confetti", "position": [0, 0.5, FINISH_Z], "children": pieces}


def end_panel(title, title_color, accent, rows, action, id_):
    # A panel under the clock (its top 150 units from the screen's top), over a dimmed field.
    kids = [node("Accent", rt((0, -18), (220, 10), (0.5, 1)), [img(accent, radius=5)]),
            node("Title Shadow", rt((3, 122), (700, 100)), [text(title, 80, "#00000066")]),
            node("Title", rt((0, 126), (700, 100)), [text(title, 80, title_color)])]
    y = 46
    for name, words, size, color, rid in rows:
        # A prompt says "Tap" on a touch screen and "Press any key" once the keyboard is used.
        extra = [{"type": "InputPrompt"}] if name == "Prompt" else []
        kids.append(node(name, rt((0, y), (640, size + 12)), [text(words, size, color)] + extra, id=rid))
        y -= size + 26
    kids.append(action)
    return node("Panel", rt((0, -70), (740, 420)), [img(PANEL, radius=44)], kids)


def end_screens():
    over = end_panel("ELIMINATED", "#FF5A5F", "#FF5A5F", [
        ("Reason", "you moved on red", 38, "#FFFFFF", "endreason"),
        ("Time", "TIME LEFT 00:00", 28, "#C9D3E6", "endlasted"),
        ("Prompt", "Tap to try again", 26, "#9AA6C4", "endprompt")],
        button("Restart", (0, -150), (360, 96), "#FFC83D", "TRY AGAIN", [call("s-eliminated", "skip", "GameOverScrn")],
               label_color=INK), "endover")
    won = end_panel("SURVIVED!", GOLD, GOLD, [
        ("Time", "TIME LEFT 00:00", 34, "#FFFFFF", "endtime"),
        ("Rivals", "RIVALS WHO MADE IT 0 OF 5", 30, "#C9D3E6", "endrivals"),
        ("Reward", "+5738 TROPHIES", 34, GREEN, "endpaid")],
        button("Next", (0, -150), (400, 96), GREEN, "NEXT LEVEL", [call("s-survived", "Next", "Win")], id="endnext"),
        "endwon")
    backdrop = lambda: node("Backdrop", full(), [img("#0B1020B3", "Rect", raycast=True)])
    eliminated = node("Eliminated", full(), [
        {"type": "GameOverScrn", "text": {"ref": "endprompt"}, "subtext": {"ref": "endprompt"},
         "TextRestart": "Tap to try again", "speed": 3.5,
         "ColorTransition": {"colorKeys": [{"color": "#9AA6C4", "time": 0}, {"color": "#FFD76A", "time": 1}]}}],
        [backdrop(), over], id="s-eliminated", active=False)
    # Return / Space / A press NEXT LEVEL, as on a fighting level's win screen.
    survived = node("Survived", full(), [{"type": "Win"}, {"type": "ModalKeys", "confirm": {"ref": "endnext"}}],
                    [backdrop(), won], id="s-survived", active=False)
    # Under the level UI (sort order -1), so its fader still darkens and lifts the view.
    return {"name": "Round Screens", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortOrder": -1, "expandToFit": True},
        {"type": "RoundScreens", "eliminated": {"ref": "s-eliminated"}, "survived": {"ref": "s-survived"},
         "reason": {"ref": "endreason"}, "lasted": {"ref": "endlasted"}, "timeLeft": {"ref": "endtime"},
         "rivalsMade": {"ref": "endrivals"}, "paid": {"ref": "endpaid"}, "confetti": {"ref": "confetti"}}],
        "children": [eliminated, survived]}


def train():
    cars = []
    for i, color in enumerate(["#D83A3A", "#F2B53A", "#3A8FD8"]):
        z = 2.6 * i
        cars += [box("Car %d" % (i + 1), [0, 0.75, z], [1.3, 1.1, 2.2], color),
                 box("Roof %d" % (i + 1), [0, 1.4, z], [1.45, 0.18, 2.3], "#F4F4F4")]
        for side in (-0.68, 0.68):
            for dz in (-0.65, 0.65):
                cars.append(box("Wheel", [side, 0.3, z + dz], [0.55, 0.1, 0.55], "#1E1E1E", mesh="Cylinder"))
                cars[-1]["rotation"] = [0, 0, 90]
    cars.append(box("Chimney", [0, 1.75, -0.6], [0.35, 0.45, 0.35], "#2B2B36", mesh="Cylinder"))
    return [
        {"name": "Train End", "id": "trainend", "position": [-HALF_WIDTH - 2.2, 0, DOLL_Z - 8]},
        {"name": "Train", "position": [-HALF_WIDTH - 2.2, 0, 14], "components": [
            {"type": "Trainmoving", "speed": 5.0, "target": {"ref": "trainend"}}], "children": cars},
        box("Rail L", [-HALF_WIDTH - 2.9, 0.03, -24], [0.12, 0.06, 80], "#6B5B4B", shadows=False),
        box("Rail R", [-HALF_WIDTH - 1.5, 0.03, -24], [0.12, 0.06, 80], "#6B5B4B", shadows=False),
    ]


def scene():
    objects = [
        {"name": "Level", "components": [{"type": "LevelInit", "createAudioPlayer": True, "createInputManager": True,
                                           "createUI": True, "createGameCamera": False, "playMusic": False,
                                           "showMenuAtStart1": "FarstScren"}]},
        {"name": "Sun", "rotation": [52, 20, 0], "components": [
            {"type": "Light", "intensity": 1.15, "shadowStrength": 0.7, "shadowDistance": 70}]},
        {"name": "Sky", "components": [{"type": "RenderSettings", "skybox": "DemoSky", "fogDensity": 0.006, "fogStart": 60}]},
        {"name": "Field Camera", "position": [0, 6.5, 11], "components": [
            {"type": "FieldCamera", "height": 5.5, "behind": 10.0, "lookAhead": 20, "lookHeight": 0.2, "climb": 2.2, "course": 44,
             "rivals": 2, "rivalReach": 12, "maxPullBack": 5}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [
             {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 300},
             {"type": "AudioListener"}]}]},
    ]
    field = {"name": "Field", "children": [
        {"name": "Ground", "layer": "Environment", "position": [0, -0.5, -25],
         "components": [{"type": "BoxCollider", "size": [60, 1, 100]}]},
        box("Sand", [0, 0, -25], [2.0 * HALF_WIDTH / 10, 1, 7.6], "#E2C58E", mesh="Plane", shadows=False),
        box("Outside", [0, -0.01, -25], [10, 1, 12], "#7FA65A", mesh="Plane", shadows=False),
        box("Start Line", [0, 0.01, 0], [2 * HALF_WIDTH, 0.02, 0.35], "#F8F8F8", shadows=False),
        finish_line(),
        {"name": "Finish", "tag": "Fin", "position": [0, 1.5, FINISH_Z - 0.6],
         "components": [{"type": "BoxCollider", "size": [2 * HALF_WIDTH, 3, 1.0], "isTrigger": True}]},
        box("Wall Left", [-HALF_WIDTH - 0.5, 1.6, -23.5], [1, 3.2, 73], "#F0A3B8", collider=True, layer="Environment"),
        box("Wall Right", [HALF_WIDTH + 0.5, 1.6, -23.5], [1, 3.2, 73], "#F0A3B8", collider=True, layer="Environment"),
        box("Wall Back", [0, 1.6, 13.0], [2 * HALF_WIDTH + 2, 3.2, 1], "#F0A3B8", collider=True, layer="Environment"),
        box("Wall Far", [0, 1.6, DOLL_Z - 6], [2 * HALF_WIDTH + 2, 3.2, 1], "#9FD0E8", collider=True, layer="Environment"),
        box("Doll Platform", [0, 0.3, DOLL_Z], [6.5, 0.6, 5], "#C8A06A"),
    ]}
    for i, z in enumerate(range(-5, int(FINISH_Z), -5)):
        field["children"].append(box("Distance %d" % (i + 1), [0, 0.008, z], [2 * HALF_WIDTH, 0.01, 0.08], "#CDB07A",
                                     shadows=False))
    objects.append(field)
    # The tree behind the doll.
    objects.append({"name": "Tree", "position": [3.2, 0, DOLL_Z - 2.6], "children": [
        box("Trunk", [0, 2.2, 0], [0.45, 2.2, 0.45], "#6B4A2B", mesh="Cylinder"),
        box("Crown", [0, 5.0, 0], [3.2, 2.6, 3.2], "#3F8F3A", mesh="Sphere"),
        box("Crown Top", [0.4, 6.3, 0.2], [2.0, 1.8, 2.0], "#4FA348", mesh="Sphere"),
    ]})
    # The doll shoots from beside its head, on the field's side (its muzzle turns with it).
    objects.append({"name": "Doll", "position": [0, 0.6, DOLL_Z], "rotation": [0, -90, 0],
                    "components": [{"type": "DollRotate", "speed1": 200, "speed2": 200},
                                   {"type": "DollShot", "muzzle": {"ref": "muzzle"}, "flash": {"ref": "muzzleflash"},
                                    "tracer": {"ref": "tracer"}, "screenFlash": {"ref": "shotflash"}}],
                    "children": [{"name": "Model", "template": "characters/Doll", "rotation": [0, -90, 0], "scale": 4.3},
                                 {"name": "Muzzle", "id": "muzzle", "position": [-1.0, 6.0, 1.6]}]})
    objects.append({"name": "Lamps", "children": [lamp("Red Lamp", -7.0, "#FF2A2A", "#FF9A9A", False),
                                                  lamp("Green Lamp", 7.0, "#22E05A", "#A8FFC0", True)]})
    # A signal disc that spins above the doll and takes the light's colour.
    objects.append({"name": "Signal", "position": [0, 10.3, DOLL_Z - 1], "components": [
        {"type": "Rotate", "humanRenderMesh": {"ref": "signaldisc"}}], "children": [
        {"name": "Disc", "id": "signaldisc", "rotation": [90, 0, 0], "scale": [1.4, 0.12, 1.4],
         "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [dict({"color": "#22E05A"}, **glow(0.8))]}]},
        box("Stripe", [0, 0, 0.13], [2.6, 0.3, 0.05], "#F8F8F8")]})
    objects.append({"name": "Signal Pole", "position": [0, 5.0, DOLL_Z - 1.2], "scale": [0.15, 5.0, 0.15],
                    "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#2B2B36"}]}]})
    objects.append({"name": "Light Indicator", "components": [
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "RedLightGreenLight", "RedLight": {"ref": "redlamp"}, "GreenLight": {"ref": "greenlamp"},
         "Red": "RedLight", "Green": "GreenLight", "GreenLarge": {"ref": "chant"}, "GreenMusic": {"ref": "greentune"}}],
        "children": [{"name": "Long Green", "id": "chant", "components": [
            {"type": "AudioSource", "clip": "GreenTune", "playOnAwake": False, "volume": 0.9}]},
                     # The tune of every other green: it loops while the doll looks away, cut off at red.
                     {"name": "Green Tune", "id": "greentune", "components": [
            {"type": "AudioSource", "clip": "music_redlight", "loop": True, "playOnAwake": False, "volume": 0.65,
             "outputAudioMixerGroup": "Music"}]}]})
    objects.append({"name": "Clock", "components": [{"type": "Timer", "TimerText": {"ref": "clocklabel"},
                                                      "startOnPlay": True, "stopAtRoundEnd": True},
                                                     {"type": "RedLightStick"}]})
    objects.append(round_hud())
    objects.append({"name": "Round HUD", "components": [
        {"type": "RedLightHud", "hide": HUD_PIECES_PUT_AWAY, "pauseButton": "UI/HUD/Pause/Button",
         "round": {"ref": "roundhud"},
         "rivalsLeft": {"ref": "rivalsleft"}, "badges": [{"ref": "badge%d" % n} for n in range(1, 6)]}]})
    for n, (x, z, speed, color) in enumerate(RIVALS, start=1):
        objects += contestant(n, x, z, speed, color)
    objects += train()
    objects.append(light_banner())
    objects += shot_fx()
    objects.append(confetti())
    objects.append(end_screens())
    objects.append({"name": "Player", "template": "Player", "position": [0, 0, 0.6], "components": [
        {"type": "PlayerMovement", "ZSpeed": 3.6, "walkSpeed": 3.6},
        {"type": "PlayerCombat", "Shot": "Shot", "Cheer": "Cheer", "currentDirection": "Left"},
        {"type": "AudioSource", "playOnAwake": False}]})
    return {"comment": "The red light, green light field: start line, finish line (\"Fin\"), the doll past it between "
                       "the red and the green lamp, five numbered contestants, a toy train; the clock at the top of "
                       "the screen. Written by tools/content/make_redlight_field.py.",
            "objects": objects}


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    with open(os.path.join(root, "assets", "scenes", "RedLightField.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
