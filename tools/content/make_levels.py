#!/usr/bin/env python3
"""Writes assets/settings/Levels.json: the order of play that the level map shows and the level
flow follows, and the clear bonus of each level.

Fighting levels go round the three places; every third level is the red-light field. The clear
bonus (paid into the spendable coins on a win, on top of what the enemies pay) is tuned so that
a player who wins every level earns about 200 x N coins in level N: 1200 after three levels (the
first fighter) and about 93,000 after thirty (every fighter, bought in price order). KILLS holds
what the enemies paid the level-run bot per level (tests/economy/LevelFlowRunTest.cpp prints it
for the first levels; later tiers are estimated from the tier's enemies);
the bonus is the rest.

Run from the repository root: python3 tools/content/make_levels.py
"""
import json
import os

LEVELS = 30
PLACES = [("LEVEL 1", "STREET"), ("Night Market", "NIGHT MARKET"), ("Rooftops", "ROOFTOPS")]
PER_LEVEL = 200   # coins a won level N should bring in all: PER_LEVEL x N
# Coins the enemies of a fighting level paid the bot, by the first level of a LevelGrowth tier
# (levels 1 and 2 measured, 3 measured on the night market; later tiers estimated).
KILLS = {1: 100, 2: 150, 3: 255, 5: 300, 7: 400, 10: 450}


def kills(number):
    return KILLS[max(k for k in KILLS if k <= number)]


def main():
    levels, fight = [], 0
    for n in range(1, LEVELS + 1):
        if n % 3 == 0:
            entry = {"levelTitle": f"LEVEL {n}", "sceneToLoad": "RedLightField", "kind": "redlight",
                     "place": "RED LIGHT FIELD", "coins": PER_LEVEL * n}
        else:
            scene, place = PLACES[fight % len(PLACES)]
            fight += 1
            entry = {"levelTitle": f"LEVEL {n}", "sceneToLoad": scene, "kind": "fight", "place": place,
                     "coins": max(PER_LEVEL * n - kills(n), 0)}
        levels.append(entry)
    data = {"type": "LevelList",
            "comment": "The order of play, shown by the level map. Written by tools/content/make_levels.py.",
            "levels": levels}
    path = os.path.join("assets", "settings", "Levels.json")
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
