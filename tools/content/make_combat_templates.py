#!/usr/bin/env python3
"""Writes the fighting content's templates into assets/templates: weapons (pickup, hand model,
remains), the thrown bottle, the health pickup, breakable props and their remains, the training
target, the weapon rack and the impact effects. Run once after editing; the files are data."""
import json, os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "templates")

def write(name, obj):
    path = os.path.join(ROOT, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")

def look(name, mesh, color, pos=None, rot=None, scale=None, shadows=True):
    o = {"name": name, "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [{"color": color}],
                                       **({} if shadows else {"castShadows": False})}]}
    if pos: o["position"] = pos
    if rot: o["rotation"] = rot
    if scale: o["scale"] = scale
    return o

def particles(name, life, speed, size, end, colour, end_colour, count, gravity=0.0, shape="Sphere", radius=0.1,
              ttl=None, extra=None):
    ps = {"type": "ParticleSystem", "duration": 0.1, "loop": False, "startLifetime": life, "startSpeed": speed,
          "startSize": size, "endSize": end, "startColor": colour, "endColor": end_colour, "variation": 0.4,
          "gravityModifier": gravity, "emissionRate": 0, "bursts": [{"time": 0, "count": count}], "shape": shape,
          "shapeRadius": radius, "simulationSpace": "World"}
    if extra: ps.update(extra)
    return {"name": name, "components": [ps, {"type": "TimeToLive", "LifeTime": ttl or life + 0.3}]}

def attack(trigger, damage, duration, size, distance, height, sfx, **k):
    d = {"animTrigger": trigger, "damage": damage, "duration": duration, "comboResetTime": 0.35,
         "CollSize": size, "collDistance": distance, "collHeight": height, "hitSFX": sfx}
    d.update(k)
    return d

# ---- effects ----
write("effects/ImpactSpark", particles("ImpactSpark", 0.22, 7.5, 0.26, 0.06, "#FFFFFF", "#FFB03000", 30,
                                       radius=0.05, ttl=0.45))
write("effects/ImpactDust", particles("ImpactDust", 0.6, 2.8, 0.3, 1.8, "#D8CDB8C0", "#D8CDB800", 16,
                                      gravity=0.05, shape="Hemisphere", radius=0.3, ttl=0.9))
write("effects/PickupSparkle", particles("PickupSparkle", 0.5, 2.2, 0.14, 0.0, "#FFF6A0", "#FFD24000", 18,
                                         gravity=-0.3, radius=0.25, ttl=0.8))
write("effects/HealSparkle", particles("HealSparkle", 0.7, 1.6, 0.2, 0.05, "#9CFF9C", "#3CD25A00", 22,
                                       gravity=-0.4, radius=0.35, ttl=1.0))
write("effects/Splinters", particles("Splinters", 0.7, 5.0, 0.14, 0.08, "#C89A5E", "#8A5E3000", 26,
                                     gravity=1.2, shape="Hemisphere", radius=0.3, ttl=1.0))
write("effects/GlassShards", particles("GlassShards", 0.5, 4.5, 0.1, 0.02, "#E0FFF4", "#7AD8B000", 24,
                                       gravity=1.0, radius=0.1, ttl=0.8))

# ---- weapons ----
# Hand models hang from the right hand bone; the bone's length runs along its -Y.
BAT_LOOK = [look("Handle", "Cylinder", "#3A2A1E", pos=[0, -0.05, 0], scale=[0.05, 0.3, 0.05]),
            look("Barrel", "Cylinder", "#C89A5E", pos=[0, -0.5, 0], scale=[0.09, 0.62, 0.09])]
PIPE_LOOK = [look("Tube", "Cylinder", "#8C97A3", pos=[0, -0.38, 0], scale=[0.06, 0.95, 0.06]),
             look("Joint", "Cylinder", "#5E6873", pos=[0, -0.82, 0], scale=[0.085, 0.09, 0.085])]
BOTTLE_LOOK = [look("Glass", "Cylinder", "#2E8B57", pos=[0, -0.08, 0], scale=[0.09, 0.2, 0.09]),
               look("Neck", "Cylinder", "#2E8B57", pos=[0, 0.07, 0], scale=[0.04, 0.12, 0.04]),
               look("Label", "Cylinder", "#F2E6C8", pos=[0, -0.1, 0], scale=[0.095, 0.08, 0.095])]

def hand(name, parts, extra_children=()):
    write("items/" + name, {"name": name, "children": parts + list(extra_children)})

hand("BatHand", BAT_LOOK)
hand("PipeHand", PIPE_LOOK)
hand("BottleHand", BOTTLE_LOOK, [{"name": "Tip", "position": [0, 0.05, 0], "components": [{"type": "ProjectileSpawnPos"}]}])

def remains(name, colour, pieces, effect):
    children = []
    for i, (pos, scale, vel) in enumerate(pieces):
        children.append({"name": "Piece %d" % (i + 1), "position": pos, "layer": "Item",
                         "components": [{"type": "Rigidbody", "mass": 1, "velocity": vel, "angularVelocity": [vel[2] * 4, 3, vel[0] * 4]},
                                        {"type": "BoxCollider", "size": scale}],
                         "children": [look("Look", "Box", colour, scale=scale)]})
    children.append({"name": "Burst", "template": effect})
    write(name, {"name": name.split("/")[-1], "components": [{"type": "TimeToLive", "LifeTime": 2.5}], "children": children})

remains("items/BatBroken", "#C89A5E", [([0, 0, 0], [0.08, 0.08, 0.4], [1.5, 3.5, 0.5]),
                                       ([0, 0, 0.3], [0.09, 0.09, 0.3], [-1.2, 4.0, -0.4])], "effects/Splinters")
remains("items/PipeBent", "#8C97A3", [([0, 0, 0], [0.07, 0.07, 0.55], [0.8, 2.5, 0.3]),
                                      ([0, 0, 0.4], [0.07, 0.07, 0.4], [-0.6, 3.0, -0.2])], "effects/ImpactSpark")

def pickup(name, weapon, parts, hint_colour):
    write("items/" + name, {
        "name": name, "layer": "Item",
        "components": [{"type": "Rigidbody", "mass": 2, "freezeRotation": True, "drag": 0.5},
                       {"type": "BoxCollider", "size": [0.9, 0.16, 0.3], "center": [0, 0.08, 0]},
                       {"type": "WeaponPickup", "weapon": weapon, "SFX": "pickup_weapon",
                        "pickupEffect": "effects/PickupSparkle", "pickUpRange": 1.0}],
        "children": [{"name": "Lying", "position": [0.45, 0.09, 0], "rotation": [0, 0, -90], "children": parts},
                     look("Glow", "Cylinder", hint_colour, pos=[0, 0.005, 0], scale=[1.1, 0.01, 0.5], shadows=False)]})

BAT = {"weaponName": "Bat", "playerHandPrefab": "items/BatHand", "WeaponEndState": "items/BatBroken",
       "timesToUse": 3, "degenerateType": "DEGENERATEONUSE", "useSound": "whoosh_1", "breakSound": "wood_break",
       "damageObject": attack("WeaponSwing", 4, 0.45, 1.3, 1.0, 1.2, "bat_hit", forwardForce=2.5, knockBackForce=4.5)}
PIPE = {"weaponName": "Pipe", "playerHandPrefab": "items/PipeHand", "WeaponEndState": "items/PipeBent",
        "timesToUse": 4, "degenerateType": "DEGENERATEONHIT", "useSound": "whoosh_1", "breakSound": "pipe_break",
        "damageObject": attack("WeaponSwing", 3, 0.45, 1.3, 1.05, 1.2, "pipe_hit", forwardForce=2.5, knockBackForce=3.5)}
BOTTLES = {"weaponName": "Bottles", "playerHandPrefab": "items/BottleHand", "timesToUse": 3,
           "degenerateType": "DEGENERATEONUSE", "breakSound": "glass_smash",
           "damageObject": attack("Throw", 3, 0.39, 0.6, 0.0, 1.2, "glass_smash", knockBackForce=3)}
pickup("BatPickup", BAT, BAT_LOOK, "#FFE08A60")
pickup("PipePickup", PIPE, PIPE_LOOK, "#B8D8FF60")
pickup("BottlesPickup", BOTTLES, [dict(BOTTLE_LOOK[0], position=[0, -0.3, 0])] + BOTTLE_LOOK, "#A8FFC860")

# The thrown bottle, loaded by name by the throw clip.
write("Projectile", {
    "name": "Projectile", "layer": "Projectile",
    "components": [{"type": "Rigidbody", "mass": 0.5, "useGravity": False, "freezeRotation": True},
                   {"type": "SphereCollider", "radius": 0.18},
                   {"type": "Projectile", "speed": 13, "destroyOnHit": True, "EffectOnSpawn": "effects/PickupSparkle"},
                   {"type": "TimeToLive", "LifeTime": 1.4}],
    "children": [{"name": "Spin", "rotation": [0, 0, 90], "children": BOTTLE_LOOK}]})

# ---- health ----
write("items/HealthPickup", {
    "name": "HealthPickup", "layer": "Item",
    "components": [{"type": "Rigidbody", "mass": 1, "freezeRotation": True, "drag": 0.5},
                   {"type": "BoxCollider", "size": [0.5, 0.3, 0.5], "center": [0, 0.15, 0]},
                   {"type": "HealthPickup", "RestoreHP": 6, "pickupSFX": "pickup_health",
                    "pickupEffect": "effects/HealSparkle", "pickUpRange": 0.7}],
    "children": [look("Plate", "Cylinder", "#F4F4F4", pos=[0, 0.02, 0], scale=[0.55, 0.04, 0.55]),
                 look("Meat", "Sphere", "#B5562A", pos=[0, 0.16, 0], scale=[0.34, 0.22, 0.26]),
                 look("Bone", "Cylinder", "#F2E6C8", pos=[0.2, 0.18, 0], rot=[0, 0, 90], scale=[0.06, 0.16, 0.06]),
                 look("Glow", "Cylinder", "#9CFF9C50", pos=[0, 0.005, 0], scale=[0.8, 0.01, 0.8], shadows=False)]})

# ---- breakable props ----
def prop(name, size, parts, breakable):
    write("props/" + name, {
        "name": name, "layer": "DestroyableObject",
        "components": [{"type": "BoxCollider", "size": size, "center": [0, size[1] / 2, 0]},
                       dict({"type": "BreakableObject", "destroyOnHit": True, "orientToImpactDir": True}, **breakable)],
        "children": parts})

CRATE = [look("Box", "Box", "#B97A3D", pos=[0, 0.5, 0], scale=[1.0, 1.0, 1.0]),
         look("Band 1", "Box", "#7A4E26", pos=[0, 0.5, 0.505], scale=[1.04, 0.12, 0.02]),
         look("Band 2", "Box", "#7A4E26", pos=[0, 0.5, -0.505], scale=[1.04, 0.12, 0.02]),
         look("Cross", "Box", "#8A5A2E", pos=[0, 0.5, 0.51], rot=[0, 0, 45], scale=[1.25, 0.1, 0.02])]
BARREL = [look("Drum", "Cylinder", "#C0392B", pos=[0, 0.55, 0], scale=[0.7, 1.1, 0.7]),
          look("Rim 1", "Cylinder", "#7F8C8D", pos=[0, 0.22, 0], scale=[0.72, 0.05, 0.72]),
          look("Rim 2", "Cylinder", "#7F8C8D", pos=[0, 0.88, 0], scale=[0.72, 0.05, 0.72]),
          look("Lid", "Cylinder", "#922B21", pos=[0, 1.1, 0], scale=[0.66, 0.02, 0.66])]
prop("Crate", [1.0, 1.0, 1.0], CRATE, {"hitSFX": "crate_break", "destroyedGO": "props/CrateBroken",
                                       "spawnItem": "items/HealthPickup", "spawnChance": 100})
prop("Barrel", [0.7, 1.1, 0.7], BARREL, {"hitSFX": "barrel_break", "destroyedGO": "props/BarrelBroken",
                                         "spawnItem": "items/BatPickup", "spawnChance": 100})
remains("props/CrateBroken", "#B97A3D", [([0.2, 0.4, 0], [0.7, 0.08, 0.2], [2.5, 4.5, 0.8]),
                                         ([-0.2, 0.5, 0.1], [0.6, 0.08, 0.2], [-1.5, 5.0, -0.6]),
                                         ([0, 0.3, -0.2], [0.2, 0.08, 0.7], [1.0, 3.5, -1.2]),
                                         ([0.1, 0.6, 0.2], [0.5, 0.08, 0.18], [3.0, 5.5, 1.0])], "effects/Splinters")
remains("props/BarrelBroken", "#C0392B", [([0.2, 0.5, 0], [0.1, 0.9, 0.4], [3.0, 3.5, 0.5]),
                                          ([-0.2, 0.5, 0], [0.1, 0.9, 0.4], [-2.0, 4.0, -0.5]),
                                          ([0, 1.0, 0], [0.6, 0.03, 0.6], [0.5, 6.0, 0.2])], "effects/ImpactDust")

# ---- the training target: a padded practice figure on a weighted base ----
write("props/TrainingDummy", {
    "name": "TrainingDummy", "tag": "Enemy", "layer": "Enemy",
    "components": [{"type": "Rigidbody", "mass": 3000, "freezeRotation": True, "drag": 6},
                   {"type": "CapsuleCollider", "radius": 0.34, "height": 1.8, "center": [0, 0.9, 0]},
                   {"type": "TrainingDummy", "HitSound": "dummy_hit", "Particles": [{"ref": "stuffing"}]}],
    "children": [{"name": "Model", "template": "characters/Dummy"},
                 look("Base", "Cylinder", "#4A4A4A", pos=[0, 0.04, 0], scale=[0.8, 0.08, 0.8]),
                 {"name": "Stuffing", "id": "stuffing", "position": [0, 1.3, 0],
                  "components": [{"type": "ParticleSystem", "duration": 0.1, "loop": False, "playOnAwake": False,
                                  "startLifetime": 0.6, "startSpeed": 3, "startSize": 0.12, "endSize": 0.05,
                                  "startColor": "#F3E9D2", "endColor": "#F3E9D200", "variation": 0.5,
                                  "gravityModifier": 0.8, "emissionRate": 0, "bursts": [{"time": 0, "count": 12}],
                                  "shape": "Sphere", "shapeRadius": 0.2, "simulationSpace": "World"}]}]})

# ---- the weapon rack of the stage ----
write("props/WeaponRack", {
    "name": "WeaponRack",
    "children": [look("Post 1", "Box", "#5B3A21", pos=[-0.9, 0.6, -0.6], scale=[0.1, 1.2, 0.1]),
                 look("Post 2", "Box", "#5B3A21", pos=[0.9, 0.6, -0.6], scale=[0.1, 1.2, 0.1]),
                 look("Bar", "Box", "#7A4E26", pos=[0, 1.1, -0.6], scale=[1.9, 0.08, 0.08]),
                 look("Shelf", "Box", "#7A4E26", pos=[0, 0.5, -0.6], scale=[1.9, 0.05, 0.3]),
                 look("Sign", "Box", "#F2C14E", pos=[0, 1.35, -0.6], scale=[0.8, 0.25, 0.04])]})
print("templates written")
