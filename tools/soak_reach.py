#!/usr/bin/env python3
"""Tells which flows a soak run reached, from its dumps: the scenes and screens seen (the win
screen, the game-over screen, the pause panel, the shops, the consent panel), the level numbers
played and the progress at the end.

    tools/soak_reach.py build/soak/soak.dumps.jsonl
"""

import collections
import json
import sys

SCREENS = {"win screen": "YOU WIN!", "game over": "ROUND OVER", "paused": "PAUSED",
           "red-light win": "SURVIVED!", "red-light elimination": "ELIMINATED",
           "consent": "ACCEPT", "character shop": "CHARACTERS", "feature shop": "FEATURES"}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    scenes = collections.Counter()
    seen = collections.Counter()
    levels = set()
    last = None
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            try:
                dump = json.loads(line)
            except ValueError:
                continue  # a line cut off by the end of the run
            last = dump
            scenes[dump.get("scene")] += 1
            texts = set(t for t in dump.get("ui", []) if isinstance(t, str))
            for name, text in SCREENS.items():
                if text in texts:
                    seen[name + " (" + str(dump.get("scene")) + ")"] += 1
            num = dump.get("prefs", {}).get("Num")
            if isinstance(num, int):
                levels.add(num)
    print("soak: dumps per scene: " + ", ".join("%s %d" % kv for kv in sorted(scenes.items(), key=str)))
    print("soak: screens reached (dumps): " + (", ".join("%s %d" % kv for kv in sorted(seen.items())) or "none"))
    print("soak: level numbers seen: " + (" ".join(str(n) for n in sorted(levels)) or "none"))
    if last:
        print("soak: progress at the end: " + json.dumps(last.get("prefs", {}), sort_keys=True))


if __name__ == "__main__":
    main()
