#!/usr/bin/env python3
"""Writes the synth recipes of the fighting content's sounds (weapons, props, pickups, the
training target, the player's pain voices) into assets/sounds. Run once after editing."""
import json, os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sounds")

def env(a=0.001, d=0.1, r=0.02, **k):
    e = {"attack": a, "decay": d, "release": r}
    e.update(k)
    return e

def voice(f_from, f_to, length, formants, seed, breath=0.3):
    layers = []
    for cutoff, q, gain in formants:
        layers.append({"wave": "saw", "freq": {"from": f_from, "to": f_to, "time": length}, "length": length,
                       "gain": gain, "filter": {"type": "bandpass", "cutoff": cutoff, "q": q},
                       "envelope": {"attack": 0.01, "sustain": 1, "release": 0.07, "curve": 1.5}})
    layers.append({"wave": "noise", "start": length * 0.8, "gain": breath, "seed": seed,
                   "filter": {"type": "bandpass", "cutoff": 2400, "q": 0.8}, "envelope": env(0.01, 0.1, 0.02)})
    return layers

SOUNDS = {
    "bat_hit": ("Wooden bat on a body: a hollow wooden thock over a dull thump.", -1, [
        {"wave": "sine", "freq": {"from": 240, "to": 90, "time": 0.08}, "drive": 3, "envelope": env(0.001, 0.14, 0.02)},
        {"wave": "triangle", "freq": 610, "gain": 0.5, "envelope": env(0.0005, 0.06, 0.01)},
        {"wave": "triangle", "freq": 1130, "gain": 0.25, "envelope": env(0.0005, 0.04, 0.01)},
        {"wave": "noise", "gain": 0.5, "seed": 201, "filter": {"type": "bandpass", "cutoff": 1600, "q": 1.5},
         "envelope": env(0.0005, 0.05, 0.01)}]),
    "wood_break": ("The bat snaps: a sharp crack and splinters rattling away.", -1, [
        {"wave": "noise", "gain": 1.0, "seed": 211, "filter": {"type": "highpass", "cutoff": 1800}, "envelope": env(0.0005, 0.04, 0.01)},
        {"wave": "noise", "start": 0.035, "gain": 0.6, "seed": 212, "filter": {"type": "bandpass", "cutoff": 2600, "q": 1.2},
         "envelope": env(0.0005, 0.05, 0.01)},
        {"wave": "noise", "start": 0.08, "gain": 0.45, "seed": 213, "filter": {"type": "bandpass", "cutoff": 1900, "q": 1.5},
         "envelope": env(0.0005, 0.09, 0.02)},
        {"wave": "noise", "start": 0.15, "gain": 0.3, "seed": 214, "filter": {"type": "bandpass", "cutoff": 3200, "q": 2},
         "envelope": env(0.0005, 0.12, 0.03)},
        {"wave": "sine", "freq": {"from": 180, "to": 70, "time": 0.1}, "gain": 0.7, "drive": 2, "envelope": env(0.001, 0.12, 0.02)}]),
    "pipe_hit": ("Steel pipe on a body: a thump and a bright ringing clang.", -1, [
        {"wave": "sine", "freq": {"from": 200, "to": 80, "time": 0.08}, "drive": 3, "envelope": env(0.001, 0.12, 0.02)},
        {"wave": "sine", "freq": 640, "gain": 0.45, "envelope": env(0.0005, 0.45, 0.05)},
        {"wave": "sine", "freq": 1517, "gain": 0.3, "envelope": env(0.0005, 0.3, 0.05)},
        {"wave": "sine", "freq": 2390, "gain": 0.2, "envelope": env(0.0005, 0.2, 0.05)},
        {"wave": "noise", "gain": 0.4, "seed": 221, "filter": {"type": "highpass", "cutoff": 3000}, "envelope": env(0, 0.02, 0.005)}]),
    "pipe_break": ("The pipe's last blow: it bends with a groan and a dropped clatter.", -1, [
        {"wave": "sine", "freq": {"from": 210, "to": 80, "time": 0.1}, "drive": 3, "envelope": env(0.001, 0.12, 0.02)},
        {"wave": "saw", "freq": {"from": 520, "to": 240, "time": 0.35}, "gain": 0.35, "drive": 2,
         "filter": {"type": "bandpass", "cutoff": 900, "q": 3}, "envelope": env(0.01, 0.35, 0.05)},
        {"wave": "sine", "start": 0.3, "freq": 880, "gain": 0.3, "envelope": env(0.0005, 0.25, 0.05)},
        {"wave": "sine", "start": 0.42, "freq": 1310, "gain": 0.2, "envelope": env(0.0005, 0.2, 0.05)}]),
    "glass_smash": ("A thrown bottle bursting: a crack and glittering shards.", -1, [
        {"wave": "noise", "gain": 1.0, "seed": 231, "filter": {"type": "highpass", "cutoff": 2500}, "envelope": env(0.0005, 0.22, 0.04)},
        {"wave": "sine", "freq": 3150, "gain": 0.25, "envelope": env(0.0005, 0.12, 0.02)},
        {"wave": "sine", "start": 0.04, "freq": 4220, "gain": 0.2, "envelope": env(0.0005, 0.1, 0.02)},
        {"wave": "sine", "start": 0.09, "freq": 3710, "gain": 0.18, "envelope": env(0.0005, 0.1, 0.02)},
        {"wave": "sine", "freq": {"from": 160, "to": 70, "time": 0.08}, "gain": 0.6, "drive": 2, "envelope": env(0.001, 0.1, 0.02)}]),
    "pickup_weapon": ("Grabbing a weapon: a quick scrape and a firm grip.", -4, [
        {"wave": "noise", "gain": 0.7, "seed": 241, "filter": {"type": "bandpass", "cutoff": {"from": 2000, "to": 6000, "time": 0.12}, "q": 2},
         "envelope": env(0.01, 0.12, 0.02)},
        {"wave": "sine", "start": 0.1, "freq": {"from": 300, "to": 160, "time": 0.05}, "gain": 0.8, "envelope": env(0.001, 0.07, 0.02)},
        {"wave": "triangle", "start": 0.1, "freq": 1250, "gain": 0.25, "envelope": env(0.0005, 0.12, 0.03)}]),
    "pickup_health": ("Eating: a crunchy bite and a rising two-note chime.", -4, [
        {"wave": "noise", "gain": 0.6, "seed": 251, "filter": {"type": "bandpass", "cutoff": 1800, "q": 1}, "envelope": env(0.002, 0.06, 0.02)},
        {"wave": "sine", "start": 0.06, "freq": 784, "gain": 0.5, "envelope": env(0.002, 0.16, 0.05)},
        {"wave": "sine", "start": 0.16, "freq": 1175, "gain": 0.55, "envelope": env(0.002, 0.3, 0.08)},
        {"wave": "sine", "start": 0.16, "freq": 2350, "gain": 0.12, "envelope": env(0.002, 0.2, 0.05)}]),
    "crate_break": ("A wooden crate smashed: a heavy crack and planks tumbling.", -1, [
        {"wave": "sine", "freq": {"from": 150, "to": 55, "time": 0.12}, "drive": 3, "envelope": env(0.001, 0.18, 0.03)},
        {"wave": "noise", "gain": 0.9, "seed": 261, "filter": {"type": "bandpass", "cutoff": 1300, "q": 0.9}, "envelope": env(0.0005, 0.07, 0.02)},
        {"wave": "noise", "start": 0.09, "gain": 0.5, "seed": 262, "filter": {"type": "bandpass", "cutoff": 900, "q": 1.4}, "envelope": env(0.001, 0.08, 0.02)},
        {"wave": "noise", "start": 0.19, "gain": 0.4, "seed": 263, "filter": {"type": "bandpass", "cutoff": 1100, "q": 1.6}, "envelope": env(0.001, 0.07, 0.02)},
        {"wave": "noise", "start": 0.3, "gain": 0.25, "seed": 264, "filter": {"type": "bandpass", "cutoff": 750, "q": 1.8}, "envelope": env(0.001, 0.1, 0.03)}]),
    "barrel_break": ("A metal drum caved in: a hollow boom and a rattling ring.", -1, [
        {"wave": "sine", "freq": {"from": 120, "to": 62, "time": 0.2}, "drive": 2.5, "envelope": env(0.001, 0.35, 0.05)},
        {"wave": "sine", "freq": 377, "gain": 0.35, "envelope": env(0.0005, 0.5, 0.08)},
        {"wave": "sine", "freq": 911, "gain": 0.2, "envelope": env(0.0005, 0.35, 0.05)},
        {"wave": "noise", "gain": 0.6, "seed": 271, "filter": {"type": "lowpass", "cutoff": 900}, "envelope": env(0.001, 0.12, 0.03)}]),
    "dummy_hit": ("The training bag taking a blow: a padded thud and a creak of its post.", -2, [
        {"wave": "noise", "noise": "brown", "gain": 1.0, "seed": 281, "filter": {"type": "lowpass", "cutoff": 420}, "envelope": env(0.001, 0.12, 0.02)},
        {"wave": "sine", "freq": {"from": 95, "to": 52, "time": 0.1}, "gain": 0.8, "envelope": env(0.001, 0.12, 0.02)},
        {"wave": "saw", "start": 0.06, "freq": {"from": 330, "to": 270, "time": 0.15}, "gain": 0.12,
         "filter": {"type": "bandpass", "cutoff": 700, "q": 6}, "envelope": env(0.02, 0.15, 0.04)}]),
    "HurtVoice": ("The player's pain grunt 'uh!': short, pushed, falling.", -3,
                  voice(230, 160, 0.12, [(420, 4, 1.0), (1000, 6, 0.5), (2500, 9, 0.15)], 291)),
    "KnockdownVoice": ("The player thrown down, 'waagh': a longer falling cry.", -3,
                       voice(300, 150, 0.36, [(600, 4, 1.0), (1150, 6, 0.55), (2600, 9, 0.18)], 292, 0.4)),
}

for name, (comment, norm, layers) in SOUNDS.items():
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump({"comment": comment, "normalize": norm, "layers": layers}, f, indent=1)
        f.write("\n")
print("wrote", len(SOUNDS), "recipes")
