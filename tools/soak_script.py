#!/usr/bin/env python3
"""Writes a random-play automation script: keys, taps, presses, drags and scene switches over
every scene of the game, for long headless runs (tools/soak.sh).

    tools/soak_script.py --seconds 3600 --seed 7 > soak.jsonl

The UI objects a scene shows are read from its file and the templates it uses (or asked of the
game itself with --binary), so taps and drags land on real buttons, sliders and sticks; some go to
paths that do not exist, as a careless script would. Most visits to a game scene also play one of
its flows through the real buttons, as a player would: the consent panel, PLAY, a fighting level
cleared wave by wave up to the win screen and NEXT LEVEL, a death and the restart, pause and
resume, going to the background, the shops buying with coins, the coin pack answered by the
store, settings, the red-light field run to the finish or to an elimination. The same seed gives
the same script.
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
FIGHT_KEYS = ["LeftArrow", "RightArrow", "UpArrow", "DownArrow", "J", "K", "L", "Space", "LeftShift"]
# The game's stored keys that a careless script or a tampered save may set: progress, settings,
# the red-light blackboard and the ad slot.
PREF_KEYS = ["Best", "Best2", "cash", "Num", "ADS", "FB", "FB2", "Selected", "Selected3", "Alock3", "Alock8",
             "redgreen", "redgreen3", "Death", "Player", "PlayerDeath"]
# The red-light clock's green windows, in seconds after the field loads (the schedule is fixed).
GREENS = [(0, 5), (20, 25), (40, 45), (60, 65), (80, 85), (105, 120)]
PROGRESS = ["Best", "Best2", "cash", "Num", "Selected3", "Alock3"]
LEVELS_PROBED = 8  # level numbers whose fighting waves are asked of the game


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


def probe(binary, assets, scene, level=None):
    """Asks the game what a scene holds once it runs: its UI objects, buttons, fighters with hit
    points and fighting waves. `level` sets the level number first (it picks a level's waves)."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "probe.jsonl")
        with open(script, "w", encoding="utf-8") as f:
            if level is not None:
                f.write('{"at": 0, "cmd": "set_pref", "key": "Num", "value": %d}\n' % level)
                f.write('{"at": 0.05, "cmd": "scene", "name": %s}\n' % json.dumps(scene))
            f.write('{"at": 1.5, "cmd": "dump", "objects": false, "components": '
                    '["RectTransform", "Button", "HealthSystem", "EnemyWaveSystem"]}\n')
        run = subprocess.run([binary, "--headless", "--quiet", "--assets", assets, "--scene", scene,
                              "--script", script, "--data-dir", os.path.join(tmp, "data")],
                             capture_output=True, text=True, check=False)
        if run.returncode != 0 or not run.stdout.strip():
            return None
        dump = json.loads(run.stdout.strip().splitlines()[-1])
    found = {"scene": dump.get("scene", scene), "ui": set(), "buttons": set(), "fighters": [], "waves": []}
    for c in dump["components"]:
        if c["type"] == "RectTransform":
            found["ui"].add(c["path"])
        elif c["type"] == "Button":
            found["buttons"].add(c["path"])
        elif c["type"] == "HealthSystem" and c["path"] != "Player":
            found["fighters"].append(c["path"])
        elif c["type"] == "EnemyWaveSystem":
            for wave in c["fields"].get("EnemyWaves", []):
                found["waves"].append([e["ref"] for e in wave.get("EnemyList", []) if isinstance(e, dict) and "ref" in e])
            found["waveSystem"] = c["path"]
    found["ui"] = sorted(found["ui"])
    found["buttons"] = sorted(found["buttons"])
    return found


def scene_targets(assets, scene, binary):
    """What the script knows of a scene: asked of the game itself when a binary is given (UI made
    at run time included), else its UI objects read from the scene file."""
    if binary:
        found = probe(binary, assets, scene)
        if found:
            if found["scene"] == "LEVEL 1" or found["waves"]:
                found["levels"] = {n: probe(binary, assets, found["scene"], n) for n in range(1, LEVELS_PROBED + 1)}
            return found
    out = []
    for folder in (assets, os.path.join(assets, "examples")):
        path = os.path.join(folder, "scenes", scene + ".json")
        if os.path.isfile(path):
            for obj in load(path).get("objects", []):
                ui_paths(assets, obj, "", out)
    return {"scene": scene, "ui": out, "buttons": [], "fighters": [], "waves": []}


class Script:
    """The lines of the script being written, and the random choices behind them."""

    def __init__(self, rng):
        self.rng = rng
        self.lines = []

    def emit(self, at, cmd, **fields):
        line = {"at": round(at, 4), "cmd": cmd}
        line.update(fields)
        self.lines.append((line["at"], len(self.lines), json.dumps(line)))

    def tap(self, at, path):
        self.emit(at, "tap", object=path)

    def check(self, at):
        """A dump of what the screen shows and the progress, so a run can tell which flows it reached."""
        self.emit(at, "dump", objects=False, prefs=PROGRESS)

    def key_hold(self, at, key, seconds):
        self.emit(at, "key", key=key, state="down")
        self.emit(at + seconds, "key", key=key, state="up")

    def text(self):
        # Lines are written in time order (releases and key-ups are queued out of order).
        return "\n".join(l for _, _, l in sorted(self.lines)) + "\n"


# ---- flows: what a player does on a screen, through its real buttons ----
# Each takes the script, the start time and what is known of the scene, and returns the time at
# which it is done.

def play_fight(sc, t, seconds):
    """Fights with the keyboard for a while: walks, punches, kicks, jumps, blocks."""
    rng = sc.rng
    end = t + seconds
    while t < end:
        t += rng.expovariate(1 / 0.25)
        key = rng.choice(FIGHT_KEYS)
        if key in ("J", "K", "L") and rng.random() < 0.7:
            sc.emit(t, "key", key=key)
        else:
            sc.key_hold(t, key, rng.uniform(0.1, 1.2))
    return end


def flow_shops(sc, t, info):
    """The first screen's menus: character shop, feature shop, coin pack, free coins, settings, links."""
    rng = sc.rng
    menu = "UI/FarstScren/Menu/"
    if rng.random() < 0.7:  # coins to spend (as a rich save holds); both coin keys move together
        coins = rng.choice([0, 150, 2500, 20000, 500000])
        sc.emit(t, "set_pref", key="Best", value=coins)
        sc.emit(t, "set_pref", key="Best2", value=coins)
    for _ in range(rng.randint(1, 4)):
        choice = rng.random()
        if choice < 0.35:
            sc.tap(t, menu + "Shop")
            t += 0.6
            for _ in range(rng.randint(1, 5)):
                card = rng.randint(0, 7)
                sc.tap(t, "UI/Shop/Panel/Card%d/%s" % (card, rng.choice(["Buy", "Buy", "Owned/Equip"])))
                t += rng.uniform(0.1, 0.8)
            sc.check(t - 0.05)
            sc.tap(t, "UI/Shop/Panel/Close")
        elif choice < 0.6:
            sc.tap(t, menu + "Features")
            t += 0.6
            for _ in range(rng.randint(1, 4)):
                f = rng.randint(1, 3)
                sc.tap(t, "UI/ShopCaractersFeatures/Panel/Feature%d/%s" % (f, rng.choice(["Buy", "Own/Switch"])))
                t += rng.uniform(0.1, 0.8)
            sc.check(t - 0.05)
            sc.tap(t, "UI/ShopCaractersFeatures/Panel/Close")
        elif choice < 0.72:
            sc.tap(t, menu + "Pack")
            t += rng.uniform(0.2, 1.5)
            sc.emit(t, "purchase_reply", ok=rng.random() < 0.6)
            if rng.random() < 0.3:  # a second answer, for nothing
                sc.emit(t + 0.05, "purchase_reply")
        elif choice < 0.82:
            sc.tap(t, menu + "FreeCoins")
            t += 0.5
            sc.tap(t, "UI/Reward/Panel/" + rng.choice(["Add10", "Add3", "Skip"]))
        elif choice < 0.95:
            sc.tap(t, menu + "Settings")
            t += 0.5
            for _ in range(rng.randint(1, 3)):
                sc.tap(t, "UI/SETTINGS/Panel/" + rng.choice(["SoundOff", "SoundOn", "Privacy", "Quit"]))
                t += rng.uniform(0.2, 0.7)
            if rng.random() < 0.5:
                t = flow_controls(sc, t)
            sc.tap(t, "UI/SETTINGS/Panel/Close")
        else:
            sc.tap(t, "UI/FarstScren/Links/" + rng.choice(["MoreGames", "Privacy", "Rate"]))
        t += rng.uniform(0.3, 1.0)
    return t


def flow_controls(sc, t):
    """The touch-layout editor (controls dragged anywhere, switches flipped, sometimes reset) and
    the keys screen (a key asked for and given, or Back pressed while it waits)."""
    rng = sc.rng
    sc.tap(t, "UI/SETTINGS/Panel/Layout")
    t += 0.5
    for _ in range(rng.randint(1, 4)):
        what = rng.choice(["Punch", "Kick", "Jump", "Run", "Defend", "Joystick"])
        sc.emit(t, "drag", object="UI/TouchScreenControls/" + what, by=[rng.uniform(-600, 600), rng.uniform(-300, 300)])
        t += rng.uniform(0.1, 0.4)
        sc.emit(t, "release", object="UI/TouchScreenControls/" + what)
        t += 0.1
        if rng.random() < 0.4:
            sc.tap(t, "UI/ControlsEditor/Bar/" + rng.choice(["Grid", "Stick", "Fade", "Hand", "Reset"]))
            t += 0.2
    sc.tap(t, "UI/ControlsEditor/Bar/Done")
    t += 0.5
    sc.tap(t, "UI/SETTINGS/Panel/Keys")
    t += 0.5
    action = rng.choice(["Punch", "Kick", "Jump", "Left"])
    sc.tap(t, "UI/ControlKeys/Panel/Rows/%s/%s" % (action, rng.choice(["Key", "Pad"])))
    t += 0.3
    sc.emit(t, "key", key=rng.choice(KEYS))
    t += 0.3
    if rng.random() < 0.3:
        sc.tap(t, "UI/ControlKeys/Panel/Reset")
        t += 0.3
    # A key of the wrong kind leaves the row waiting: stop that first.
    sc.emit(t, "call", object="UI/ControlKeys", op="StopListening")
    t += 0.1
    if rng.random() < 0.5:
        sc.tap(t, "UI/ControlKeys/Panel/Done")
    else:
        sc.emit(t, "key", key="Escape")  # Back to the settings
    return t + 0.5


def flow_pause(sc, t):
    """Pause and resume (or restart) in play, and the app going to the background and back."""
    rng = sc.rng
    if rng.random() < 0.5:
        sc.tap(t, "UI/HUD/Pause/Button")
        t += rng.uniform(0.3, 2.0)
        sc.check(t - 0.05)
        if rng.random() < 0.3:
            sc.emit(t, "app_state", state="background")
            t += rng.uniform(0.1, 2.0)
            sc.emit(t, "app_state", state="foreground")
            t += 0.2
        sc.tap(t, "UI/HUD/Pause/Panel/Card/" + ("Resume" if rng.random() < 0.8 else "Restart"))
    else:
        sc.emit(t, "app_state", state="background")
        t += rng.uniform(0.05, 3.0)
        sc.emit(t, "app_state", state="foreground")
    return t + 0.3


def clear_level(sc, t, known):
    """Plays a fighting level to the win screen: each wave's enemies are beaten (a fight, then
    what is left of their hit points taken at once), the next fence is walked through, and
    NEXT LEVEL is tapped. Returns the time after the next level has loaded."""
    rng = sc.rng
    # A level without waves (the training ground) is won by beating everyone in it.
    waves = known["waves"] or [known["fighters"]]
    system = known.get("waveSystem", "Waves")
    for i, wave in enumerate(waves):
        t = play_fight(sc, t, rng.uniform(0.5, 4.0))
        if rng.random() < 0.15:
            t = flow_pause(sc, t)
        for enemy in wave:
            sc.emit(t, "call", object=enemy, op="SubstractHealth", arg=1000)
            t += rng.uniform(0.05, 0.6)
        if i + 1 < len(waves) and known["waves"]:
            t += rng.uniform(0.5, 2.0)
            sc.emit(t, "call", object=system, op="StartNewWave")  # the player walks into the opened fence
            t += 0.5
    t += 7.0  # slow motion, the fade, the win screen
    sc.check(t - 0.05)
    sc.tap(t, "UI/Win/Panel/Next")
    if rng.random() < 0.3:
        sc.tap(t + 0.08, "UI/Win/Panel/Next")  # a second tap while the level reloads
    return t + 2.5


def flow_fighting(sc, t, info, end):
    """A fighting level's flows until `end`, each from a fresh load of the level: the first
    screen's menus, PLAY, then winning, dying and restarting, pausing, or leaving by END."""
    rng = sc.rng
    levels = info.get("levels") or {}
    while t < end - 3:
        known = info
        if levels:
            # A chosen level number (as a save that has got that far): it picks the waves.
            level = rng.randint(1, LEVELS_PROBED)
            known = levels.get(level) or info
            sc.emit(t, "set_pref", key="Num", value=level)
        sc.emit(t, "scene", name=known["scene"])
        t += 1.2  # loaded, the first screen up
        if rng.random() < 0.4:
            t = flow_shops(sc, t, info)
        sc.tap(t, "UI/FarstScren/Play")
        t += 0.6
        r = rng.random()
        if r < 0.45:
            t = clear_level(sc, t, known)
            continue
        t = play_fight(sc, t, rng.uniform(1.0, 6.0))
        if r < 0.75:
            # Killed: the fall, the fade, the game-over screen, the restart.
            sc.emit(t, "call", object="Player", op="SubstractHealth", arg=rng.choice([1000, 20, 5]))
            t += rng.uniform(0.2, 1.0)
            if rng.random() < 0.5:
                sc.emit(t, "call", object="Player", op="SubstractHealth", arg=1000)
            t += 5.5
            sc.check(t - 0.05)
            sc.tap(t, "UI/GameOver/Restart")
            t += 2.0
        elif r < 0.9:
            t = flow_pause(sc, t)
            t = play_fight(sc, t, rng.uniform(0.5, 3.0))
        else:
            sc.tap(t, "UI/HUD/End")  # END asks first
            t += 0.3
            if rng.random() < 0.3:
                sc.tap(t, "UI/HUD/LeaveRound/Panel/Card/Stay")
                t += 0.3
                sc.tap(t, "UI/HUD/End")
                t += 0.3
            sc.tap(t, "UI/HUD/LeaveRound/Panel/Card/Leave")
            t += 1.2
            sc.check(t - 0.05)
            if rng.random() < 0.5:
                sc.emit(t, "scene", name=known["scene"])
                t += 1.2
                # On to the red-light field through the level map (level 3, opened for the run).
                sc.emit(t, "set_pref", key="LevelReached", value=3)
                sc.tap(t + 0.1, "UI/FarstScren/Menu/Map")
                sc.tap(t + 1.2, "UI/LevelMap/Viewport/Content/Level 3")
                return t + 3.2
    return t


def flow_red_light(sc, t, info, end):
    """The red-light field from its load: PLAY, then running on green only to the finish (and
    NEXT LEVEL), running through a red to be shot, or standing still to the time-out."""
    rng = sc.rng
    # The clock starts with PLAY (the scene loads at the end of the next frame).
    t0 = t + 0.05 + rng.uniform(0.3, 1.2)
    sc.tap(t0, "UI/FarstScren/Play")
    mode = rng.choice(["obey", "obey", "shot", "still", "stick"])
    if mode == "obey" or mode == "stick":
        for g0, g1 in GREENS[:4]:
            down = t0 + max(g0, 1.3) + rng.uniform(0.05, 0.4)
            up = t0 + g1 + rng.uniform(0.1, 0.5)  # a little into the red: stopped well before the grace
            if mode == "stick":
                sc.emit(down, "drag", object="UI/TouchScreenControls/Joystick/Knob", by=[rng.uniform(-30, 30), 200])
                sc.emit(up, "release", object="UI/TouchScreenControls/Joystick/Knob")
            else:
                sc.key_hold(down, "UpArrow", up - down)
        t = t0 + 70
        sc.check(t - 0.05)
        sc.tap(t, "Round Screens/Survived/Panel/Next")
        t += 2.0
    elif mode == "shot":
        sc.key_hold(t0 + 1.4, "UpArrow", rng.uniform(5, 9))
        t = t0 + 12
        sc.check(t - 0.05)
        sc.tap(t, "Round Screens/Eliminated/Panel/Restart")
        t += 2.0
    else:
        t = t0 + 124
        sc.check(t - 0.05)
        sc.tap(t, "Round Screens/Eliminated/Panel/Restart")
        t += 2.0
    return t


def flow_showroom(sc, t, info):
    """The showroom hub: shops, sky selection, character selection, free coins, then PLAY."""
    rng = sc.rng
    sc.emit(t, "set_pref", key="Best", value=rng.choice([0, 3000, 90000]))
    for _ in range(rng.randint(2, 6)):
        choice = rng.choice(["shop", "features", "sky", "select", "reward"])
        if choice == "shop":
            sc.tap(t, "UI/FarstScren/OpenShop")
            t += 0.5
            sc.tap(t, "UI/Shop/Panel/Card%d/Buy" % rng.randint(1, 7))
            t += 0.3
            sc.tap(t, "UI/Shop/Panel/Close")
        elif choice == "features":
            sc.tap(t, "UI/FarstScren/OpenShopCaractersFeatures")
            t += 0.5
            sc.tap(t, "UI/ShopCaractersFeatures/Panel/Feature%d/Buy" % rng.randint(1, 3))
            t += 0.3
            sc.tap(t, "UI/ShopCaractersFeatures/Panel/Close")
        elif choice == "sky":
            sc.tap(t, "UI/FarstScren/OpenSkySelect")
            t += 0.5
            sc.tap(t, "UI/SkySelect/SkyPanel/Panel/Sky%d" % rng.randint(1, 6))
            t += 0.3
            sc.tap(t, rng.choice(["UI/SkySelect/Done", "UI/SkySelect/SkyPanel/Panel/Close"]))
        elif choice == "select":
            sc.tap(t, "UI/FarstScren/OpenSelectCharacter")
            for _ in range(rng.randint(1, 9)):
                t += rng.uniform(0.1, 0.5)
                sc.tap(t, "UI/SelectCharacter/" + rng.choice(["Next", "Previous"]))
            t += 0.3
            sc.tap(t, "UI/SelectCharacter/Close")
        else:
            sc.tap(t, "UI/FarstScren/OpenReward")
            t += 0.5
            sc.tap(t, "UI/Reward/Panel/" + rng.choice(["Add10", "Add3", "Skip"]))
        t += rng.uniform(0.3, 1.0)
    if rng.random() < 0.4:
        sc.tap(t, "UI/FarstScren/Play")  # on to the training ground
        t += 2.0
    return t


def flow_start(sc, t, info, end):
    """The start-up scene hands over to the first level: the consent panel, then a level."""
    rng = sc.rng
    t += 1.0
    sc.check(t - 0.05)
    if rng.random() < 0.8:
        sc.tap(t, "Consent/Panel/Card/Accept")
    t += 0.5
    return t


def random_play(sc, t, end, info):
    """Random input over whatever the scene shows."""
    rng = sc.rng
    ui = info["ui"]
    buttons = info["buttons"]
    held = []  # (release time, path)

    def target():
        # Now and then a path that is not there, as a careless script has; mostly buttons.
        if not ui or rng.random() < 0.03:
            return "No/Such/Object"
        return rng.choice(buttons if buttons and rng.random() < 0.5 else ui)

    while t < end:
        t += rng.expovariate(1 / 0.15)
        for when, path in [h for h in held if h[0] <= t]:
            sc.emit(when, "release", object=path)
            held.remove((when, path))
        r = rng.random()
        if r < 0.40 or (not ui and r < 0.9):
            key = rng.choice(KEYS)
            if rng.random() < 0.6:
                sc.emit(t, "key", key=key)
            else:
                sc.key_hold(t, key, rng.uniform(0.05, 1.5))
        elif r < 0.65:
            sc.tap(t, target())
        elif r < 0.78:
            path = target()
            sc.emit(t, "press", object=path)
            held.append((t + rng.uniform(0.05, 2.0), path))
        elif r < 0.93:
            path = target()
            sc.emit(t, "drag", object=path, by=[round(rng.uniform(-400, 400), 1), round(rng.uniform(-300, 300), 1)])
            held.append((t + rng.uniform(0.05, 2.0), path))
        elif r < 0.975:
            sc.emit(t, "dump", objects=False, prefs=["Best", "cash", "Num"])
        elif r < 0.99:
            sc.emit(t, "app_state", state=rng.choice(["background", "foreground"]))
        else:
            value = rng.randint(-5, 5000) if rng.random() < 0.9 else rng.choice([-2147483648, 2147483647, -1])
            sc.emit(t, "set_pref", key=rng.choice(PREF_KEYS), value=value)
    for when, path in held:
        sc.emit(max(when, t), "release", object=path)
    return t


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    parser.add_argument("--seconds", type=float, default=600, help="game seconds the script covers")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--scene-seconds", type=float, default=40, help="mean time spent in a scene")
    parser.add_argument("--binary", help="freezebrawl-examples, to ask each scene for its UI objects")
    parser.add_argument("--scenes", help="comma-separated scenes to visit (default: every scene)")
    parser.add_argument("--probe-cache", help="file that keeps what --binary told of the scenes, for later runs")
    parser.add_argument("--flows", type=float, default=0.7,
                        help="share of game-scene visits that play one of the scene's flows")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    # The game's scenes and the examples' (run them with freezebrawl-examples, which has both).
    scenes = sorted(f[:-5] for folder in (args.assets, os.path.join(args.assets, "examples"))
                    if os.path.isdir(os.path.join(folder, "scenes"))
                    for f in os.listdir(os.path.join(folder, "scenes")) if f.endswith(".json"))
    if args.scenes:
        wanted = args.scenes.split(",")
        unknown = [s for s in wanted if s not in scenes]
        if unknown:
            parser.error("no such scene: " + ", ".join(unknown))
        scenes = wanted
    known = None
    if args.probe_cache and os.path.isfile(args.probe_cache):
        known = load(args.probe_cache)
        for info in known.values():  # JSON keys are text
            if "levels" in info:
                info["levels"] = {int(n): v for n, v in info["levels"].items()}
        if any(s not in known for s in scenes):
            known = None
    if known is None:
        known = {s: scene_targets(args.assets, s, args.binary) for s in scenes}
        if args.probe_cache:
            with open(args.probe_cache, "w", encoding="utf-8") as f:
                json.dump(known, f)

    sc = Script(rng)
    # The settings' QUIT GAME button is tapped too: the run goes on and counts it.
    sc.emit(0, "hold_quit")
    t = 0.0
    order = []
    while t < args.seconds:
        if not order:
            order = scenes[:]
            rng.shuffle(order)  # every scene once per round
        scene = order.pop()
        sc.emit(t, "scene", name=scene)
        t += 0.1
        end = min(args.seconds, t + rng.uniform(0.5, 1.5) * args.scene_seconds)
        info = known[scene]
        if rng.random() < args.flows:
            if scene == "Start":
                t = flow_start(sc, t, info, end)
                info = known.get("LEVEL 1", info)
                scene = info["scene"]
            if scene == "RedLightField":
                t = flow_red_light(sc, t, info, end)
            elif scene == "Showroom":
                t = flow_showroom(sc, t, info)
            elif info["fighters"] and "UI/FarstScren/Play" in info["buttons"]:
                t = flow_fighting(sc, t, info, end)
            # A flow may have left for another scene: random play goes on over what this one shows.
            end = max(end, t + 2.0)
        t = random_play(sc, t, end, info)
        t += 0.1
    sc.emit(t, "dump", objects=False, prefs=["Best", "cash", "Num"])
    sc.emit(t, "quit")
    sys.stdout.write(sc.text())


if __name__ == "__main__":
    main()
