#!/usr/bin/env python3
"""Writes a random-play automation script: keys, taps, presses, drags and scene switches over
every scene of the game, for long headless runs (tools/soak.sh).

    tools/soak_script.py --seconds 3600 --seed 7 > soak.jsonl

The UI objects a scene shows are read from its file and the templates it uses, so taps and
drags land on real buttons, sliders and sticks; some go to paths that do not exist, as a careless
script would. The same seed gives the same script.
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

KEYS = ["LeftArrow", "RightArrow", "UpArrow", "DownArrow", "W", "A", "S", "D", "J", "K", "L", "P",
        "Space", "LeftShift", "RightShift", "Return", "Escape", "Tab", "F11", "JoystickA"]


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def ui_paths(assets, obj, parent, out, depth=0):
    """Paths of the objects under `obj` that carry a RectTransform (templates expanded)."""
    if depth > 16 or not isinstance(obj, dict):
        return
    components = list(obj.get("components", []))
    children = list(obj.get("children", []))
    name = obj.get("name")
    template = obj.get("template")
    if isinstance(template, str):
        found = [p for p in (os.path.join(assets, "templates", template + ".json"),
                             os.path.join(assets, "examples", "templates", template + ".json")) if os.path.isfile(p)]
        if found:
            path = found[0]
            root = load(path)
            name = name or root.get("name")
            components = list(root.get("components", [])) + components
            children = list(root.get("children", [])) + children
    name = name or "GameObject"
    here = parent + "/" + name if parent else name
    if any(isinstance(c, dict) and c.get("type") in ("RectTransform", "Button", "Slider", "Toggle", "ScrollRect")
           for c in components):
        out.append(here)
    for child in children:
        ui_paths(assets, child, here, out, depth + 1)


def scene_targets(assets, scene, binary):
    """UI paths of a scene: asked of the game itself when a binary is given (UI made at run time
    included), else read from the scene file."""
    if binary:
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "probe.jsonl")
            with open(script, "w", encoding="utf-8") as f:
                f.write('{"at": 1.5, "cmd": "dump", "components": ["RectTransform"], "objects": false}\n')
            run = subprocess.run([binary, "--headless", "--quiet", "--assets", assets, "--scene", scene,
                                  "--script", script, "--data-dir", os.path.join(tmp, "data")],
                                 capture_output=True, text=True, check=False)
            if run.returncode == 0 and run.stdout.strip():
                dump = json.loads(run.stdout.strip().splitlines()[-1])
                return sorted({c["path"] for c in dump["components"]})
    out = []
    for folder in (assets, os.path.join(assets, "examples")):
        path = os.path.join(folder, "scenes", scene + ".json")
        if os.path.isfile(path):
            for obj in load(path).get("objects", []):
                ui_paths(assets, obj, "", out)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    parser.add_argument("--seconds", type=float, default=600, help="game seconds the script covers")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--scene-seconds", type=float, default=40, help="mean time spent in a scene")
    parser.add_argument("--binary", help="freezebrawl-examples, to ask each scene for its UI objects")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    # The game's scenes and the examples' (run them with freezebrawl-examples, which has both).
    scenes = sorted(f[:-5] for folder in (args.assets, os.path.join(args.assets, "examples"))
                    if os.path.isdir(os.path.join(folder, "scenes"))
                    for f in os.listdir(os.path.join(folder, "scenes")) if f.endswith(".json"))
    targets = {s: scene_targets(args.assets, s, args.binary) for s in scenes}

    lines = []

    def emit(at, cmd, **fields):
        line = {"at": round(at, 4), "cmd": cmd}
        line.update(fields)
        lines.append(json.dumps(line))

    t = 0.0
    order = []
    while t < args.seconds:
        if not order:
            order = scenes[:]
            rng.shuffle(order)  # every scene once per round
        scene = order.pop()
        emit(t, "scene", name=scene)
        t += 0.1
        end = min(args.seconds, t + rng.uniform(0.5, 1.5) * args.scene_seconds)
        held = []  # (release time, path)
        ui = targets[scene]

        def target():
            # Now and then a path that is not there, as a careless script has.
            return "No/Such/Object" if not ui or rng.random() < 0.03 else rng.choice(ui)

        while t < end:
            t += rng.expovariate(1 / 0.15)
            for when, path in [h for h in held if h[0] <= t]:
                emit(when, "release", object=path)
                held.remove((when, path))
            r = rng.random()
            if r < 0.40 or (not ui and r < 0.9):
                key = rng.choice(KEYS)
                if rng.random() < 0.6:
                    emit(t, "key", key=key)
                else:
                    emit(t, "key", key=key, state="down")
                    emit(t + rng.uniform(0.05, 1.5), "key", key=key, state="up")
            elif r < 0.65:
                emit(t, "tap", object=target())
            elif r < 0.78:
                path = target()
                emit(t, "press", object=path)
                held.append((t + rng.uniform(0.05, 2.0), path))
            elif r < 0.93:
                path = target()
                emit(t, "drag", object=path, by=[round(rng.uniform(-400, 400), 1), round(rng.uniform(-300, 300), 1)])
                held.append((t + rng.uniform(0.05, 2.0), path))
            elif r < 0.98:
                emit(t, "dump", objects=False, prefs=["Coins", "SampleVisits"])
            else:
                emit(t, "set_pref", key=rng.choice(["Coins", "Level", "Sound"]), value=rng.randint(-5, 5000))
        for when, path in held:
            emit(max(when, t), "release", object=path)
        t += 0.1
    emit(args.seconds, "dump", objects=False, prefs=["Coins"])
    emit(args.seconds, "quit")
    # Lines are written in time order (releases were queued out of order above).
    lines.sort(key=lambda l: json.loads(l)["at"])
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
