#!/usr/bin/env python3
"""Makes every picture the docs show, each from a fresh data folder, into docs/.

    python3 tools/make_pictures.py                 # every picture (a few minutes)
    python3 tools/make_pictures.py --only redlight # the runs whose name holds "redlight"
    python3 tools/make_pictures.py --list          # the pictures each run makes

The runs use an invisible window (SDL_VIDEODRIVER=offscreen: Mesa's software GL, no display
needed) of build/release/freezebrawl (--binary to use another build; the example scenes run
in the freezebrawl-examples beside it). Each run starts from a
new, empty data folder, so its screens are a new player's (the consent panel on the first run,
no progress), never the machine's own saved game. A run may first play some scripts headless
in that folder (to reach a level, say). Scripts name their files relative to the project folder
("docs/..."), or plainly, and then the run says where in docs/ each goes. tools/check_doc_pictures.py (a test)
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

# Each run: a name, the scene (None: the game's first scene, as a player starts it), the script,
# extra arguments, scripts played headless first in the same data folder, and "copies": for a
# script that names its files plainly (as the documented examples do), where each file it writes
# in its scratch folder goes in docs/.
def run(name, scene, script, extra=(), before=(), copies=None, examples=False):
    return {"name": name, "scene": scene, "script": script, "extra": list(extra), "before": list(before),
            "copies": copies, "examples": examples}


RUNS = [
    run("stage-walk", "Stage", "tools/content/stage-screenshots.jsonl"),
    run("stage-fight", "Stage", "tools/content/stage-fight-screenshots.jsonl"),
    run("enemy-fight", "Stage", "tools/content/enemy-fight-screenshots.jsonl"),
    run("arena", "Arena", "tools/content/arena-screenshot.jsonl"),
    run("level1", "LEVEL 1", "tools/content/level1-screenshots.jsonl"),
    run("level1-gameover", "LEVEL 1", "tools/content/level1-gameover-screenshot.jsonl"),
    run("level2", "Night Market", "tools/content/level2-screenshot.jsonl", before=["tools/content/level2-screenshot.jsonl"]),
    run("flow", "LEVEL 1", "tools/content/flow-screenshots.jsonl", ["--window", "1280x720"],
        before=["tools/content/flow-progress.jsonl"]),
    run("market", "Night Market", "tools/content/market-screenshot.jsonl", ["--window", "1280x720"]),
    run("rooftops", "Rooftops", "tools/content/rooftops-screenshots.jsonl", ["--window", "1280x720"]),
    run("redlight", "RedLightField", "tools/content/redlight-screenshots.jsonl", ["--window", "1280x720"]),
    run("redlight-caught", "RedLightField", "tools/content/redlight-caught-screenshot.jsonl", ["--window", "1280x720"]),
    run("redlight-win", "RedLightField", "tools/content/redlight-win-screenshot.jsonl", ["--window", "1280x720"]),
    run("menus", "LEVEL 1", "docs/menus/menu-screens.jsonl"),
    run("fight-moves", "LEVEL 1", "docs/fight/moves-screens.jsonl"),
    run("fight-boss", "LEVEL 1", "docs/fight/boss-screens.jsonl"),
    run("fight-butcher", "LEVEL 1", "docs/fight/butcher-screens.jsonl"),
    run("fight-roles", "LEVEL 1", "docs/fight/roles-screens.jsonl"),
    run("fight-thrower", "LEVEL 1", "docs/fight/thrower-screens.jsonl"),
    run("controls", "LEVEL 1", "tools/content/controls-screenshots.jsonl", ["--window", "1280x720"]),
    run("controls-left", "LEVEL 1", "tools/content/controls-left-handed.jsonl", ["--window", "1280x720"]),
    run("controls-pad", "LEVEL 1", "tools/content/controls-controller.jsonl", ["--window", "1280x720"]),
    run("economy", "Showroom", "docs/economy/showroom-screens.jsonl"),
    run("anim-poses", "AnimPoseSheet", "docs/anim/player-poses.jsonl", ["--window", "1920x1080"]),
    run("anim-cast", "AnimCastSheet", "docs/anim/cast.jsonl", ["--window", "1920x1080"]),
] + [
    run(f"ads-consent-{shape}", None, "tools/content/ads-consent-banner.jsonl", ["--window", shape],
        copies={"consent.png": f"docs/ads/consent-{shape}.png", "banner.png": f"docs/ads/banner-{shape}.png"})
    for shape in ("1280x720", "1024x768", "2520x1080", "720x1280")
] + [
    run("ads-free-coins", None, "tools/content/ads-free-coins.jsonl", ["--window", "1280x720"],
        copies={"free-coins.png": "docs/ads/free-coins.png", "free-coins-video.png": "docs/ads/free-coins-video.png"}),
    run("ads-win", None, "tools/content/ads-win.jsonl", ["--window", "1280x720"],
        copies={"win.png": "docs/ads/win.png", "win-ad.png": "docs/ads/win-ad.png"}),
    # The ads demo scene is an example: it runs in the examples program.
    run("ads-demo", "AdsDemo", "tools/content/ads-demo-screenshot.jsonl", examples=True),
    run("ads-example", "AdsDemo", "docs/examples/ads-screenshots.jsonl", examples=True,
        copies={"ads-interstitial.png": "docs/ads-interstitial.png"}),
]

# Pictures made by other commands. The web version's page on a phone, taken in headless
# Chromium by its browser check: FB_WEB_SCREENSHOTS=docs/web tools/web/check.sh
OTHER_PICTURES = [
    "docs/web/phone-landscape-consent.png",
    "docs/web/phone-landscape-level.png",
    "docs/web/phone-portrait.png",
    # LEVEL 1 played by touch: tools/web/play-level1.sh --screenshots docs/web
    "docs/web/phone-landscape-fight.png",
    "docs/web/phone-landscape-lost.png",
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


def made_by(r):
    """The docs/ pictures a run makes."""
    return list(r["copies"].values()) if r["copies"] else pictures_of(r["script"])


def run_one(binary, r):
    if r["examples"]:
        binary = os.path.join(os.path.dirname(binary), "freezebrawl-examples")
    scratch = tempfile.mkdtemp(prefix=f"fb-pictures-{r['name']}-")
    data = os.path.join(scratch, "data")
    os.makedirs(data)
    cwd = scratch if r["copies"] else ROOT
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"))
    scene = ["--scene", r["scene"]] if r["scene"] else []
    script = os.path.join(ROOT, r["script"])
    try:
        for pre in r["before"]:
            subprocess.run([binary, "--headless", "--quiet", *scene, "--data-dir", data, "--script", os.path.join(ROOT, pre)],
                           cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL)
        subprocess.run([binary, "--quiet", *scene, "--data-dir", data, "--script", script, *r["extra"]],
                       cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL, timeout=600)
        missing = []
        for src, dest in (r["copies"] or {}).items():
            if os.path.exists(os.path.join(scratch, src)):
                os.makedirs(os.path.dirname(os.path.join(ROOT, dest)), exist_ok=True)
                shutil.copyfile(os.path.join(scratch, src), os.path.join(ROOT, dest))
            else:
                missing.append(dest)
        if not r["copies"]:
            missing = [p for p in pictures_of(r["script"]) if not os.path.exists(os.path.join(ROOT, p))]
        return missing
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "freezebrawl"))
    parser.add_argument("--only", help="only the runs whose name contains this")
    parser.add_argument("--list", action="store_true", help="print each run's pictures and stop")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    runs = [r for r in RUNS if not args.only or args.only in r["name"]]
    if args.list:
        for r in runs:
            for p in made_by(r):
                print(f"{r['name']}\t{p}")
        return 0
    faults = 0
    for r in runs:
        outside = [p for p in made_by(r) if not p.startswith("docs/")]
        if outside:
            print(f"{r['name']}: {r['script']} writes outside docs/: {', '.join(outside)}")
            faults += 1
            continue
        print(f"{r['name']}: {r['scene'] or 'the first scene'} with {r['script']}", flush=True)
        try:
            missing = run_one(binary, r)
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
            print(f"{r['name']}: the run failed: {e}")
            faults += 1
            continue
        for p in missing:
            print(f"{r['name']}: {p} was not written")
            faults += 1
    print(f"{len(runs)} runs, {faults} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
