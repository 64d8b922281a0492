#!/usr/bin/env python3
"""Writes the content of the fights that need skill into assets/: the wind-up, charge and throw
clips of the enemies and the hold, knee, throw, special and roll clips of the player; their
sounds (the telegraph pings, the leader's sting and roar, the roll, the grab, the special's
burst); the telegraph flashes and the special's ring; the enemies' bottle and riot shield; and
the specialist enemies (thrower, carrier, shield) and the second leader, each with its own look.
Every file it writes is wholly its own. Run through tools/content/build.py."""
import json, os

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def write(rel, obj):
    path = os.path.join(ASSETS, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def env(a=0.001, d=0.1, r=0.02, **k):
    e = {"attack": a, "decay": d, "release": r}
    e.update(k)
    return e


# ---- sounds --------------------------------------------------------------------------------

SOUNDS = {
    "telegraph": ("An enemy winds up: a bright rising ping that cuts through the fight.", -4, [
        {"wave": "triangle", "freq": {"from": 880, "to": 1320, "time": 0.12}, "envelope": env(0.005, 0.16, 0.04)},
        {"wave": "sine", "freq": 1760, "gain": 0.4, "start": 0.05, "envelope": env(0.002, 0.12, 0.03)}]),
    "telegraph_heavy": ("A blow that cannot be blocked is coming: a low two-tone alarm.", -2, [
        {"wave": "saw", "freq": 220, "gain": 0.6, "filter": {"type": "lowpass", "cutoff": 1400},
         "envelope": env(0.005, 0.14, 0.03)},
        {"wave": "saw", "freq": 165, "gain": 0.6, "start": 0.16, "filter": {"type": "lowpass", "cutoff": 1200},
         "envelope": env(0.005, 0.2, 0.05)},
        {"wave": "sine", "freq": {"from": 110, "to": 80, "time": 0.3}, "drive": 2, "envelope": env(0.002, 0.34, 0.05)}]),
    "dodge_roll": ("The roll: a quick cloth whoosh and a soft shoulder on the ground.", -5, [
        {"wave": "noise", "noise": "pink", "seed": 301,
         "filter": {"type": "bandpass", "cutoff": {"from": 600, "to": 2600, "time": 0.18}, "q": 1.2},
         "envelope": env(0.04, 0.16, 0.04, curve=1.5)},
        {"wave": "sine", "freq": {"from": 140, "to": 60, "time": 0.1}, "start": 0.2, "gain": 0.5,
         "envelope": env(0.002, 0.1, 0.02)}]),
    "grab": ("Taking hold: a grip on a jacket and a short grunt of breath.", -4, [
        {"wave": "noise", "noise": "brown", "seed": 311, "filter": {"type": "lowpass", "cutoff": 900},
         "envelope": env(0.002, 0.09, 0.02)},
        {"wave": "noise", "seed": 312, "gain": 0.5, "filter": {"type": "bandpass", "cutoff": 2200, "q": 1.0},
         "envelope": env(0.001, 0.05, 0.01)}]),
    "burst_boom": ("The all-round blow: a deep boom with a ringing shock wave.", -0.5, [
        {"wave": "sine", "freq": {"from": 90, "to": 30, "time": 0.4}, "drive": 5, "envelope": env(0.001, 0.45, 0.06)},
        {"wave": "noise", "noise": "pink", "seed": 321,
         "filter": {"type": "bandpass", "cutoff": {"from": 3000, "to": 300, "time": 0.35}, "q": 0.8},
         "envelope": env(0.001, 0.35, 0.05)},
        {"wave": "triangle", "freq": {"from": 660, "to": 440, "time": 0.5}, "gain": 0.25, "envelope": env(0.01, 0.5, 0.1)}]),
    "leader_sting": ("The leader steps in: a brass-like stab of three notes over a drum hit.", -1, [
        {"wave": "saw", "freq": 196, "gain": 0.5, "length": 0.22, "filter": {"type": "lowpass", "cutoff": 1800},
         "envelope": env(0.01, 0.2, 0.04, sustain=0.6)},
        {"wave": "saw", "freq": 233, "gain": 0.5, "start": 0.24, "length": 0.22, "filter": {"type": "lowpass", "cutoff": 1800},
         "envelope": env(0.01, 0.2, 0.04, sustain=0.6)},
        {"wave": "saw", "freq": 147, "gain": 0.6, "start": 0.48, "length": 0.9, "filter": {"type": "lowpass", "cutoff": 1500},
         "envelope": env(0.01, 0.8, 0.3, sustain=0.7)},
        {"wave": "saw", "freq": 294, "gain": 0.35, "start": 0.48, "length": 0.9, "filter": {"type": "lowpass", "cutoff": 2200},
         "envelope": env(0.01, 0.8, 0.3, sustain=0.7)},
        {"wave": "sine", "freq": {"from": 120, "to": 40, "time": 0.3}, "drive": 3, "envelope": env(0.001, 0.4, 0.05)},
        {"wave": "sine", "freq": {"from": 120, "to": 40, "time": 0.3}, "start": 0.48, "drive": 3,
         "envelope": env(0.001, 0.5, 0.1)}]),
    "leader_roar": ("The leader's roar: a growling low voice with breath.", -2, [
        {"wave": "saw", "freq": {"from": 95, "to": 70, "time": 0.6}, "length": 0.6, "gain": 0.7,
         "filter": {"type": "bandpass", "cutoff": 600, "q": 1.5}, "envelope": env(0.05, 0.5, 0.1, sustain=0.8)},
        {"wave": "noise", "noise": "pink", "seed": 331, "gain": 0.5,
         "filter": {"type": "bandpass", "cutoff": 900, "q": 0.9}, "envelope": env(0.05, 0.5, 0.1)}]),
}


def sounds():
    for name, (comment, norm, layers) in SOUNDS.items():
        write("sounds/" + name, {"comment": comment, "normalize": norm, "layers": layers})


# ---- effects and props ---------------------------------------------------------------------

def particles(name, life, speed, size, end, colour, end_colour, count, loop=False, rate=0, radius=0.1, ttl=None,
              gravity=0.0):
    ps = {"type": "ParticleSystem", "duration": 0.1 if not loop else life, "loop": loop, "startLifetime": life,
          "startSpeed": speed, "startSize": size, "endSize": end, "startColor": colour, "endColor": end_colour,
          "variation": 0.3, "gravityModifier": gravity, "emissionRate": rate,
          "bursts": [{"time": 0, "count": count}], "shape": "Sphere", "shapeRadius": radius,
          "simulationSpace": "Local" if loop else "World"}
    return {"name": name, "components": [ps, {"type": "TimeToLive", "LifeTime": ttl or life + 0.3}]}


def mesh(name, kind, colour, pos=None, scale=None, rot=None):
    o = {"name": name, "components": [{"type": "MeshRenderer", "mesh": kind, "materials": [{"color": colour}]}]}
    if pos: o["position"] = pos
    if scale: o["scale"] = scale
    if rot: o["rotation"] = rot
    return o


def effects():
    # The wind-up flash over the head: a burst and a short glow, yellow for a blow that may be
    # blocked, red for one that may not.
    for name, colour, end in (("Telegraph", "#FFE45C", "#FFB00000"), ("TelegraphRed", "#FF3B30", "#FF000000")):
        flash = particles(name, 0.35, 1.2, 0.42, 0.1, colour, end, 10, radius=0.08, ttl=0.6)
        flash["children"] = [mesh("Glow", "Sphere", colour, scale=[0.22, 0.22, 0.22])]
        write("templates/effects/" + name, flash)
    write("templates/effects/BurstRing", particles("BurstRing", 0.45, 9.0, 0.5, 0.15, "#FFF7D6", "#FF8A0000", 48,
                                           radius=0.3, ttl=0.8))
    write("templates/effects/ShieldShards", particles("ShieldShards", 0.6, 4.0, 0.16, 0.05, "#B8D4E8", "#5A7A9000", 24,
                                            gravity=1.0, ttl=0.9))
    write("templates/items/EnemyBottle", {
        "name": "EnemyBottle", "layer": "Projectile",
        "components": [
            {"type": "Rigidbody", "mass": 0.4, "useGravity": True, "freezeRotation": True},
            {"type": "SphereCollider", "radius": 0.16},
            {"type": "EnemyProjectile", "speed": 8.0, "lift": 2.5, "shatterEffect": "effects/GlassShards"},
            {"type": "TimeToLive", "LifeTime": 2.0}],
        "children": [{"name": "Spin", "rotation": [0, 0, 70], "children": [
            mesh("Glass", "Cylinder", "#7A4B1E", pos=[0, -0.08, 0], scale=[0.09, 0.2, 0.09]),
            mesh("Neck", "Cylinder", "#7A4B1E", pos=[0, 0.07, 0], scale=[0.04, 0.12, 0.04])]}]})
    write("templates/items/RiotShield", {"name": "RiotShield", "children": [
        mesh("Board", "Box", "#9FB8CC", pos=[0.12, -0.12, 0], scale=[0.06, 0.75, 0.5]),
        mesh("Rim", "Box", "#2F3A45", pos=[0.15, -0.12, 0], scale=[0.02, 0.78, 0.53]),
        mesh("Stripe", "Box", "#F2F2F2", pos=[0.155, -0.05, 0], scale=[0.01, 0.1, 0.5])]})


# ---- clips ---------------------------------------------------------------------------------

def clip(rel, length, keys, events=(), loop=False, tracks=None):
    c = {"length": length, "loop": loop, "poseLibrary": "humanoid", "keys": keys}
    if tracks: c["tracks"] = tracks
    if events: c["events"] = list(events)
    write("anim/clips/" + rel, c)


def ev(t, fn, **arg):
    e = {"t": t, "function": fn}
    e.update(arg)
    return e


def clips():
    # Enemies: the wind-up holds a loaded pose until the blow's own clip takes over.
    clip("enemy/WindUp", 0.3, [{"t": 0, "pose": "BrawlerGuard"},
                               {"t": 0.22, "pose": "HookLoad", "i": "flat",
                                "bones": {"Spine": [-8, 28, 0], "Head": [6, -20, 0]}},
                               {"t": 0.3, "pose": "HookLoad", "bones": {"Spine": [-10, 32, 0], "Head": [6, -22, 0]}}])
    clip("enemy/Throw", 0.7, [{"t": 0, "pose": "SwingRaise"}, {"t": 0.16, "pose": "ThrowRelease", "i": "linear"},
                              {"t": 0.4, "pose": "ThrowRelease"}, {"t": 0.7, "pose": "BrawlerGuard"}],
         [ev(0.1, "PlaySFX", string="whoosh_1"), ev(0.16, "Check4Hit"), ev(0.62, "Ready")])
    clip("enemy/Swing", 0.75, [{"t": 0, "pose": "SwingRaise"}, {"t": 0.22, "pose": "SwingStrike", "i": "linear"},
                               {"t": 0.36, "pose": "SwingThrough", "i": "flat"}, {"t": 0.75, "pose": "BrawlerGuard"}],
         [ev(0.14, "PlaySFX", string="whoosh_2"), ev(0.24, "Check4Hit"), ev(0.68, "Ready")])
    clip("enemy/Charge", 0.5, [{"t": 0, "pose": "SupermanPunch", "bones": {"Spine": [30, 0, 0]}},
                               {"t": 0.25, "pose": "SupermanPunch", "bones": {"Spine": [34, 0, 0], "LeftUpperLeg": [-40, 0, 0]}},
                               {"t": 0.5, "pose": "SupermanPunch", "bones": {"Spine": [30, 0, 0]}}], loop=True)
    # The player.
    clip("player/Grab", 0.25, [{"t": 0, "pose": "Guard"},
                               {"t": 0.12, "pose": "CrossExtend", "i": "flat",
                                "bones": {"LeftUpperArm": [-80, 10, 0], "LeftLowerArm": [-30, 0, 0]}},
                               {"t": 0.25, "pose": "CrossExtend",
                                "bones": {"LeftUpperArm": [-80, 10, 0], "LeftLowerArm": [-35, 0, 0]}}],
         [ev(0.1, "PlaySFX", string="grab")])
    clip("player/Knee", 0.36, [{"t": 0, "pose": "CrossExtend", "bones": {"LeftUpperArm": [-80, 10, 0]}},
                               {"t": 0.12, "pose": "FrontKickChamber", "i": "linear",
                                "bones": {"LeftUpperArm": [-80, 10, 0], "RightUpperArm": [-80, -10, 0]}},
                               {"t": 0.36, "pose": "CrossExtend", "bones": {"LeftUpperArm": [-80, 10, 0]}}],
         [ev(0.06, "PlaySFX", string="whoosh_1"), ev(0.12, "Check4Hit"), ev(0.3, "Ready")])
    clip("player/ThrowEnemy", 0.5, [{"t": 0, "pose": "SwingRaise"}, {"t": 0.14, "pose": "SwingThrough", "i": "linear"},
                                    {"t": 0.3, "pose": "SwingThrough"}, {"t": 0.5, "pose": "Guard"}],
         [ev(0.1, "PlaySFX", string="whoosh_2")])
    clip("player/AllRoundBlow", 0.7, [{"t": 0, "pose": "Guard"}, {"t": 0.18, "pose": "HammerRaise", "i": "flat"},
                                 {"t": 0.3, "pose": "HammerStrike", "i": "linear"}, {"t": 0.5, "pose": "HammerStrike"},
                                 {"t": 0.7, "pose": "Guard"}],
         [ev(0.2, "PlaySFX", string="whoosh_2"), ev(0.3, "PlaySFX", string="burst_boom"), ev(0.3, "Check4Hit"),
          ev(0.3, "CamShake", float=0.25), ev(0.62, "Ready")])
    roll = [{"t": 0, "pose": "Squat"}]
    for i, t in enumerate((0.08, 0.16, 0.24, 0.32)):
        roll.append({"t": t, "pose": "Squat", "i": "linear",
                     "bones": {"Hips": {"rotation": [90 * (i + 1), 0, 0], "position": [0, -0.45, 0]}}})
    roll.append({"t": 0.46, "pose": "Guard"})
    clip("player/Dodge", 0.46, roll)


# ---- the specialist enemies and the second leader -------------------------------------------

def looks():
    rig = lambda name, look, scale=None: {"template": "rigs/Humanoid", "name": name, "rotation": [0, 90, 0],
                                           **({"scale": scale} if scale else {}),
                                           "components": [dict({"type": "HumanoidLook"}, **look),
                                                          {"type": "Animator", "controller": "enemy",
                                                           "applyRootMotion": True}]}
    write("templates/characters/EnemyThrower", rig("EnemyThrower", {
        "skin": "#D9A27A", "hair": "#3A2A1A", "top": "#2E9C7A", "bottom": "#3B3B46", "shoes": "#EDEDED",
        "accent": "#F2C230", "hairStyle": "Cap", "stripes": True, "girth": 0.85, "arms": 0.85, "legs": 0.9}, 0.96))
    write("templates/characters/EnemyCarrier", rig("EnemyCarrier", {
        "skin": "#B57B58", "hair": "#111111", "top": "#C96A1B", "bottom": "#27313F", "shoes": "#2A2A2A",
        "accent": "#F5F0E1", "hairStyle": "Buzz", "beard": True, "girth": 1.15, "arms": 1.2, "shoulders": 1.1}, 1.06))
    write("templates/characters/EnemyShielder", rig("EnemyShielder", {
        "skin": "#E0B08C", "hair": "#222222", "top": "#2F4A7A", "bottom": "#1E2838", "shoes": "#111111",
        "gloves": "#111111", "accent": "#0F1C33", "hairStyle": "None", "mask": True, "longSleeves": True,
        "girth": 1.1, "shoulders": 1.15}, 1.04))
    write("templates/characters/EnemyButcher", rig("EnemyButcher", {
        "skin": "#E3A985", "hair": "#5A2A12", "top": "#F2F2EE", "bottom": "#3C3C3C", "shoes": "#1A1A1A",
        "belt": "#7A1010", "accent": "#B22222", "hairStyle": "Mohawk", "beard": True, "number": 13,
        "numberColor": "#B22222", "patchColor": "#F2F2EE", "girth": 1.35, "belly": 1.4, "arms": 1.3,
        "shoulders": 1.25, "headSize": 1.05}, 1.34))


def attack(trigger, damage, duration, size, distance, height, sfx, **k):
    d = {"animTrigger": trigger, "damage": damage, "duration": duration, "CollSize": size, "collDistance": distance,
         "collHeight": height, "hitSFX": sfx}
    d.update(k)
    return d


def enemy(name, model, hp, mass, radius, height, ai, extra=(), point=15):
    base = {"type": "EnemyAI", "kind": name, "enableAI": True, "point": point, "animator": {"ref": "model"},
            "GFX": {"ref": "model"}, "rb": {"ref": "unit"}, "capsule": {"ref": "unit"},
            "CollisionLayer": ["Environment", "DestroyableObject"], "lookaheadDistance": 0.2,
            "pickARandomName": True, "enemyNamesList": "EnemyNames",
            "telegraphEffect": "effects/Telegraph", "unblockableTelegraphEffect": "effects/TelegraphRed"}
    base.update(ai)
    write("templates/enemies/" + name, {
        "name": name, "id": "unit", "tag": "Enemy", "layer": "Enemy",
        "components": [{"type": "Rigidbody", "mass": mass, "freezeRotation": True},
                       {"type": "CapsuleCollider", "radius": radius, "height": height, "center": [0, height / 2, 0]},
                       {"type": "HealthSystem", "MaxHp": hp, "CurrentHp": hp}, base,
                       {"type": "ColourVariant"}] + list(extra),
        "children": [{"name": "Model", "id": "model", "template": "characters/" + model, "components": [
            {"type": "UnitAnimator", "DustEffectLand": "effects/DustLand", "DustEffectJump": "effects/DustJump",
             "HitEffect": "effects/HitSpark", "DefendEffect": "effects/DefendSpark"}]}]})


def enemies():
    # Keeps its distance and throws bottles when lined up; cornered, it jabs.
    enemy("Thrower", "EnemyThrower", 12, 60, 0.28, 1.7, {
        "walkSpeed": 2.6, "walkBackwardSpeed": 2.2, "attackInterval": 1.2, "defendChance": 5,
        "hitRecoveryTime": 0.35, "attackRangeDistance": 1.3, "hitStunLimit": 4, "breakOut": "BACKSTEP",
        "AttackList": [attack("Throw", 2, 0.7, 0.5, 0.5, 1.4, "glass_smash", windUp=0.45),
                       attack("Jab", 1, 0.42, 0.9, 0.85, 1.35, "punch_1")]},
          [{"type": "ThrowerRole", "projectile": "items/EnemyBottle", "keepDistance": 5.5, "throwRange": 9.0,
            "throwInterval": 2.4}], point=15)
    # Swings a pipe with reach; knocked down, it drops it.
    pipe = [attack("Swing", 3, 0.75, 1.2, 1.15, 1.2, "pipe_hit", windUp=0.45, knockBackForce=2),
            attack("Swing", 3, 0.75, 1.2, 1.15, 1.2, "pipe_hit", windUp=0.4)]
    fists = [attack("Jab", 1, 0.42, 0.9, 0.85, 1.35, "punch_1"), attack("Punch", 2, 0.68, 1.0, 0.9, 1.3, "punch_3")]
    enemy("Carrier", "EnemyCarrier", 18, 80, 0.33, 1.8, {
        "walkSpeed": 2.0, "walkBackwardSpeed": 1.4, "attackInterval": 1.2, "defendChance": 10,
        "hitRecoveryTime": 0.35, "attackRangeDistance": 1.55, "hitStunLimit": 3, "breakOut": "COUNTER",
        "AttackList": pipe},
          [{"type": "WeaponCarrier", "handModel": "items/PipeHand", "dropPickup": "items/PipePickup",
            "unarmedAttacks": fists}], point=20)
    # Hides behind a riot shield: get behind it, or break it with heavy blows.
    enemy("Shielder", "EnemyShielder", 16, 85, 0.34, 1.8, {
        "walkSpeed": 1.6, "walkBackwardSpeed": 1.2, "attackInterval": 1.3, "defendChance": 0,
        "hitRecoveryTime": 0.3, "attackRangeDistance": 1.35, "hitStunLimit": 3, "breakOut": "BLOCK",
        "rotationSpeed": 4.0,
        "AttackList": [attack("Punch", 2, 0.68, 1.0, 0.95, 1.3, "punch_3", knockBackForce=3),
                       attack("Slam", 3, 0.95, 1.2, 1.0, 1.05, "kick_heavy", knockDown=True, armour=True)]},
          [{"type": "ShieldGuard", "shieldModel": "items/RiotShield", "shieldHp": 3,
            "breakEffect": "effects/ShieldShards"}], point=20)
    # The second leader: slower, heavier, charges more often and calls kickers to its side.
    leader = {"type": "EnemyLeader", "displayName": "THE BUTCHER", "helperTemplate": "enemies/Kicker",
              "helpers": 2, "slamAttack": 2, "patternInterval": 2.2, "chargeSpeed": 8.0, "chargeTime": 1.2,
              "chargeAttack": attack("Charge", 4, 1.2, 1.0, 0.6, 1.0, "kick_heavy", knockDown=True, armour=True,
                                     windUp=0.5)}
    enemy("Butcher", "EnemyButcher", 54, 150, 0.48, 2.4, {
        "walkSpeed": 1.5, "walkBackwardSpeed": 1.0, "attackInterval": 1.1, "defendChance": 20,
        "hitRecoveryTime": 0.3, "KnockbackForce": 1.5, "KnockdownUpForce": 3.0, "standUpTime": 1.1,
        "attackRangeDistance": 1.75, "PickRandomAttack": True, "pickARandomName": False, "enemyName": "THE BUTCHER",
        "hitStunLimit": 2, "breakOut": "COUNTER", "canBeGrabbed": False, "windUpTime": 0.45, "maxJuggleHits": 1,
        "AttackList": [attack("Punch", 3, 0.68, 1.1, 1.1, 1.45, "punch_heavy"),
                       attack("Uppercut", 3, 0.6, 1.1, 1.0, 1.5, "punch_heavy", armour=True),
                       attack("Slam", 5, 0.95, 1.5, 1.15, 1.05, "kick_heavy", knockDown=True, DefenceOverride=True,
                              armour=True, windUp=0.5)]},
          [leader], point=60)


def main():
    sounds()
    effects()
    clips()
    looks()
    enemies()


if __name__ == "__main__":
    main()
