#!/usr/bin/env python3
"""Makes every picture the docs show, each from a fresh data folder, into docs/.

    python3 tools/make_pictures.py                 # every picture (a few minutes)
    python3 tools/make_pictures.py --only redlight # the runs whose name holds "redlight"
    python3 tools/make_pictures.py --list          # the pictures each run makes

The runs use an invisible window (SDL_VIDEODRIVER=offscreen: Mesa's software GL, no display
needed) of build/release/freezebrawl (--binary to use another build). Each run starts from a
new, empty data folder, so its screens are a new player's (the consent panel on the first run,
no progress), never the machine's own saved game. A run may first play some scripts headless
in that folder (to reach a level, say). Scripts name their files relative to the project folder
("docs/..."); a file a script writes elsewhere is a fault. tools/check_doc_pictures.py (a test)
checks that every picture in docs/ is referenced by a page and made by one of these runs.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))

# name, scene, script, extra arguments, scripts played headless first in the same data folder
RUNS = [
    ("stage-walk", "Stage", "tools/content/stage-screenshots.jsonl", [], []),
    ("stage-fight", "Stage", "tools/content/stage-fight-screenshots.jsonl", [], []),
    ("enemy-fight", "Stage", "tools/content/enemy-fight-screenshots.jsonl", [], []),
    ("arena", "Arena", "tools/content/arena-screenshot.jsonl", [], []),
    ("level1", "LEVEL 1", "tools/content/level1-screenshots.jsonl", [], []),
    ("level1-gameover", "LEVEL 1", "tools/content/level1-gameover-screenshot.jsonl", [], []),
    ("level2", "LEVEL 1", "tools/content/level2-screenshot.jsonl", [], ["tools/content/level2-screenshot.jsonl"]),
    ("redlight", "RedLightField", "tools/content/redlight-screenshots.jsonl", ["--window", "1280x720"], []),
    ("redlight-caught", "RedLightField", "tools/content/redlight-caught-screenshot.jsonl", ["--window", "1280x720"], []),
    ("redlight-win", "RedLightField", "tools/content/redlight-win-screenshot.jsonl", ["--window", "1280x720"], []),
    ("menus", "LEVEL 1", "docs/menus/menu-screens.jsonl", [], []),
    ("controls", "LEVEL 1", "tools/content/controls-screenshots.jsonl", ["--window", "1280x720"], []),
    ("controls-left", "LEVEL 1", "tools/content/controls-left-handed.jsonl", ["--window", "1280x720"], []),
    ("controls-pad", "LEVEL 1", "tools/content/controls-controller.jsonl", ["--window", "1280x720"], []),
    ("economy", "Showroom", "docs/economy/showroom-screens.jsonl", [], []),
    ("anim-poses", "AnimPoseSheet", "docs/anim/player-poses.jsonl", ["--window", "1920x1080"], []),
    ("anim-cast", "AnimCastSheet", "docs/anim/cast.jsonl", ["--window", "1920x1080"], []),
]


def pictures_of(script):
    out = []
    with open(os.path.join(ROOT, script), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            cmd = json.loads(line)
            if cmd.get("cmd") == "screenshot":
                out.append(cmd["file"])
    return out


def run_one(binary, name, scene, script, extra, before):
    data = tempfile.mkdtemp(prefix=f"fb-pictures-{name}-")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"))
    try:
        for pre in before:
            subprocess.run([binary, "--headless", "--quiet", "--scene", scene, "--data-dir", data, "--script", pre],
                           cwd=ROOT, env=env, check=True, stdout=subprocess.DEVNULL)
        subprocess.run([binary, "--quiet", "--scene", scene, "--data-dir", data, "--script", script] + extra,
                       cwd=ROOT, env=env, check=True, stdout=subprocess.DEVNULL, timeout=600)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    missing = [p for p in pictures_of(script) if not os.path.exists(os.path.join(ROOT, p))]
    return missing


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "freezebrawl"))
    parser.add_argument("--only", help="only the runs whose name contains this")
    parser.add_argument("--list", action="store_true", help="print each run's pictures and stop")
    args = parser.parse_args()
    runs = [r for r in RUNS if not args.only or args.only in r[0]]
    if args.list:
        for name, _, script, _, _ in runs:
            for p in pictures_of(script):
                print(f"{name}\t{p}")
        return 0
    faults = 0
    for name, scene, script, extra, before in runs:
        outside = [p for p in pictures_of(script) if not p.startswith("docs/")]
        if outside:
            print(f"{name}: {script} writes outside docs/: {', '.join(outside)}")
            faults += 1
            continue
        print(f"{name}: {scene} with {script}", flush=True)
        try:
            missing = run_one(args.binary, name, scene, script, extra, before)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
            print(f"{name}: the run failed: {e}")
            faults += 1
            continue
        for p in missing:
            print(f"{name}: {p} was not written")
            faults += 1
    print(f"{len(runs)} runs, {faults} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
