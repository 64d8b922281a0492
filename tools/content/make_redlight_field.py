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


def lamp(name, x, color, active):
    # A round lamp on a post; the bright head is what switches.
    return {"name": name + " Post", "position": [x, 0, DOLL_Z + 1.5], "children": [
        box("Post", [0, 2.8, 0], [0.3, 2.8, 0.3], "#2B2B36", mesh="Cylinder"),
        box("Housing", [0, 6.0, 0], [3.0, 3.0, 0.7], "#1C1C24"),
        {"name": name, "id": name.lower().replace(" ", ""), "active": active, "position": [0, 6.0, 0.4],
         "scale": [2.5, 2.5, 0.4],
         "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": [dict({"color": color}, **glow(1.0))]}]},
        box(name + " Off", [0, 6.0, 0.33], [2.4, 2.4, 0.3], "#3A3A44", mesh="Sphere"),
    ]}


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
            {"type": "FieldCamera", "height": 6.0, "behind": 8.5, "lookAhead": 20, "lookHeight": 0.5}],
         "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [
             {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 300},
             {"type": "AudioListener"}]}]},
    ]
    field = {"name": "Field", "children": [
        {"name": "Ground", "layer": "Environment", "position": [0, -0.5, -25],
         "components": [{"type": "BoxCollider", "size": [60, 1, 100]}]},
        box("Sand", [0, 0, -27], [2.0 * HALF_WIDTH / 10, 1, 7.2], "#E2C58E", mesh="Plane", shadows=False),
        box("Outside", [0, -0.01, -25], [10, 1, 12], "#7FA65A", mesh="Plane", shadows=False),
        box("Start Line", [0, 0.01, 0], [2 * HALF_WIDTH, 0.02, 0.35], "#F8F8F8", shadows=False),
        box("Finish Line", [0, 0.01, FINISH_Z], [2 * HALF_WIDTH, 0.02, 0.6], "#E0263A", shadows=False, extra=glow(0.35)),
        {"name": "Finish", "tag": "Fin", "position": [0, 1.5, FINISH_Z - 0.6],
         "components": [{"type": "BoxCollider", "size": [2 * HALF_WIDTH, 3, 1.0], "isTrigger": True}]},
        box("Wall Left", [-HALF_WIDTH - 0.5, 1.6, -26.75], [1, 3.2, 66.5], "#F0A3B8", collider=True, layer="Environment"),
        box("Wall Right", [HALF_WIDTH + 0.5, 1.6, -26.75], [1, 3.2, 66.5], "#F0A3B8", collider=True, layer="Environment"),
        box("Wall Back", [0, 1.6, 6.5], [2 * HALF_WIDTH + 2, 3.2, 1], "#F0A3B8", collider=True, layer="Environment"),
        box("Wall Far", [0, 1.6, DOLL_Z - 6], [2 * HALF_WIDTH + 2, 3.2, 1], "#9FD0E8", collider=True, layer="Environment"),
        box("Doll Platform", [0, 0.3, DOLL_Z], [5, 0.6, 4], "#C8A06A"),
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
                    "children": [{"name": "Model", "template": "characters/Doll", "rotation": [0, -90, 0]}]})
    objects.append({"name": "Lamps", "children": [lamp("Red Lamp", -5.0, "#FF2A2A", False),
                                                  lamp("Green Lamp", 5.0, "#22E05A", True)]})
    # A signal disc that spins above the doll and takes the light's colour.
    objects.append({"name": "Signal", "position": [0, 9.2, DOLL_Z - 1], "components": [
        {"type": "Rotate", "humanRenderMesh": {"ref": "signaldisc"}}], "children": [
        {"name": "Disc", "id": "signaldisc", "rotation": [90, 0, 0], "scale": [1.4, 0.12, 1.4],
         "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [dict({"color": "#22E05A"}, **glow(0.8))]}]},
        box("Stripe", [0, 0, 0.13], [2.6, 0.3, 0.05], "#F8F8F8")]})
    objects.append({"name": "Signal Pole", "position": [0, 4.2, DOLL_Z - 1.2], "scale": [0.15, 4.5, 0.15],
                    "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#2B2B36"}]}]})
    objects.append({"name": "Light Indicator", "components": [
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "RedLightGreenLight", "RedLight": {"ref": "redlamp"}, "GreenLight": {"ref": "greenlamp"},
         "Red": "RedLight", "Green": "GreenLight", "GreenLarge": {"ref": "chant"}}],
        "children": [{"name": "Long Green", "id": "chant", "components": [
            {"type": "AudioSource", "clip": "GreenTune", "playOnAwake": False, "volume": 0.9}]}]})
    objects.append({"name": "Clock", "components": [{"type": "Timer", "TimerText": {"ref": "clocklabel"}}]})
    objects.append({"name": "Clock Display", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortOrder": -5}], "children": [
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
