#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of random play and checks what it left on disk:
the saved data must open as it is (nothing set aside as damaged, no store fault logged when the
game starts again), and every progress value on disk must be one the game held within the last
flush interval before the kill, or one the script set in the frames after the last dump (so
nothing older than that is lost, and nothing half-written appears). Progress carries over from round to round in one data folder, as on a phone.

    tools/kill_soak.py --binary build/test/freezebrawl --rounds 40 --seed 1 --out build/kill

The play is tools/soak_script.py's flows over the game's scenes, with a dump of the progress
keys every tenth of a second, so the values the game held are known. Exits non-zero on a finding.
"""

import argparse
import glob
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import time

GAME_SECONDS = 1500  # more than a run gets through before its kill
FLUSH_INTERVAL = 3.0  # the store's default (Prefs::kDefaultFlushInterval), in unscaled game seconds
KEYS = (["Best", "Best2", "cash", "Num", "Alock1", "Selected", "FeatureBought1", "FeatureBought2", "FeatureBought3",
         "FeatureOn1", "FeatureOn2", "FeatureOn3", "SoundOff", "MusicLevel", "EffectsLevel", "AudioLevelsSaved",
         "HitFeel", "ConsentAccepted", "EquippedCharacter", "SkyChoice"]
        + ["Alock%d" % n for n in range(3, 9)] + ["Selected%d" % n for n in range(3, 9)])
SCENES = "Start,LEVEL 1,RedLightField,Showroom,Stage"


def on_disk(data):
    """The values in the store file, read as they are (WAL included), without changing it."""
    path = os.path.join(data, "prefs.db")
    if not os.path.exists(path):
        return {}
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        return dict(db.execute("SELECT key, value FROM prefs"))
    finally:
        db.close()


def dumps_of(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            try:
                out.append(json.loads(line))
            except ValueError:
                pass  # the line being written when the process died
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True, help="the game (freezebrawl)")
    parser.add_argument("--rounds", type=int, default=30)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", default=os.path.join(here, "..", "build", "kill"))
    parser.add_argument("--interval", type=float, default=FLUSH_INTERVAL,
                        help="the flush interval the check allows for (a smaller one shows the check at work)")
    parser.add_argument("--max-wall", type=float, default=10.0, help="latest kill, in seconds after the start")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    data = os.path.join(args.out, "data")
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    probe_cache = os.path.join(args.out, "probe.json")
    findings = 0
    before = on_disk(data)
    inexact = 0
    for r in range(args.rounds):
        script = os.path.join(args.out, "round.jsonl")
        play = subprocess.run([sys.executable, os.path.join(here, "soak_script.py"), "--seconds", str(GAME_SECONDS),
                               "--seed", str(args.seed * 1000 + r), "--flows", "1", "--scenes", SCENES,
                               "--binary", args.binary, "--probe-cache", probe_cache],
                              capture_output=True, text=True, check=True, env=env).stdout.splitlines()
        probe = [json.dumps({"at": round(i * 0.1, 1), "cmd": "dump", "objects": False, "prefs": KEYS})
                 for i in range(int(GAME_SECONDS * 10))]
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(play + probe) + "\n")
        out = os.path.join(args.out, "round.dumps.jsonl")
        log = os.path.join(args.out, "round.log")
        for f in (out, log):
            if os.path.exists(f):
                os.remove(f)
        game = subprocess.Popen([args.binary, "--headless", "--quiet", "--scene", "Start", "--seed", str(r),
                                 "--script", script, "--out", out, "--data-dir", data, "--log", log],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        # Now and then while the store opens or is first created; mostly in play.
        wait = rng.uniform(0.0, 0.6) if rng.random() < 0.25 else rng.uniform(0.6, args.max_wall)
        time.sleep(wait)
        ended = game.poll() is not None
        game.send_signal(signal.SIGKILL)
        code = game.wait()
        dumps = dumps_of(out) if os.path.exists(out) else []
        last = dumps[-1]["unscaledTime"] if dumps else 0.0
        # What the game held since the last flush that must have happened before the kill.
        window = [d["prefs"] for d in dumps if d["unscaledTime"] >= last - args.interval - 0.2]
        if last < args.interval + 0.2:
            window.append({k: before.get(k, 0) for k in KEYS})  # perhaps nothing was saved yet
        # The frames after the last dump may have saved a newer value before the kill: those the
        # script set there are known.
        later = {}
        for line in play:
            cmd = json.loads(line)
            if cmd["cmd"] == "set_pref" and dumps and last < cmd["at"] <= last + 0.15:
                later.setdefault(cmd["key"], set()).add(cmd["value"])
        disk = on_disk(data)
        problems = []
        if ended:
            problems.append("the run ended by itself before the kill, exit code %d" % code)
        for key in KEYS:
            held = {w.get(key, 0) for w in window} | later.get(key, set())
            if disk.get(key, 0) not in held:
                problems.append("%s is %d on disk; within the last %.1f s the game held %s" %
                                (key, disk.get(key, 0), args.interval, sorted(held)))
        if window and not any(all(disk.get(k, 0) == w.get(k, 0) for k in KEYS) for w in window):
            inexact += 1  # a flush between two dumps: each value matched, not one dump as a whole
        damaged = glob.glob(os.path.join(data, "prefs.db.damaged-*"))
        if damaged:
            problems.append("set aside as damaged: " + ", ".join(damaged))
        # The game starts again on what is there.
        check = os.path.join(args.out, "check.jsonl")
        with open(check, "w", encoding="utf-8") as f:
            f.write(json.dumps({"at": 0, "cmd": "dump", "objects": False, "prefs": KEYS}) + "\n")
        again = subprocess.run([args.binary, "--headless", "--quiet", "--scene", "Start", "--script", check,
                                "--data-dir", data, "--log", log + ".again"],
                               capture_output=True, text=True, env=env, check=False)
        if again.returncode != 0:
            problems.append("the next start exited with %d" % again.returncode)
        else:
            seen = json.loads(again.stdout.strip().splitlines()[-1])["prefs"]
            for key in KEYS:
                if seen.get(key, 0) != disk.get(key, 0):
                    problems.append("the next start read %s = %d, the file holds %d" % (key, seen.get(key, 0), disk.get(key, 0)))
        with open(log + ".again", encoding="utf-8") as f:
            # The saved data, and the caches kept beside it (sounds, shaders, glyphs): whatever a
            # kill left half-written must be noticed and made again, quietly or with a warning,
            # never trusted.
            for l in f:
                if l.startswith("store:"):
                    problems.append("the next start logged: " + l.strip())
                elif l.startswith(("audio:", "render:")):
                    print("kill:   (the next start logged: %s)" % l.strip())
        print("kill: round %d: killed after %.2f s%s, at game time %.1f (%d dumps); Num %d, Best %d, cash %d%s" %
              (r + 1, wait, " (it had already ended)" if ended else "", last, len(dumps), disk.get("Num", 0),
               disk.get("Best", 0), disk.get("cash", 0), "" if not problems else "; FAULT"))
        for p in problems:
            print("kill:   " + p)
        if problems:
            findings += 1
            keep = os.path.join(args.out, "finding-%d" % (r + 1))
            subprocess.run(["cp", "-r", data, keep], check=False)
            for f in (script, out, log):
                subprocess.run(["cp", f, keep], check=False)
        before = on_disk(data)
    print("kill: %d rounds, %d with a finding; %d rounds matched value by value only (a flush between dumps)" %
          (args.rounds, findings, inexact))
    sys.exit(1 if findings else 0)


if __name__ == "__main__":
    main()
