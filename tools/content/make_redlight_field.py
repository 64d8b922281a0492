#!/usr/bin/env python3
"""Writes assets/scenes/RedLightField.json: the red light, green light level.

The field runs along world -Z from the start line (z = 0) to the finish line (z = -44); the doll
stands on its platform past the finish (z = -54), between the red and the green lamp. The five
contestants start beside the player, each walking towards its own point past the finish; a toy
train runs along the left wall. Run it again after changing the layout.
"""
import json
import os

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


def contestant(n, x, speed, target_x):
    cls = "PlayerMove" if n == 1 else "PlayerMove%d" % n
    return [
        {"name": "Target %d" % n, "id": "target%d" % n, "position": [target_x, 0, FINISH_Z - 4.0]},
        {"name": "Contestant %d" % n, "position": [x, 0, 0.6], "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "isTrigger": True},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0.6, "minDistance": 6},
            {"type": cls, "speed": speed, "Shot": "Shot", "target": {"ref": "target%d" % n}},
            {"type": "BlobShadow", "groundLayers": ["Environment"]},
        ], "children": [{"name": "Model", "template": "characters/Contestant%d" % n, "rotation": [0, 180, 0]}]},
    ]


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
                                           "createUI": True, "createGameCamera": False,
                                           "showMenuAtStart1": "FarstScren", "LevelMusic": "RedLightMusic"}]},
        {"name": "Sun", "rotation": [52, 20, 0], "components": [
            {"type": "Light", "intensity": 1.15, "shadowStrength": 0.7, "shadowDistance": 70}]},
        {"name": "Sky", "components": [{"type": "RenderSettings", "skybox": "DemoSky", "fogDensity": 0.006, "fogStart": 60}]},
        {"name": "Field Camera", "position": [0, 6.5, 11], "components": [
            {"type": "FieldCamera", "height": 5.5, "behind": 10.0, "lookAhead": 20, "lookHeight": 0.2, "climb": 2.2, "course": 44}],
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
    objects.append({"name": "Doll", "position": [0, 0.6, DOLL_Z], "rotation": [0, -90, 0],
                    "components": [{"type": "DollRotate", "speed1": 200, "speed2": 200}],
                    "children": [{"name": "Model", "template": "characters/Doll", "rotation": [0, -90, 0], "scale": 4.3}]})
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
         "Red": "RedLight", "Green": "GreenLight", "GreenLarge": {"ref": "chant"}}],
        "children": [{"name": "Long Green", "id": "chant", "components": [
            {"type": "AudioSource", "clip": "GreenTune", "playOnAwake": False, "volume": 0.9}]}]})
    objects.append({"name": "Clock", "components": [{"type": "Timer", "TimerText": {"ref": "clocklabel"}}, {"type": "RedLightStick"}]})
    objects.append({"name": "Clock Display", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortOrder": -5, "expandToFit": True}], "children": [
        {"name": "Plate", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -14], "sizeDelta": [300, 112]},
            {"type": "Image", "color": "#101018C0", "shape": "RoundedRect", "cornerRadius": 24.0, "raycastTarget": False}]},
        {"name": "Time", "id": "clocklabel", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -18], "sizeDelta": [290, 104]},
            {"type": "Text", "text": "02:00", "fontSize": 84, "color": "#22E05A",
             "raycastTarget": False}]}]})
    lanes = [(2.6, 1.0, 2.6), (-3.0, 1.15, -3.0), (5.4, 1.25, 5.4), (-6.0, 0.9, -6.0), (8.0, 1.05, 8.0)]
    for n, (x, speed, tx) in enumerate(lanes, start=1):
        objects += contestant(n, x, speed, tx)
    objects += train()
    objects.append(light_banner())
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
