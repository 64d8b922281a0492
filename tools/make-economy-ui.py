#!/usr/bin/env python3
"""Writes the coin and shop screens (assets/templates/ui/*.json), the six sky materials and the
Showroom scene. The character portraits take their colours from the character templates, so a
change of a look shows in the shop after running this again:  python3 tools/make-economy-ui.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Look index -> template, name. Look 0 is the starting fighter; 1..7 are shop slots 1, 3..8.
LOOKS = [("characters/Player1", "KAI"), ("characters/Player2", "MEI"), ("characters/Player3", "RAZOR"),
         ("characters/Player4", "TANK"), ("characters/Player5", "SUNNY"), ("characters/Player6", "SHADE"),
         ("characters/Player7", "VINCE"), ("characters/Player8", "EL TIGRE")]
SLOTS = [1, 3, 4, 5, 6, 7, 8]
PRICES = [1200, 3300, 11000, 13000, 15000, 20000, 30000]
FEATURES = [("IRON BODY", "Half as much health again in every fight.", "HP+", 1200),
            ("HEAVY HANDS", "Every punch and kick hits half as hard again.", "POW", 3300),
            ("COMBO MASTER", "More time to land the next blow of a combo.", "x3", 11000)]
# name, look, tint, exposure
SKIES = [("DAY", "Day", "#FFFFFF", 1.0), ("CLOUDY", "Clouds", "#FFFFFF", 1.0), ("SUNSET", "Sunset", "#FFFFFF", 1.0),
         ("NIGHT", "Night", "#FFFFFF", 1.0), ("DAWN", "Sunset", "#FFC8E6", 1.1), ("STORM", "Clouds", "#8C96AA", 0.8)]
# The renderer's palettes (zenith, horizon, ground) of each look.
PALETTE = {"Day": ((0.23, 0.50, 0.90), (0.74, 0.86, 0.97), (0.52, 0.58, 0.64)),
           "Clouds": ((0.30, 0.54, 0.86), (0.80, 0.88, 0.95), (0.55, 0.60, 0.65)),
           "Sunset": ((0.20, 0.22, 0.48), (1.00, 0.62, 0.38), (0.42, 0.30, 0.32)),
           "Night": ((0.015, 0.025, 0.09), (0.10, 0.14, 0.28), (0.05, 0.06, 0.10))}

GOLD, GREEN, BLUE, RED = "#FFC83D", "#22C55E", "#3B82F6", "#EF4444"
PANEL, CARD, INK = "#1B2540F7", "#26314F", "#0B1020"


def rt(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return rt((0, 0), (0, 0), (0, 0), (1, 1))


def img(color, shape="RoundedRect", radius=0, raycast=False, aspect=False):
    c = {"type": "Image", "color": color, "shape": shape, "raycastTarget": raycast}
    if radius:
        c["cornerRadius"] = radius
    if aspect:
        c["preserveAspect"] = True
    return c


def text(s, size, color="#FFFFFF", bold=True, h="Center", v="Middle", wrap=False):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "font": "Bold" if bold else "Regular",
         "alignH": h, "alignV": v, "raycastTarget": False}
    if wrap:
        c["wrap"] = True
    return c


def node(name, rect, comps=(), children=(), id=None, active=None):
    n = {"name": name, "components": [rect] + list(comps)}
    if children:
        n["children"] = list(children)
    if id:
        n["id"] = id
    if active is not None:
        n["active"] = active
    return n


def call(target, op, component=None, s=None, i=None):
    c = {"target": {"ref": target}, "op": op}
    if component:
        c["component"] = component
    if s is not None:
        c["stringArgument"] = s
    if i is not None:
        c["intArgument"] = i
    return c


def button(name, pos, size, color, label, calls, id=None, label_size=None, label_color="#FFFFFF", extra=(),
           active=None, children=()):
    h = size[1]
    kids = [node("Shine", rt((0, -4), (-h * 0.6, -h * 0.55), (0, 0.5), (1, 1), (0.5, 1)),
                 [img("#FFFFFF1F", radius=h * 0.22)]),
            node("Label", full(), [text(label, label_size or int(h * 0.46), label_color)])] + list(children)
    comps = [img(color, radius=h * 0.5, raycast=True),
             {"type": "Button", "onClick": calls, "pressedColor": [0.72, 0.72, 0.72, 1]}] + list(extra)
    return node(name, rt(pos, size), comps, kids, id=id, active=active)


def coin_tag(name, pos, amount, id=None, size=26):
    return node(name, rt(pos, (200, 36)), [], [
        node("Coin", rt((-46, 0), (30, 30)), [img(GOLD, "Coin", aspect=True)]),
        node("Price", rt((44, 0), (140, 36)), [text(str(amount), size, GOLD, h="Left")])], id=id)


def screen_frame(title, icon, width, height, close_id, close_to, children, extra_header=(), menu_op=None):
    """The shared look of the shop screens: dim backdrop, rounded panel, header, close button."""
    return [
        node("Backdrop", full(), [img("#0B1020D9", "Rect", raycast=True)]),
        node("Panel", rt((0, 0), (width, height)), [img(PANEL, radius=40)], [
            node("Header", rt((0, 0), (0, 100), (0, 1), (1, 1), (0.5, 1)), [img("#26314FF7", radius=40)]),
            node("Icon", rt((70, -50), (56, 56), (0, 1)), [img(GOLD, icon, aspect=True)]),
            node("Title", rt((110, -50), (600, 80), (0, 1), (0, 1), (0, 0.5)), [text(title, 50, h="Left")]),
            balance_chip((-150, -50)),
            close_button(close_id, close_to, menu_op),
        ] + list(extra_header) + list(children)),
    ]


def close_button(close_id, close_to, menu_op=None):
    """Back to `close_to`; with `menu_op`, through that operation of a main menu on the button
    (the shops' own way back: CLOSSHOP2, CLOSFeatures)."""
    if menu_op:
        b = button("Close", (-52, -50), (64, 64), RED, "X", [call(close_id, menu_op, "MainMenu")], id=close_id,
                   extra=[{"type": "MainMenu"}])
    else:
        b = button("Close", (-52, -50), (64, 64), RED, "X", [call(close_id, "Open", "ShowScreen", s=close_to)],
                   id=close_id, extra=[{"type": "ShowScreen"}])
    b["components"][0] = rt((-52, -50), (64, 64), (1, 1))
    return b


def balance_chip(pos, prefix="chip"):
    return node("Balance", rt(pos, (230, 60), (1, 1)), [img(INK + "CC", radius=30)], [
        node("Coin", rt((-82, 0), (40, 40)), [img(GOLD, "Coin", aspect=True)], id=prefix + "-coin"),
        node("Caption", rt((30, 13), (170, 22)), [text("COINS", 16, "#9AA6C4", h="Left")]),
        node("Amount", rt((30, -9), (170, 34)), [text("0", 30, h="Left"), {"type": "BalanceLabel"}]),
        node("Burst", rt((-82, 0), (10, 10)), [{"type": "UICoinBurst", "color": "#FFD76A", "burstCount": 14,
                                                "emissionRate": 18, "speed": 300, "lifetime": 0.6}], id=prefix + "-burst")])


# A purchase plays this burst over the balance.
PURCHASE_BURST = {"type": "coinseffect", "coineffect": {"ref": "chip-burst"}, "coinImage": {"ref": "chip-coin"}}


def hexcol(c, default="#000000"):
    return c if isinstance(c, str) else default


def portrait(look_tpl, size=118):
    """A bust of the character in its colours, built from the UI's vector shapes."""
    with open(os.path.join(ROOT, "templates", look_tpl + ".json")) as f:
        data = json.load(f)
    look = next(c for c in data["components"] if c["type"] == "HumanoidLook")
    skin, hair = look.get("skin", "#E8B48A"), look.get("hair", "#2B2222")
    top, accent = look.get("top", "#D83A3A"), look.get("accent", "#F2F2F2")
    style = look.get("hairStyle", "Short")
    s = size / 118.0
    parts = [node("Disc", rt((0, 0), (size, size)), [img("#FFFFFF14", "Circle")])]
    girth = look.get("girth", 1) * look.get("shoulders", 1)
    parts.append(node("Body", rt((0, -38 * s), (84 * s * girth, 46 * s)), [img(top, radius=20 * s)]))
    if look.get("openJacket"):
        parts.append(node("Shirt", rt((0, -38 * s), (16 * s, 46 * s)), [img(accent, "Rect")]))
    if look.get("stripes"):
        for x in (-30, 30):
            parts.append(node("Stripe", rt((x * s * girth, -38 * s), (6 * s, 40 * s)), [img(accent, "Rect")]))
    if style == "Ponytail":
        parts.append(node("Tail", rt((30 * s, 10 * s), (22 * s, 40 * s)), [img(hair, radius=11 * s)]))
    parts.append(node("Head", rt((0, 12 * s), (56 * s, 62 * s)), [img(skin, "Circle")]))
    if look.get("mask"):
        parts.append(node("Mask", rt((0, 14 * s), (58 * s, 64 * s)), [img(accent, "Circle")]))
    if style in ("Short", "Spiky", "Ponytail", "Buzz", "Long", "Pigtails"):
        h = 16 if style == "Buzz" else 24
        parts.append(node("Hair", rt((0, 34 * s), (58 * s, h * s)), [img(hair, radius=12 * s)]))
    elif style == "Mohawk":
        parts.append(node("Hair", rt((0, 44 * s), (12 * s, 30 * s)), [img(hair, radius=6 * s)]))
    elif style == "Cap":
        parts.append(node("Cap", rt((0, 36 * s), (62 * s, 24 * s)), [img(accent, radius=12 * s)]))
        parts.append(node("Brim", rt((14 * s, 26 * s), (50 * s, 8 * s)), [img(accent, radius=4 * s)]))
    if look.get("headband"):
        parts.append(node("Band", rt((0, 26 * s), (58 * s, 8 * s)), [img(look.get("accent", RED), "Rect")]))
    if look.get("sunglasses"):
        parts.append(node("Shades", rt((0, 14 * s), (44 * s, 12 * s)), [img("#101010", radius=5 * s)]))
    else:
        eyes = look.get("eyes", "#1A1A1A")
        for x in (-11, 11):
            parts.append(node("Eye", rt((x * s, 14 * s), (8 * s, 9 * s)), [img(eyes, "Circle")]))
    return node("Portrait", rt((0, 46), (size, size)), [], parts)


# ---- the character shop ------------------------------------------------------------------

def character_card(look, pos):
    tpl, name = LOOKS[look]
    ids = {}
    kids = [node("Back", rt((0, 0), (262, 250)), [img(CARD, radius=26)]),
            node("Band", rt((0, 96), (262, 58)), [img("#FFFFFF0D", radius=26)]),
            portrait(tpl),
            node("Name", rt((0, -24), (240, 34)), [text(name, 28)])]
    if look:
        slot, price = SLOTS[look - 1], PRICES[look - 1]
        sfx = "" if slot == 1 else str(slot)
        ids = {"lock": "lock%d" % slot, "buy": "buy%d" % slot, "tag": "tag%d" % slot}
        kids.append(coin_tag("CoinAndNum" + sfx, (0, -56), price, id=ids["tag"]))
        kids.append(button("Buy", (0, -96), (190, 46), GREEN, "BUY", [call("shop", "Selected" + sfx, "Shop")],
                           id=ids["buy"]))
        kids.append(node("Lock", rt((0, -96), (200, 50)), [img("#0B1020E6", radius=25, raycast=True)], [
            node("Icon", rt((-52, 0), (28, 28)), [img("#9AA6C4", "Lock", aspect=True)]),
            node("Label", rt((16, 0), (120, 40)), [text("LOCKED", 22, "#9AA6C4")])], id=ids["lock"]))
        # Over both: the level this fighter waits for (lifted by CharacterLock once it is reached).
        kids.append(node("LevelLock", rt((0, -96), (210, 50)), [img("#0B1020F7", radius=25, raycast=True)], [
            node("Icon", rt((-76, 0), (26, 26)), [img("#FFC83D", "Lock", aspect=True)]),
            node("Label", rt((14, 0), (150, 40)), [text("LEVEL %d" % (look + 1), 22, "#FFC83D")])],
            id="levellock%d" % (look + 1)))
    owned_id = "owned%d" % look
    kids.append(node("Owned", rt((0, -72), (240, 100)), [], [
        node("Tick", rt((0, 16), (200, 26)), [text("OWNED", 20, GREEN)]),
        button("Equip", (0, -24), (190, 46), BLUE, "EQUIP", [call("shop", "ChangeYes", "Shop", i=look)])],
        id=owned_id, active=(look == 0)))
    mark_id = "mark%d" % look
    edge = "#FFC83D"
    kids.append(node("Equipped", rt((0, 0), (262, 250)), [], [
        node("Top", rt((0, 0), (0, 5), (0, 1), (1, 1), (0.5, 1)), [img(edge, "Rect")]),
        node("Bottom", rt((0, 0), (0, 5), (0, 0), (1, 0), (0.5, 0)), [img(edge, "Rect")]),
        node("Left", rt((0, 0), (5, 0), (0, 0), (0, 1), (0, 0.5)), [img(edge, "Rect")]),
        node("Right", rt((0, 0), (5, 0), (1, 0), (1, 1), (1, 0.5)), [img(edge, "Rect")]),
        node("Banner", rt((0, -96), (200, 48)), [img(GOLD, radius=24, raycast=True)], [
            node("Label", full(), [text("EQUIPPED", 24, INK)])])], id=mark_id, active=False))
    return node("Card%d" % look, rt(pos, (262, 250)), [], kids, id="card%d" % look), ids, owned_id, mark_id


def shop_screen():
    cards, shop = [], {"type": "Shop", "YESS": []}
    level_locks = {"type": "CharacterLock"}
    level_locks.update({"Alock%d" % k: {"ref": "levellock%d" % k} for k in range(2, 9)})
    for look in range(8):
        x, y = -426 + (look % 4) * 284, 92 - (look // 4) * 266
        card, ids, owned_id, mark_id = character_card(look, (x, y))
        cards.append(card)
        shop["YESS"].append({"ref": mark_id})
        if look:
            sfx = "" if SLOTS[look - 1] == 1 else str(SLOTS[look - 1])
            shop["Alock" + (sfx or "1")] = {"ref": ids["lock"]}
            shop["select" + sfx] = {"ref": ids["buy"]}
            shop["yes" + sfx] = {"ref": owned_id}
            shop["CoinAndNum" + sfx] = {"ref": ids["tag"]}
    hint = node("Hint", rt((0, -312), (900, 30)), [text(
        "A fighter unlocks when you reach its level and your coins first reach its price.", 20, "#9AA6C4", bold=False),
        {"type": "ShopNotice"}], id="shop-notice")
    shop["notice"] = {"ref": "shop-notice"}
    root = node("Shop", full(), [shop, level_locks, PURCHASE_BURST], screen_frame("CHARACTERS", "Shop", 1200, 680, "shop-close", "FarstScren",
                                                      cards + [hint], menu_op="CLOSSHOP2"), id="shop")
    return root


# ---- the feature shop ------------------------------------------------------------------

def feature_card(n, pos):
    title, desc, glyph, price = FEATURES[n - 1]
    kids = [node("Back", rt((0, 0), (330, 430)), [img(CARD, radius=30)]),
            node("Badge", rt((0, 120), (130, 130)), [img("#FFFFFF14", "Circle")], [
                node("Ring", rt((0, 0), (130, 130)), [img(GOLD, "Ring", raycast=False) | {"thickness": 6}]),
                node("Glyph", full(), [text(glyph, 44, GOLD)])]),
            node("Title", rt((0, 20), (300, 40)), [text(title, 30)]),
            node("Desc", rt((0, -32), (280, 60)), [text(desc, 20, "#C8D0E0", bold=False, wrap=True)]),
            coin_tag("CoinAndNum%d" % n, (0, -98), price, id="ftag%d" % n, size=28),
            button("Buy", (0, -160), (220, 56), GREEN, "BUY", [call("features", "Selected%d" % n, "ShopFeatures")],
                   id="fbuy%d" % n),
            node("Lock", rt((0, -160), (230, 60)), [img("#0B1020E6", radius=30, raycast=True)], [
                node("Icon", rt((-58, 0), (30, 30)), [img("#9AA6C4", "Lock", aspect=True)]),
                node("Label", rt((16, 0), (130, 40)), [text("LOCKED", 24, "#9AA6C4")])], id="flock%d" % n),
            node("Own", rt((0, -130), (300, 120)), [], [
                node("Caption", rt((0, 28), (260, 26)), [text("OWNED - TAP TO SWITCH", 18, GREEN)]),
                button("Switch", (0, -30), (220, 56), BLUE, "OFF", [call("features", "Switch%d" % n, "ShopFeatures")],
                       id="fswitch%d" % n)], id="fown%d" % n, active=False)]
    return node("Feature%d" % n, rt(pos, (330, 430)), [], kids)


def features_screen():
    comp = {"type": "ShopFeatures"}
    for n in (1, 2, 3):
        comp["Alock%d" % n] = {"ref": "flock%d" % n}
        comp["Add%d" % n] = {"ref": "fbuy%d" % n}
        comp["CoinAndNum%d" % n] = {"ref": "ftag%d" % n}
        comp["Button%d" % n] = {"ref": "fown%d" % n}
        comp["State%d" % n] = {"ref": "fswitch%d" % n, "child": "Label"}
    cards = [feature_card(n, (-360 + (n - 1) * 360, -40)) for n in (1, 2, 3)]
    hint = node("Hint", rt((0, -282), (900, 30)), [text(
        "Switched-on features take effect when the next fight starts.", 20, "#9AA6C4", bold=False),
        {"type": "ShopNotice"}], id="features-notice")
    comp["notice"] = {"ref": "features-notice"}
    return node("ShopCaractersFeatures", full(), [comp, PURCHASE_BURST],
                screen_frame("FEATURES", "Settings", 1140, 620, "features-close", "FarstScren", cards + [hint],
                             menu_op="CLOSFeatures"),
                id="features")


# ---- the character selection, the sky selection, the reward screen ----------------------

def arrow_button(name, pos, shape, op):
    return node(name, rt(pos, (96, 96)), [img("#26314FE6", "Circle", raycast=True),
                                          {"type": "Button", "onClick": [call("select-ui", op, "CaracterSelectionUI")],
                                           "pressedColor": [0.72, 0.72, 0.72, 1]}],
                [node("Icon", rt((0, 0), (46, 46)), [img("#FFFFFF", shape, aspect=True)])])


def selection_screen():
    # The models turn on a stand in the 3D view; this screen frames them and carries the buttons.
    return node("SelectCharacter", full(), [
        {"type": "CaracterSelectionUI", "nameLabel": {"ref": "sel-name"}, "statusLabel": {"ref": "sel-status"}}], [
        node("Top", rt((0, 0), (0, 130), (0, 1), (1, 1), (0.5, 1)), [img("#0B1020B3", "Rect")]),
        node("Title", rt((0, -50), (800, 70), (0.5, 1)), [text("CHOOSE YOUR FIGHTER", 46)]),
        node("Sub", rt((0, -100), (800, 30), (0.5, 1)), [text("Owned fighters are equipped as you pick them", 20,
                                                               "#C8D0E0", bold=False)]),
        arrow_button("Previous", (-330, 0), "ArrowLeft", "PreviousCaracter"),
        arrow_button("Next", (330, 0), "ArrowRight", "NextCaracter"),
        node("Plate", rt((0, 70), (520, 120), (0.5, 0)), [img("#0B1020CC", radius=30)], [
            node("Name", rt((0, 22), (480, 56)), [text("", 44)], id="sel-name"),
            node("Status", rt((0, -28), (480, 30)), [text("", 22, GOLD)], id="sel-status")]),
        close_button("select-close", "FarstScren"),
    ], id="select-ui")


def sky_swatch(n, pos):
    name, look, tint, exposure = SKIES[n - 1]
    t = [int(tint[i:i + 2], 16) / 255 for i in (1, 3, 5)]

    def col(rgb):
        return "#" + "".join("%02X" % max(0, min(255, round(c * t[i] * exposure * 255))) for i, c in enumerate(rgb))
    zen, hor, gnd = (col(c) for c in PALETTE[look])
    kids = [node("Zenith", rt((0, 38), (236, 84)), [img(zen, radius=18)]),
            node("Horizon", rt((0, -4), (236, 40)), [img(hor, "Rect")]),
            node("Ground", rt((0, -38), (236, 44)), [img(gnd, radius=18)]),
            node("Name", rt((0, -84), (236, 34)), [text(name, 26)])]
    if look == "Night":
        kids.insert(1, node("Moon", rt((60, 50), (26, 26)), [img("#E8ECFF", "Circle")]))
    if look == "Sunset":
        kids.insert(2, node("Sun", rt((0, 8), (40, 40)), [img("#FFB870", "Circle")]))
    return node("Sky%d" % n, rt(pos, (250, 210)), [
        img(CARD, radius=22, raycast=True),
        {"type": "Button", "onClick": [call("sky", "Material%d" % n, "SkyBoxManage")],
         "pressedColor": [0.72, 0.72, 0.72, 1]}], kids)


def sky_screen():
    mats = {"Mat%d" % n: "skies/Sky%d" % n for n in range(1, 7)}
    swatches = [sky_swatch(n, (-290 + ((n - 1) % 3) * 290, 70 - ((n - 1) // 3) * 240)) for n in range(1, 7)]
    panel = node("SkyPanel", full(), [], screen_frame("SKY", "Settings", 980, 640, "sky-close", "FarstScren",
                                                      swatches), id="sky-panel")
    toast = node("Chosen", rt((0, 60), (520, 90), (0.5, 0)), [img("#0B1020E6", radius=45)], [
        node("Label", full(), [text("NEW SKY SET", 36, GOLD)])], id="sky-toast", active=False)
    done = button("Done", (0, -40), (260, 70), GREEN, "DONE", [call("sky-done", "Open", "ShowScreen", s="FarstScren")],
                  id="sky-done", extra=[{"type": "ShowScreen"}], active=False)
    done["components"][0] = rt((0, 200), (260, 70), (0.5, 0))
    return node("SkySelect", full(), [dict({"type": "SkyBoxManage", "SkyBox": {"ref": "sky-panel"},
                                             "RestartScor": {"ref": "sky-done"}, "Scor": {"ref": "sky-toast"}}, **mats)],
                [panel, toast, done], id="sky")


# What the video pays, said before it plays (RewardedVideo::kOffered says the same).
RewardedOffer = "Watch a short video to its end: +10 COINS"


def reward_screen():
    """FREE COINS: a rewarded video the player chooses, which says what it pays before it plays
    and pays only when watched to its end (RewardedVideo), and the small gift of +3. A watched
    video covers its button with the cool-down (VideoDuration) until the next one."""
    cover = node("Cooldown", rt((-150, -130), (290, 80)), [img("#0B1020EE", radius=40, raycast=True)], [
        node("Label", full(), [text("NEXT VIDEO SOON", 22, "#9AA6C4")])], id="rw-timer1")
    return node("Reward", full(), [{"type": "AddCoins"},
                                   {"type": "coinseffect", "coineffect": {"ref": "rw-burst"},
                                    "coinImage": {"ref": "rw-coin"}},
                                   {"type": "RewardedVideo", "status": {"ref": "rw-status"},
                                    "onRewarded": [call("rw", "Add", "AddCoins"),
                                                   call("rw", "PlayEffectCoins", "coinseffect"),
                                                   call("rw", "videoTimer2", "VideoDuration")]},
                                   {"type": "VideoDuration", "video1": {"ref": "rw-watch"}, "timer1": {"ref": "rw-timer1"}},
                                   {"type": "ModalKeys", "confirm": {"ref": "rw-watch"}, "cancel": {"ref": "rw-skip"}}], [
        node("Backdrop", full(), [img("#0B1020D9", "Rect", raycast=True)]),
        node("Panel", rt((0, 0), (700, 520)), [img(PANEL, radius=40)], [
            node("Title", rt((0, 200), (600, 70)), [text("FREE COINS", 56)]),
            node("Glow", rt((0, 95), (160, 160)), [img("#FFC83D26", "Circle")]),
            node("Coin", rt((0, 95), (110, 110)), [img(GOLD, "Coin", aspect=True)], id="rw-coin"),
            node("Earned", rt((0, 5), (600, 46)), [text("+0", 36, GOLD), {"type": "CoinsMAnager2"}]),
            node("Offer", rt((0, -45), (640, 40)), [text(RewardedOffer, 24, "#D6DEF0", bold=False)], id="rw-status"),
            button("Add10", (-150, -130), (290, 80), GREEN, "WATCH  +10", [call("rw", "Watch", "RewardedVideo")],
                   id="rw-watch", label_size=32),
            button("Add3", (150, -130), (250, 80), BLUE, "+3", [call("rw", "Add3", "AddCoins"),
                                                                  call("rw", "PlayEffectCoins", "coinseffect")]),
            cover,
            button("Skip", (0, -215), (200, 54), "#475569", "SKIP", [call("rw", "skiip", "AddCoins")], id="rw-skip"),
            node("Burst", rt((0, 80), (10, 10)), [{"type": "UICoinBurst", "color": "#FFD76A"}], id="rw-burst")])],
        id="rw")


# ---- the showroom: a scene where every screen can be opened ------------------------------

def coin_bar():
    return node("CoinBar", rt((24, -24), (540, 70), (0, 1), (0, 1), (0, 1)), [img("#0B1020CC", radius=35)], [
        node("Coin", rt((40, 0), (46, 46), (0, 0.5)), [img(GOLD, "Coin", aspect=True)], id="bar-coin"),
        node("Cash", rt((76, 0), (150, 50), (0, 0.5), (0, 0.5), (0, 0.5)),
             [text("0", 32, h="Left"), {"type": "CoinsManager", "refreshOnStart": True}]),
        node("Sep", rt((220, 0), (3, 40), (0, 0.5)), [img("#FFFFFF33", "Rect")]),
        node("Caption", rt((240, 12), (120, 22), (0, 0.5), (0, 0.5), (0, 0.5)), [text("BALANCE", 16, "#9AA6C4",
                                                                                      h="Left")]),
        node("Best", rt((240, -10), (280, 34), (0, 0.5), (0, 0.5), (0, 0.5)),
             [text("0", 28, GOLD, h="Left"), {"type": "BalanceLabel"}]),
        node("Burst", rt((40, 0), (10, 10), (0, 0.5)), [{"type": "UICoinBurst", "color": "#FFD76A"}], id="bar-burst")],
        id="coinbar")


def hub_screen():
    items = [("CHARACTERS", "Shop", GREEN, "Shop"), ("FEATURES", "ShopCaractersFeatures", BLUE, "Settings"),
             ("FIGHTERS", "SelectCharacter", "#8B5CF6", "Play"), ("SKY", "SkySelect", "#0EA5E9", "Settings"),
             ("REWARD", "Reward", GOLD, "Coin")]
    kids = [node("Title", rt((-300, 236), (560, 90), (0.5, 0.5)), [text("SHOWROOM", 72)]),
            node("Sub", rt((-300, 180), (560, 34)), [text("Shops, fighters and skies", 26, "#FFD76A", bold=False)])]
    for i, (label, screen, color, icon) in enumerate(items):
        b = button("Open" + screen, (-300, 100 - i * 74), (400, 62), color, label,
                   [call("hub-" + screen, "Open", "ShowScreen", s=screen)], id="hub-" + screen,
                   extra=[{"type": "ShowScreen"}], label_color=INK if color == GOLD else "#FFFFFF")
        kids.append(b)
    play = button("Play", (-300, -420 + 0), (400, 78), RED, "BACK TO THE GAME",
                  [call("hub-play", "Resume", "PlayOn")], id="hub-play", extra=[{"type": "PlayOn"}])
    play["components"][0] = rt((-300, -262), (400, 72))
    kids.append(play)
    kids.append(coin_bar())
    return node("FarstScren", full(), [], kids, id="hub")


def showroom_ui():
    screens = [("FarstScren", "hub"), ("Shop", "shop"), ("ShopCaractersFeatures", "features"),
               ("SelectCharacter", "select-ui"), ("SkySelect", "sky"), ("Reward", "rw")]
    ui = node("UI", {"type": "RectTransform"}, [
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
        {"type": "UIManager", "UI_fader": {"ref": "fader"},
         "UIMenus": [{"UI_Name": n, "UI_Gameobject": {"ref": r}, "showTouchControls": False} for n, r in screens]},
        {"type": "coinseffectOnStart", "coineffect": {"ref": "bar-burst"}, "coinImage": {"ref": "bar-coin"}}], [
        safe(hub_screen()),
        {"name": "Shop", "id": "shop", "template": "ui/Shop"},
        {"name": "ShopCaractersFeatures", "id": "features", "template": "ui/Features"},
        {"name": "SelectCharacter", "id": "select-ui", "template": "ui/CharacterSelect"},
        {"name": "SkySelect", "id": "sky", "template": "ui/SkySelect"},
        {"name": "Reward", "id": "rw", "template": "ui/Reward"},
        node("Fader", full(), [img("#000000", "Rect"), {"type": "UIFader", "img": {"ref": "fader"}}], id="fader")],
        id="ui")
    return ui


def showroom_scene():
    models = []
    for i, (tpl, name) in enumerate(LOOKS):
        models.append({"name": name, "id": "model%d" % i, "template": tpl, "rotation": [0, 0, 0],
                       "position": [0, 0.32, 0]})
    stand = {"name": "Stand", "id": "stand", "position": [0, 0, 0],
             "components": [{"type": "CaracterSelection", "Caracters": [{"ref": "model%d" % i} for i in range(8)],
                             "names": [n for _, n in LOOKS]}],
             "children": [
                 {"name": "Turn", "components": [{"type": "TurnTable", "degreesPerSecond": 35}], "children": [
                     {"name": "Plinth", "scale": [1.8, 0.3, 1.8], "position": [0, 0.15, 0],
                      "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#2A3350"}]}]},
                     {"name": "Rim", "scale": [1.9, 0.06, 1.9], "position": [0, 0.31, 0],
                      "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"color": "#FFC83D",
                                                                             "floats": [{"name": "_Emission",
                                                                                         "value": 0.5}]}]}]}
                 ] + models}]}
    return {"objects": [
        # The UI comes first: the bootstrap shows the hub screen on the manager it finds.
        {"name": "UI", "template": "ui/ShowroomUI"},
        {"name": "LevelInit", "components": [{"type": "LevelInit", "createAudioPlayer": True, "createInputManager": True,
                                              "createUI": False, "LevelMusic": "MenuMusic",
                                              "showMenuAtStart1": "FarstScren"}]},
        {"name": "Look", "components": [{"type": "RenderSettings", "skybox": "skies/Sky1"},
                                        {"type": "SkyBox", "skyboxxspeedX": 2}]},
        {"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 5.0], "rotation": [4.5, 180, 0],
         "components": [{"type": "Camera", "fieldOfView": 40}, {"type": "AudioListener"}]},
        {"name": "Sun", "rotation": [50, 150, 0], "components": [{"type": "Light", "intensity": 1.1}]},
        {"name": "Floor", "scale": [30, 1, 30], "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                                               "materials": [{"color": "#3A4466"}]}]},
        stand,
    ]}


SAFE = {"type": "AdSafeArea"}


def safe(n):
    """A screen whose controls keep out of the banner ads' band: its rectangle stops where the
    band begins (AdSafeArea), so every button, stick and panel in it stands above the banner."""
    if not any(c["type"] == "AdSafeArea" for c in n["components"]):
        n["components"].insert(1, dict(SAFE))
    return n


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("templates/ui/Shop.json", safe(shop_screen()))
    write("templates/ui/Features.json", safe(features_screen()))
    write("templates/ui/CharacterSelect.json", safe(selection_screen()))
    write("templates/ui/SkySelect.json", safe(sky_screen()))
    write("templates/ui/Reward.json", safe(reward_screen()))
    write("templates/ui/ShowroomUI.json", showroom_ui())
    for n, (_, look, tint, exposure) in enumerate(SKIES, 1):
        write("materials/skies/Sky%d.json" % n, {"color": tint, "sky": look, "floats": [
            {"name": "_Rotation", "value": 0}, {"name": "_Exposure", "value": exposure}]})
    write("scenes/Showroom.json", showroom_scene())


if __name__ == "__main__":
    main()
