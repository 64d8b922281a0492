#!/usr/bin/env python3
"""Writes the menu screens of the level UI (assets/templates/ui/FirstScreen, Settings, WinScreen,
Pause, StoreConfirm, ControlsEditor, ControlKeys, LeaveRound) and puts them into the level UI (assets/templates/UI.json), together with
the screens of the shops that the first screen opens. The start-up scene is written too.
Change this script, not the files, and run it again:  python3 tools/make-menu-ui.py"""
import importlib.util
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "assets")

# The shop screens' shapes and colours, so every menu looks like one game.
_spec = importlib.util.spec_from_file_location("economy_ui", os.path.join(HERE, "make-economy-ui.py"))
E = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(E)
rt, full, img, text, node, call, button, safe = E.rt, E.full, E.img, E.text, E.node, E.call, E.button, E.safe
GOLD, GREEN, BLUE, RED, PANEL, CARD, INK = E.GOLD, E.GREEN, E.BLUE, E.RED, E.PANEL, E.CARD, E.INK
PURPLE, GREY = "#8B5CF6", "#475569"

CLICK = "vortane"  # every menu button sounds the menu's click first


def menu_button(name, pos, size, color, label, op, target, component="MainMenu", icon=None, s=None, label_size=None):
    calls = [call(target, CLICK, "MainMenu"), call(target, op, component, s=s)]
    kids = []
    if icon:
        h = size[1]
        kids = [node("Icon", rt((h * 0.55, 0), (h * 0.5, h * 0.5), (0, 0.5)), [img("#FFFFFF", icon, aspect=True)])]
    b = button(name, pos, size, color, label, calls, label_size=label_size, children=kids)
    if icon:
        b["children"][1]["components"][0] = rt((size[1] * 0.3, 0), (-size[1] * 0.6, 0), (0, 0), (1, 1))
    return b


def menu_root_components(root_id):
    """The menu's own click: an effects source on the screen root and the menu sound."""
    return [{"type": "AudioSource", "outputAudioMixerGroup": "SFX", "playOnAwake": False, "volume": 0.8},
            {"type": "MainMenu", "Vortane": "MenuSound"}]


def keys(confirm, cancel):
    """Return / Space / A press `confirm`, Escape / B press `cancel` (ids of buttons), while the
    panel is the topmost one on screen."""
    k = {"type": "ModalKeys"}
    if confirm:
        k["confirm"] = {"ref": confirm}
    if cancel:
        k["cancel"] = {"ref": cancel}
    return k


# ---- the first screen ------------------------------------------------------------------------

def coin_total(pos):
    """The two totals side by side, each with its own icon and name: the trophies that won levels
    bring ("cash", never spent) and the coins the shops take ("Best")."""
    return node("Totals", rt(pos, (520, 64), (1, 1)), [], [
        node("Trophies", rt((-135, 0), (250, 64)), [img(INK + "CC", radius=32)], [
            node("Trophy", rt((-88, 0), (44, 44)), [img("#E5E7EB", "Trophy", aspect=True)]),
            node("Caption", rt((28, 14), (170, 22)), [text("TROPHIES", 16, "#9AA6C4", h="Left")]),
            node("Amount", rt((28, -9), (170, 34)), [text("0", 30, h="Left"),
                                                     {"type": "CoinsManager", "refreshOnStart": True}])]),
        node("Coins", rt((135, 0), (250, 64)), [img(INK + "CC", radius=32)], [
            node("Coin", rt((-88, 0), (44, 44)), [img(GOLD, "Coin", aspect=True)]),
            node("Caption", rt((28, 14), (170, 22)), [text("COINS TO SPEND", 16, "#9AA6C4", h="Left")]),
            node("Amount", rt((28, -9), (170, 34)), [text("0", 30, GOLD, h="Left"), {"type": "BalanceLabel"}])])])


def fighter_cards(root):
    """The snapping list of the fighters: drag it, let go, and it settles on the nearest card."""
    pitch, card_w, view_w, view_h = 230, 200, 560, 300
    pad = (view_w - pitch) / 2
    cards = []
    for look, (tpl, name) in enumerate(E.LOOKS):
        p = E.portrait(tpl, 150)
        p["components"][0] = rt((0, 30), (150, 150))
        kids = [node("Back", full(), [img(CARD, radius=28)]),
                node("Band", rt((0, 70), (card_w, 80)), [img("#FFFFFF0D", radius=28)]),
                p,
                node("Name", rt((0, -78), (card_w - 20, 36)), [text(name, 28)]),
                node("Open", rt((0, -118), (150, 34)), [img(BLUE, radius=17, raycast=True),
                                                        {"type": "Button", "pressedColor": [0.72, 0.72, 0.72, 1],
                                                         "onClick": [call(root, CLICK, "MainMenu"),
                                                                     call(root, "OPENSHOP", "MainMenu")]}],
                     [node("Label", full(), [text("VIEW", 20)])])]
        x = pad + pitch * look + pitch / 2
        cards.append(node("Card%d" % look, rt((x, 0), (card_w, 270), (0, 0.5), (0, 0.5)), [], kids))
    content_w = pad * 2 + pitch * len(E.LOOKS)
    return node("Fighters", rt((-330, 80), (view_w, view_h + 60), (1, 0.5)), [], [
        node("Caption", rt((0, 0), (view_w, 36), (0.5, 1), (0.5, 1), (0.5, 1)), [text("FIGHTERS", 26, "#C9D3E6")]),
        node("Viewport", rt((0, 6), (view_w, view_h)), [
            img("#0B102066", radius=30, raycast=True), {"type": "RectMask"},
            {"type": "ScrollRect", "content": {"ref": "cards"}, "horizontal": True, "vertical": False,
             "movementType": "Clamped", "inertia": False, "horizontalScrollbar": {"ref": "cards-bar"}}], [
            node("Content", rt((0, 0), (content_w, view_h), (0, 0.5), (0, 0.5), (0, 0.5)),
                 [{"type": "scroll", "scrollbar": {"ref": "cards-bar"}, "centreOnEquipped": True}], cards, id="cards")]),
        node("Bar", rt((0, 0), (view_w - 80, 14), (0.5, 0), (0.5, 0), (0.5, 0)), [
            img("#FFFFFF1A", radius=7, raycast=True),
            {"type": "Scrollbar", "handleRect": {"ref": "cards-handle"}, "direction": "LeftToRight"}], [
            node("Handle", rt((0, 0), (0, 0), (0, 0), (1, 1)), [img(GOLD, radius=7)], id="cards-handle")],
            id="cards-bar")])


def stand_button():
    """The fighter stand lives in the showroom, a scene of its own: the button goes there."""
    calls = [call("first", CLICK, "MainMenu"), call("stand-go", "LoadScene", "UISceneLoader", s="Showroom")]
    return button("Stand", (0, 0), (170, 52), "#8B5CF6", "FIGHTER STAND", calls, id="stand-go", label_size=19,
                  extra=[{"type": "UISceneLoader"}])


# ---- the coin packs ----------------------------------------------------------------------------

PACKS = [(2500, "0.99"), (5500, "1.99"), (6600, "2.49"), (11000, "3.99"), (30000, "7.99"), (250000, "49.99")]


def coin_packs_screen():
    """The store's coin packs: each button asks the store; the coins come when it confirms."""
    r = "packs"
    cards = []
    for i, (amount, price) in enumerate(PACKS):
        x, y = -300 + (i % 3) * 300, 90 - (i // 3) * 200
        cards.append(node("Pack%d" % amount, rt((x, y), (270, 170)), [img(CARD, radius=26)], [
            node("Coin", rt((-80, 34), (56, 56)), [img(GOLD, "Coin", aspect=True)]),
            node("Amount", rt((30, 34), (170, 44)), [text("+%d" % amount, 32, GOLD, h="Left")]),
            menu_button("Buy", (0, -40), (210, 60), GREEN, price, "Add%d" % amount, r, label_size=28)]))
    hint = node("Hint", rt((0, -250), (900, 30)), [text("Coins to spend in the shops. Trophies come only from "
                                                         "won levels.", 20, "#9AA6C4", bold=False)])
    return node("CoinPacks", full(), menu_root_components(r),
                E.screen_frame("COIN PACKS", "Coin", 1000, 600, "packs-close", "FarstScren", cards + [hint]), id=r)


def first_screen():
    r = "first"
    link = lambda name, x, label, op: menu_button(name, (x, 40), (190, 52), GREY, label, op, r, label_size=22)
    kids = [
        node("Backdrop", full(), [img("#0B102099", "Rect")]),
        node("Title Shadow", rt((64, -86), (900, 120), (0, 1), (0, 1), (0, 0.5)),
             [text("FREEZE BRAWL", 72, "#00000066", h="Left")]),
        node("Title", rt((60, -82), (900, 120), (0, 1), (0, 1), (0, 0.5)), [text("FREEZE BRAWL", 72, h="Left")]),
        node("LevelTag", rt((60, -168), (230, 56), (0, 1), (0, 1), (0, 0.5)), [img(GOLD, radius=28)], [
            node("Label", full(), [text("Level 1", 32, INK), {"type": "LevelName"}])]),
        coin_total((-290, -50)),
        node("Menu", rt((60, -40), (420, 330), (0, 0.5), (0, 0.5), (0, 0.5)), [], [
            menu_button("Shop", (-105, 120), (200, 72), BLUE, "SHOP", "OPENSHOP", r, icon="Shop"),
            menu_button("Features", (105, 120), (200, 72), PURPLE, "POWERS", "OPENFeatures", r),
            menu_button("Settings", (-105, 30), (200, 72), GREY, "SETUP", "OPENESETTINGS", r, icon="Settings"),
            menu_button("FreeCoins", (105, 30), (200, 72), GOLD, "FREE COINS", "Open", r, "ShowScreen",
                        s="Reward", label_size=26),
            node("Pack", rt((0, -60), (410, 72)), [img("#F59E0B", radius=36, raycast=True),
                                                   {"type": "Button", "pressedColor": [0.72, 0.72, 0.72, 1],
                                                    "onClick": [call(r, CLICK, "MainMenu"),
                                                                call(r, "ADDDDDDD", "FarstScren")]}], [
                node("Coin", rt((44, 0), (46, 46), (0, 0.5)), [img(GOLD, "Coin", aspect=True)]),
                node("Amount", rt((-20, 0), (200, 40)), [text("+1000 COINS", 28, INK)]),
                node("Price", rt((-60, 0), (100, 44), (1, 0.5)), [img("#FFFFFF55", radius=22)], [
                    node("Label", full(), [text("0.49", 24, INK)])])]),
            menu_button("Map", (0, -150), (410, 72), "#0EA5E9", "LEVEL MAP", "OpenMap", r,
                        "FarstScren", label_size=33),
        ]),
        fighter_cards(r),
        node("More", rt((-330, -152), (560, 56), (1, 0.5)), [], [
            menu_button("Sky", (-190, 0), (170, 52), "#0EA5E9", "SKY", "Open", r, "ShowScreen", s="SkySelect",
                        label_size=22),
            stand_button(),
            menu_button("Packs", (190, 0), (170, 52), "#F59E0B", "COIN PACKS", "Open", r, "ShowScreen", s="CoinPacks",
                        label_size=20)]),
        node("Links", rt((0, 0), (0, 80), (0, 0), (1, 0), (0.5, 0)), [], [
            link("MoreGames", 0, "MORE GAMES", "MoreGame"),
            link("Rate", 0, "RATE US", "Review"),
            link("Privacy", 0, "PRIVACY", "PrivacyPolicy")]),
    ]
    # The links sit in a row at the bottom left.
    for i, b in enumerate(kids[-1]["children"]):
        b["components"][0] = rt((60 + 95 + i * 206, 44), (190, 52), (0, 0))
    comps = [{"type": "FarstScren"}, {"type": "ShowScreen"}] + menu_root_components(r)
    return node("FarstScren", full(), comps, kids, id=r)


# ---- the settings screen ---------------------------------------------------------------------

def slider(name, pos, op, fill_id, handle_id, slider_id):
    return node(name, rt(pos, (420, 26)), [
        img("#39435A", radius=13, raycast=True),
        {"type": "Slider", "minValue": 0, "maxValue": 1, "fillRect": {"ref": fill_id},
         "handleRect": {"ref": handle_id}, "onValueChanged": [call("settings", op, "SettingsPanel")]}], [
        node("Fill", rt((0, 0), (0, 0), (0, 0), (0, 1)), [img(GOLD, radius=13)], id=fill_id),
        node("Handle", rt((0, 0), (44, 18), (0, 0.5), (0, 0.5)), [img("#FFFFFF", "Circle", raycast=True)],
             id=handle_id)], id=slider_id)


def row_label(name, y, label):
    return node(name, rt((-250, y), (340, 50)), [text(label, 30, h="Left")])


def settings_screen():
    r = "settings"
    sound_on = node("SoundOn", rt((170, -85), (260, 64)), [
        img(GREY, radius=32, raycast=True),
        {"type": "Button", "pressedColor": [0.72, 0.72, 0.72, 1], "onClick": [call(r, "soundOn", "Sound")]}], [
        node("Icon", rt((40, 0), (36, 36), (0, 0.5)), [img("#FFFFFF", "SoundOff", aspect=True)]),
        node("Label", rt((24, 0), (-48, 0), (0, 0), (1, 1)), [text("SOUND OFF", 26)])], id="snd-on")
    sound_off = node("SoundOff", rt((170, -85), (260, 64)), [
        img(GREEN, radius=32, raycast=True),
        {"type": "Button", "pressedColor": [0.72, 0.72, 0.72, 1], "onClick": [call(r, "soundOff", "Sound")]}], [
        node("Icon", rt((40, 0), (36, 36), (0, 0.5)), [img("#FFFFFF", "SoundOn", aspect=True)]),
        node("Label", rt((24, 0), (-48, 0), (0, 0), (1, 1)), [text("SOUND ON", 26)])], id="snd-off")
    toggle = node("HitFeel", rt((160, -15), (96, 52)), [
        img("#39435A", radius=26, raycast=True),
        {"type": "Toggle", "isOn": True, "graphic": {"ref": "hitfeel-knob"},
         "onValueChanged": [call(r, "HitFeel", "SettingsPanel")]}], [
        node("Knob", rt((22, 0), (84, 42)), [img(GREEN, radius=21)], [
            node("Label", full(), [text("ON", 22)])], id="hitfeel-knob")], id="hitfeel")
    # Three buttons, the chosen one lit by the panel (SettingsPanel.easy/normal/hard).
    difficulty = [node(name, rt((x, 195), (150, 56)), [
        img("#39435A", radius=28, raycast=True),
        {"type": "Button", "pressedColor": [0.72, 0.72, 0.72, 1], "onClick": [call(r, "Difficulty" + op, "SettingsPanel")]}], [
        node("Label", full(), [text(label, 22)])], id="diff-" + op.lower())
        for name, x, op, label in (("Easy", 30, "Easy", "EASY"), ("Normal", 190, "Normal", "NORMAL"),
                                   ("Hard", 350, "Hard", "HARD"))]
    # Keeps this session's recording as a bug report; its label then says so.
    report = menu_button("BugReport", (0, -258), (260, 64), GREY, "SAVE BUG REPORT", "Save", r, "BugReportButton",
                         label_size=22)
    report["children"][1]["id"] = "report-label"
    panel = node("Panel", rt((0, 0), (900, 700)), [img(PANEL, radius=40)], [
        node("Header", rt((0, 0), (0, 100), (0, 1), (1, 1), (0.5, 1)), [img("#26314FF7", radius=40)]),
        node("Icon", rt((70, -50), (56, 56), (0, 1)), [img(GOLD, "Settings", aspect=True)]),
        node("Title", rt((110, -50), (600, 80), (0, 1), (0, 1), (0, 0.5)), [text("SETTINGS", 50, h="Left")]),
        menu_button("Close", (0, 0), (64, 64), RED, "X", "CLOSSETTINGS2", r),
        row_label("DifficultyLabel", 195, "DIFFICULTY"),
        *difficulty,
        row_label("MusicLabel", 125, "MUSIC"),
        slider("Music", (150, 125), "MusicVolume", "music-fill", "music-handle", "music"),
        row_label("EffectsLabel", 55, "EFFECTS"),
        slider("Effects", (150, 55), "EffectsVolume", "fx-fill", "fx-handle", "effects"),
        row_label("HitFeelLabel", -15, "HIT FEEL & RUMBLE"),
        toggle,
        row_label("SoundLabel", -85, "ALL SOUND"),
        sound_on, sound_off,
        menu_button("Layout", (-215, -170), (300, 64), PURPLE, "TOUCH LAYOUT", "Open", r, "SettingsPanel",
                    s="ControlsEditor", label_size=24),
        menu_button("Keys", (215, -170), (300, 64), PURPLE, "KEYS & PAD", "Open", r, "SettingsPanel",
                    s="ControlKeys", label_size=24),
        menu_button("Privacy", (-290, -258), (260, 64), BLUE, "PRIVACY CHOICES", "ShowConsent", r, "SettingsPanel",
                    label_size=22),
        report,
        menu_button("Quit", (290, -258), (260, 64), RED, "QUIT GAME", "Quit", r, label_size=22),
    ])
    close = panel["children"][3]
    close["components"][0] = rt((-52, -50), (64, 64), (1, 1))
    close["id"] = "settings-close"
    comps = menu_root_components(r) + [
        {"type": "SettingsPanel", "music": {"ref": "music"}, "effects": {"ref": "effects"},
         "hitFeel": {"ref": "hitfeel"}, "easy": {"ref": "diff-easy"}, "normal": {"ref": "diff-normal"},
         "hard": {"ref": "diff-hard"}},
        {"type": "Sound", "On": {"ref": "snd-on"}, "Off": {"ref": "snd-off"}},
        {"type": "BugReportButton", "label": {"ref": "report-label"}}, keys(None, "settings-close")]
    return node("SETTINGS", full(), comps, [node("Backdrop", full(), [img("#0B1020D9", "Rect", raycast=True)]),
                                            panel], id=r)


# ---- the win screen ------------------------------------------------------------------------

def win_screen():
    r = "win"
    star_ids = ["win-star%d" % k for k in range(3)]
    stars = [node("Star%d" % (k + 1), rt(((k - 1) * 92, 168 + (12 if k == 1 else 0)), (84, 84)),
                  [img(GOLD, "Star", aspect=True)], id=star_ids[k]) for k in range(3)]
    dim_stars = [node("Slot%d" % (k + 1), rt(((k - 1) * 92, 168 + (12 if k == 1 else 0)), (84, 84)),
                      [img("#FFFFFF22", "Star", aspect=True)]) for k in range(3)]

    def total(name, pos, shape, colour, caption, label_id):
        return node(name, rt(pos, (300, 92)), [img(INK + "CC", radius=26)], [
            node("Icon", rt((-108, 0), (56, 56)), [img(colour, shape, aspect=True)]),
            node("Amount", rt((36, 14), (200, 44)), [text("+0", 36, colour, h="Left")], id=label_id),
            node("Caption", rt((36, -22), (200, 24)), [text(caption, 17, "#9AA6C4", h="Left")])])

    panel = node("Panel", rt((0, 0), (780, 600)), [img(PANEL, radius=44)], dim_stars + stars + [
        node("Accent", rt((0, -18), (220, 10), (0.5, 1)), [img(GOLD, radius=5)]),
        node("Title Shadow", rt((3, 66), (700, 100)), [text("YOU WIN!", 80, "#00000066")]),
        node("Title", rt((0, 70), (700, 100)), [text("YOU WIN!", 80, GOLD)]),
        node("Cleared", rt((0, 8), (600, 40)), [text("LEVEL 1", 30, "#C9D3E6")], id="win-level"),
        total("Coins", (-160, -80), "Coin", GOLD, "COINS TO SPEND", "win-coins"),
        total("Trophies", (160, -80), "Trophy", "#E5E7EB", "TROPHIES", "win-trophies"),
        node("Next", rt((80, -206), (400, 96)), [
            img(GREEN, radius=48, raycast=True),
            {"type": "Button", "pressedColor": [0.72, 0.72, 0.72, 1], "onClick": [call(r, "Next", "Win")]}], [
            node("Shine", rt((0, -6), (-96, -12), (0, 0.5), (1, 1), (0.5, 1)), [img("#FFFFFF1C", radius=24)]),
            node("Label", rt((-24, 0), (-48, 0), (0, 0), (1, 1)), [text("NEXT LEVEL", 40)]),
            node("Icon", rt((-52, 0), (40, 40), (1, 0.5)), [img("#FFFFFF", "Play", aspect=True)])], id="win-next"),
        button("Map", (-225, -206), (210, 96), "#0EA5E9", "MAP", [call(r, "Map", "Win")], label_size=34),
    ])
    win = {"type": "Win", "coinsLabel": {"ref": "win-coins"}, "trophiesLabel": {"ref": "win-trophies"},
           "levelLabel": {"ref": "win-level"}, "stars": [{"ref": i} for i in star_ids]}
    return node("Win", full(), [win, keys("win-next", None)], [
        node("Backdrop", full(), [img("#0B1020D9", "Rect", raycast=True)]), panel], id=r)


# ---- the level map ---------------------------------------------------------------------------

PLACE_COLOURS = {"STREET": BLUE, "NIGHT MARKET": "#A855F7", "ROOFTOPS": "#F97316", "RED LIGHT FIELD": RED}


def level_map():
    """The scrolling path of every level of the list, left to right, winding up and down."""
    r = "map"
    with open(os.path.join(ROOT, "settings", "Levels.json")) as f:
        levels = json.load(f)["levels"]
    pitch, view_w, view_h = 190, 1180, 470
    pad = 110
    content_w = pad * 2 + pitch * (len(levels) - 1)
    ys = [round(95 * math.sin(i * 0.85), 1) for i in range(len(levels))]
    kids, nodes = [], []
    # The path: small dots between the stops.
    for i in range(len(levels) - 1):
        for k in (1, 2, 3):
            t = k / 4
            x = pad + pitch * (i + t)
            y = ys[i] + (ys[i + 1] - ys[i]) * t
            kids.append(node("Dot %d-%d" % (i + 1, k), rt((x, y), (12, 12), (0, 0.5), (0, 0.5)),
                             [img("#FFFFFF40", "Circle")]))
    for i, lv in enumerate(levels):
        colour = PLACE_COLOURS.get(lv["place"], BLUE)
        nid = "map-node%d" % i
        stars = [node("Star%d" % (k + 1), rt(((k - 1) * 34, 86 + (6 if k == 1 else 0)), (30, 30)),
                      [img(GOLD, "Star", aspect=True)], id="%s-star%d" % (nid, k)) for k in range(3)]
        slots = [node("Slot%d" % (k + 1), rt(((k - 1) * 34, 86 + (6 if k == 1 else 0)), (30, 30)),
                      [img("#FFFFFF26", "Star", aspect=True)]) for k in range(3)]
        stop = node("Level %d" % (i + 1), rt((pad + pitch * i, ys[i]), (116, 116), (0, 0.5), (0, 0.5)), [
            img(colour, "Circle", raycast=True),
            {"type": "Button", "pressedColor": [0.72, 0.72, 0.72, 1],
             "onClick": [call(r, CLICK, "MainMenu"), call(r, "Play", "LevelMap", i=i)]},
            {"type": "LevelMapNode", "levelId": i, "number": {"ref": nid + "-num"}, "place": {"ref": nid + "-place"},
             "reward": {"ref": nid + "-reward"}, "lock": {"ref": nid + "-lock"}, "current": {"ref": nid + "-ring"},
             "stars": [{"ref": "%s-star%d" % (nid, k)} for k in range(3)]}], slots + stars + [
            node("Ring", rt((0, 0), (146, 146)), [img(GOLD, "Ring")], id=nid + "-ring"),
            node("Inner", rt((0, 0), (96, 96)), [img("#FFFFFF22", "Circle")]),
            node("Number", rt((0, 2), (110, 60)), [text(str(i + 1), 48)], id=nid + "-num"),
            node("Place", rt((0, -80), (190, 28)), [text(lv["place"], 18, "#E2E8F0")], id=nid + "-place"),
            node("Reward", rt((0, -108), (150, 28)), [], [
                node("Coin", rt((-38, 0), (24, 24)), [img(GOLD, "Coin", aspect=True)]),
                node("Amount", rt((32, 0), (100, 28)), [text("+%d" % lv["coins"], 20, GOLD, h="Left")],
                     id=nid + "-reward")]),
            node("Lock", rt((0, 0), (116, 116)), [img("#0B1020A0", "Circle")], [
                node("Icon", rt((36, -36), (44, 44)), [img("#0B1020", "Circle")], [
                    node("Lock", rt((0, 0), (26, 26)), [img("#CBD5E1", "Lock", aspect=True)])])], id=nid + "-lock"),
        ], id=nid)
        kids.append(stop)
        nodes.append(nid)
    viewport = node("Viewport", rt((0, -30), (view_w, view_h)), [
        img("#0B102066", radius=30, raycast=True), {"type": "RectMask"},
        {"type": "ScrollRect", "content": {"ref": "map-content"}, "horizontal": True, "vertical": False,
         "movementType": "Clamped", "inertia": True}], [
        node("Content", rt((0, 0), (content_w, view_h), (0, 0.5), (0, 0.5), (0, 0.5)), [], kids, id="map-content")],
        id="map-scroll")
    panel = [
        node("Backdrop", full(), [img("#0B1020F2", "Rect", raycast=True)]),
        node("Title", rt((60, -56), (600, 80), (0, 1), (0, 1), (0, 0.5)), [text("LEVEL MAP", 54, h="Left")]),
        node("Totals", rt((-120, -56), (640, 40), (1, 1), (1, 1), (1, 0.5)),
             [text("", 26, "#C9D3E6", h="Right")], id="map-totals"),
        viewport,
        node("Message", rt((0, 58), (900, 40), (0.5, 0), (0.5, 0), (0.5, 0.5)), [text("", 28, "#FCA5A5")],
             id="map-message"),
        node("Hint", rt((62, -100), (520, 30), (0, 1), (0, 1), (0, 0.5)),
             [text("Drag to scroll - tap a level to play", 20, "#94A3B8", h="Left")]),
        menu_button("Back", (0, 0), (64, 64), RED, "X", "Close", r, "LevelMap"),
    ]
    panel[-1]["components"][0] = rt((-52, -56), (64, 64), (1, 1))
    comps = menu_root_components(r) + [
        {"type": "LevelMap", "nodes": [{"ref": n} for n in nodes], "scroller": {"ref": "map-scroll"},
         "message": {"ref": "map-message"}, "totals": {"ref": "map-totals"}}]
    return node("LevelMap", full(), comps, panel, id=r)


# ---- the pause button and panel of the HUD -----------------------------------------------------

def pause_ui():
    r = "pause"
    panel = node("Panel", full(), [img("#0B1020CC", "Rect", raycast=True), keys("p-resume", "p-resume")], [
        node("Card", rt((0, 0), (560, 420)), [img(PANEL, radius=40)], [
            node("Icon", rt((0, 130), (80, 80)), [img(GOLD, "Pause", aspect=True)]),
            node("Title", rt((0, 50), (460, 80)), [text("PAUSED", 64)]),
            button("Resume", (0, -50), (360, 88), GREEN, "RESUME", [call(r, "play", "PauseGame")], id="p-resume"),
            button("Restart", (0, -150), (360, 72), GREY, "RESTART LEVEL", [call(r, "Restart", "PauseGame")],
                   label_size=28)])], id="pause-panel", active=False)
    pause_button = node("Button", rt((-206, -54), (64, 64), (1, 1)), [  # left of END, 10 apart
        img("#0B1020AA", "Circle", raycast=True),
        {"type": "Button", "pressedColor": [0.72, 0.72, 0.72, 1], "onClick": [call(r, "Pause", "PauseGame")]}], [
        node("Icon", rt((0, 0), (30, 30)), [img("#FFFFFF", "Pause", aspect=True)])], id="p-button")
    return node("Pause", full(), [{"type": "PauseGame", "panel": {"ref": "pause-panel"}}],
                [pause_button, panel], id=r)


# ---- the touch-layout editor and the keys ----------------------------------------------------

def labelled(b, label_id):
    """Gives a button's label an id, for the screen that rewrites it."""
    next(c for c in b["children"] if c["name"] == "Label")["id"] = label_id
    return b


def controls_editor_screen():
    """Over the live touch controls: a grid, the ad band marked, the selection ring and its resize
    dot, and a bar of switches at the top."""
    r = "editor"
    step = 40
    lines = [node("V%d" % i, rt((i * step, 0), (2, 0), (0, 0), (0, 1)), [img("#FFFFFF12", "Rect")])
             for i in range(1, 60)]
    lines += [node("H%d" % i, rt((0, i * step), (0, 2), (0, 0), (1, 0)), [img("#FFFFFF12", "Rect")])
              for i in range(1, 36)]
    ed = lambda name, x, w, label, op, color=GREY: labelled(
        button(name, (x, -105), (w, 56), color, label, [call(r, CLICK, "MainMenu"), call(r, op, "ControlsEditor")],
               label_size=20), "ed-%s-label" % name.lower())
    row = [("Grid", 130, "GRID: ON", "ToggleGrid"), ("Stick", 210, "STICK: FIXED", "ToggleFloating"),
           ("Fade", 130, "FADE: OFF", "ToggleFade"), ("Hand", 200, "RIGHT-HANDED", "ToggleLeftHanded"),
           ("Reset", 110, "RESET", "ResetLayout")]
    buttons, x = [], -470
    for name, w, label, op in row:
        buttons.append(ed(name, x + w / 2, w, label, op))
        x += w + 10
    done = ed("Done", x + 60, 120, "DONE", "Done", GREEN)
    for b in buttons + [done]:
        b["components"][0].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1]})
    # The bar keeps to the left of PAUSE and END, which are marked where they are.
    bar = node("Bar", rt((20, -12), (1000, 150), (0, 1), (0, 1), (0, 1)), [img(PANEL, radius=28, raycast=True)], [
        node("Title", rt((26, -38), (260, 44), (0, 1), (0, 1), (0, 0.5)), [text("TOUCH CONTROLS", 28, h="Left")]),
        node("Status", rt((-20, -38), (400, 40), (0.5, 1), (0.5, 1)), [text("", 20, "#C9D3E6")], id="ed-status"),
        node("OpacityLabel", rt((-250, -38), (110, 40), (1, 1)), [text("OPACITY", 20, "#C9D3E6", h="Right")]),
        node("Opacity", rt((-100, -38), (150, 24), (1, 1)), [
            img("#39435A", radius=12, raycast=True),
            {"type": "Slider", "minValue": 0.2, "maxValue": 1, "value": 1, "fillRect": {"ref": "ed-op-fill"},
             "handleRect": {"ref": "ed-op-handle"}, "onValueChanged": [call(r, "Opacity", "ControlsEditor")]}], [
            node("Fill", rt((0, 0), (0, 0), (0, 0), (0, 1)), [img(GOLD, radius=12)], id="ed-op-fill"),
            node("Handle", rt((0, 0), (36, 16), (0, 0.5), (0, 0.5)), [img("#FFFFFF", "Circle", raycast=True)],
                 id="ed-op-handle")], id="ed-opacity"),
    ] + buttons + [done])
    hud_marks = [node("PauseMark", rt((-206, -54), (64, 64), (1, 1)), [img("#E5484D26", "Circle")], [
                     node("Label", full(), [text("II", 24, "#E5484D99")])]),
                 node("EndMark", rt((-94, -54), (140, 64), (1, 1)), [img("#E5484D26", radius=32)], [
                     node("Label", full(), [text("END", 26, "#E5484D99")])])]
    band = node("AdBand", rt((0, 36), (728, 72), (0.5, 0)), [img("#E5484D26", radius=8)], [
        node("Label", full(), [text("AD BANNER", 22, "#E5484D99")])])
    kids = [node("Grid", full(), [], lines, id="ed-grid"), band] + hud_marks + [
            node("Selection", rt((0, 0), (100, 100)), [dict(img(GOLD, "Ring"), thickness=5)], id="ed-ring",
                 active=False),
            node("Handle", rt((0, 0), (34, 34)), [img("#FFFFFF", "Circle")], [
                node("Dot", rt((0, 0), (18, 18)), [img(GOLD, "Circle")])], id="ed-handle", active=False),
            bar]
    comps = [img("#0B102033", "Rect", raycast=True), dict(E.SAFE),
             {"type": "ControlsEditor", "selection": {"ref": "ed-ring"}, "handle": {"ref": "ed-handle"},
              "grid": {"ref": "ed-grid"}, "opacity": {"ref": "ed-opacity"}, "status": {"ref": "ed-status"},
              "gridLabel": {"ref": "ed-grid-label"}, "stickLabel": {"ref": "ed-stick-label"},
              "fadeLabel": {"ref": "ed-fade-label"}, "handLabel": {"ref": "ed-hand-label"}}] + menu_root_components(r)
    return node("ControlsEditor", full(), comps, kids, id=r)


DIRECTIONS = [("Left", "LeftArrow", "A", "JoystickDPadLeft"), ("Right", "RightArrow", "D", "JoystickDPadRight"),
              ("Up", "UpArrow", "W", "JoystickDPadUp"), ("Down", "DownArrow", "S", "JoystickDPadDown")]


def control_keys_screen(actions):
    """One row per action: its keyboard key and its controller button, each a button that waits
    for the next press. The rows are the level UI's actions, in two columns."""
    r = "keys"
    per_column = (len(actions) + 1) // 2
    rows = []
    for i, action in enumerate(actions):
        col, line = divmod(i, per_column)
        listen = lambda slot: [call(r, CLICK, "MainMenu"), call(r, "Listen", "KeyRemapPanel", s=action + "/" + slot)]
        rows.append(node(action, rt((-265 + col * 530, 150 - line * 66), (510, 56)), [img(CARD, radius=16)], [
            node("Name", rt((16, 0), (130, 40), (0, 0.5), (0, 0.5), (0, 0.5)), [text(action.upper(), 22, h="Left")]),
            button("Key", (-18, 0), (200, 44), BLUE, "-", listen("Key"), label_size=18),
            button("Pad", (168, 0), (150, 44), PURPLE, "-", listen("Pad"), label_size=18)]))
    panel = node("Panel", rt((0, 0), (1120, 660)), [img(PANEL, radius=40)], [
        node("Header", rt((0, 0), (0, 100), (0, 1), (1, 1), (0.5, 1)), [img("#26314FF7", radius=40)]),
        node("Title", rt((60, -50), (600, 80), (0, 1), (0, 1), (0, 0.5)), [text("KEYS & PAD", 50, h="Left")]),
        labelled(button("Done", (-110, -50), (160, 64), GREEN, "DONE",
                        [call(r, CLICK, "MainMenu"), call(r, "Done", "KeyRemapPanel")], label_size=26), "keys-done"),
        node("KeyHead", rt((-265 - 18, 210), (200, 30)), [text("KEYBOARD", 18, "#9AA6C4")]),
        node("PadHead", rt((-265 + 168, 210), (150, 30)), [text("CONTROLLER", 18, "#9AA6C4")]),
        node("KeyHead2", rt((265 - 18, 210), (200, 30)), [text("KEYBOARD", 18, "#9AA6C4")]),
        node("PadHead2", rt((265 + 168, 210), (150, 30)), [text("CONTROLLER", 18, "#9AA6C4")]),
        node("Rows", full(), [], rows, id="keys-rows"),
        node("Status", rt((0, -200), (900, 40)), [text("", 24, GOLD)], id="keys-status"),
        button("Reset", (0, -270), (300, 64), GREY, "RESET KEYS",
               [call(r, CLICK, "MainMenu"), call(r, "ResetKeys", "KeyRemapPanel")], label_size=24),
    ])
    panel["children"][2]["components"][0].update({"anchorMin": [1, 1], "anchorMax": [1, 1]})
    comps = menu_root_components(r) + [{"type": "KeyRemapPanel", "rows": {"ref": "keys-rows"},
                                        "status": {"ref": "keys-status"}}]
    return node("ControlKeys", full(), comps, [node("Backdrop", full(), [img("#0B1020D9", "Rect", raycast=True)]),
                                               panel], id=r)


def leave_round_ui():
    r = "leave"
    card = node("Card", rt((0, 0), (620, 360)), [img(PANEL, radius=40)], [
        node("Title", rt((0, 90), (560, 70)), [text("Leave this round?", 46)]),
        node("Subtitle", rt((0, 30), (560, 40)), [text("The fight so far is lost", 24, "#C9D3E6")]),
        button("Stay", (-140, -90), (250, 80), GREEN, "KEEP PLAYING", [call(r, "Stay", "LeaveRound")], label_size=26,
               id="leave-stay"),
        button("Leave", (140, -90), (250, 80), RED, "LEAVE", [call(r, "Leave", "LeaveRound")], label_size=30,
               id="leave-go")])
    panel = node("Panel", full(), [img("#0B1020CC", "Rect", raycast=True), keys("leave-go", "leave-stay")], [card],
                 id="leave-panel", active=False)
    return node("LeaveRound", full(), [{"type": "LeaveRound", "panel": {"ref": "leave-panel"}}], [panel], id=r)


def focus_frame():
    """The menus' focus: a gold frame that MenuFocus puts round the element it is on."""
    bar = lambda name, amin, amax, pivot, size: node(name, rt((0, 0), size, amin, amax, pivot), [img(GOLD, "Rect")])
    return node("Focus", rt((0, 0), (100, 100), (0, 0), (0, 0), (0, 0)), [], [
        bar("Top", (0, 1), (1, 1), (0.5, 1), (0, 5)), bar("Bottom", (0, 0), (1, 0), (0.5, 0), (0, 5)),
        bar("Left", (0, 0), (0, 1), (0, 0.5), (5, 0)), bar("Right", (1, 0), (1, 1), (1, 0.5), (5, 0))],
        id="focus", active=False)


# The panels Back closes, topmost first, and the button of each that closes it; the round's own
# steps (END, which asks, or the pause where a level has no END) come last.
BACK_STEPS = [("/Consent/Panel", "/Consent/Panel/Card/Refuse"),
              ("HUD/LeaveRound/Panel", "HUD/LeaveRound/Panel/Card/Stay"),
              ("StoreConfirm/Panel", "StoreConfirm/Panel/Card/Cancel"),
              ("ControlKeys", "ControlKeys/Panel/Done"),
              ("ControlsEditor", "ControlsEditor/Bar/Done"),
              ("SETTINGS", "SETTINGS/Panel/Close"),
              ("Shop", "Shop/Panel/Close"),
              ("ShopCaractersFeatures", "ShopCaractersFeatures/Panel/Close"),
              ("Reward", "Reward/Panel/Skip"),
              ("HUD/Pause/Panel", "HUD/Pause/Panel/Card/Resume"),
              ("HUD", "HUD/End"),
              ("HUD", "HUD/Pause/Button")]


def touch_actions(controls):
    """The actions of the level UI's touch buttons, in their order, and the four directions."""
    out = []
    for c in controls.get("children", []):
        for comp in c["components"]:
            if comp["type"] == "UIButton" and comp.get("actionDown") and comp["actionDown"] not in out:
                out.append(comp["actionDown"])
    return out + [d[0] for d in DIRECTIONS]


def patch_controls(ui, by_name, hud, kids):
    """The player's own controls: the layout and the floating stick's zone on the touch controls,
    the keys' directions, Back, the menus' focus, the two settings screens and the question
    before leaving a round."""
    controls = by_name["TouchScreenControls"]
    comps = [c for c in controls["components"] if c["type"] != "TouchLayout"]
    comps.append({"type": "TouchLayout", "stickZone": {"ref": "stick-zone"}, "keepClear": ["HUD/End", "HUD/Pause/Button"]})
    controls["components"] = comps
    children = [c for c in controls["children"] if c.get("id") != "stick-zone"]
    at = next(i for i, c in enumerate(children) if c.get("id") == "stick") + 1
    children.insert(at, node("StickZone", full(), [img("#FFFFFF00", "Rect", raycast=True),
                                                   {"type": "StickZone", "joystick": {"ref": "stick"},
                                                    "layout": {"ref": "s-controls"}}], id="stick-zone", active=False))
    controls["children"] = children

    desk = next(c for c in ui["components"] if c["type"] == "DesktopControls")
    desk["joystickZone"] = {"ref": "stick-zone"}
    # Escape and the controller's Back are Back's now: END asks before the round ends.
    desk["buttons"] = [b for b in desk["buttons"] if b["target"]["ref"] != "b-end"]
    desk["directions"] = [{"action": a, "key": k, "altKey": alt, "padButton": pad} for a, k, alt, pad in DIRECTIONS]

    hud["children"] = [c for c in hud["children"] if c.get("name") != "LeaveRound"]
    hud["children"].append({"name": "LeaveRound", "id": "leave", "template": "ui/LeaveRound"})
    end = next(c for c in hud["children"] if c.get("id") == "b-end")
    next(c for c in end["components"] if c["type"] == "Button")["onClick"] = [call("leave", "Ask", "LeaveRound")]

    for name, sid, tpl in (("ControlsEditor", "s-editor", "ui/ControlsEditor"), ("ControlKeys", "s-keys", "ui/ControlKeys")):
        if name not in by_name:
            at = next(i for i, k in enumerate(kids) if k["name"] == "SETTINGS") + 1
            kids.insert(at, {"name": name, "id": sid, "template": tpl})
            by_name[name] = kids[at]
    if "Focus" not in by_name:
        at = next(i for i, k in enumerate(kids) if k["name"] == "Fader")
        kids.insert(at, focus_frame())
        by_name["Focus"] = kids[at]
    else:
        by_name["Focus"].clear()
        by_name["Focus"].update(focus_frame())

    manager = next(c for c in ui["components"] if c["type"] == "UIManager")
    names = [m["UI_Name"] for m in manager["UIMenus"]]
    for name, sid, touch in (("ControlsEditor", "s-editor", True), ("ControlKeys", "s-keys", False)):
        if name not in names:
            manager["UIMenus"].append({"UI_Name": name, "UI_Gameobject": {"ref": sid}, "showTouchControls": touch})
    ui["components"] = [c for c in ui["components"] if c["type"] not in ("BackAction", "MenuFocus")]
    ui["components"].append({"type": "BackAction", "steps": [{"panel": p, "button": b} for p, b in BACK_STEPS]})
    ui["components"].append({"type": "MenuFocus", "ring": {"ref": "focus"}, "touchControls": {"ref": "s-controls"},
                              "hud": {"ref": "s-hud"}})


# ---- the demo store's confirmation ---------------------------------------------------------------

def store_confirm():
    r = "store"
    card = node("Card", rt((0, 0), (600, 420)), [img(PANEL, radius=40)], [
        node("Banner", rt((0, -36), (520, 48), (0.5, 1)), [img("#F59E0B", radius=24)], [
            node("Label", full(), [text("demo store: no real payment", 26, INK)], id="store-notice")]),
        node("Coin", rt((0, 70), (96, 96)), [img(GOLD, "Coin", aspect=True)]),
        node("Title", rt((0, -10), (520, 56)), [text("", 44)], id="store-title"),
        node("Price", rt((0, -60), (520, 40)), [text("", 30, GOLD)], id="store-price"),
        button("Buy", (-130, -140), (220, 76), GREEN, "BUY", [call(r, "Confirm", "DemoStorePanel")], id="store-buy"),
        button("Cancel", (130, -140), (220, 76), GREY, "CANCEL", [call(r, "Cancel", "DemoStorePanel")],
               id="store-cancel")])
    panel = node("Panel", full(), [img("#0B1020CC", "Rect", raycast=True), keys("store-buy", "store-cancel")], [card],
                 id="store-panel", active=False)
    return node("StoreConfirm", full(), [{"type": "DemoStorePanel", "panel": {"ref": "store-panel"},
                                         "title": {"ref": "store-title"}, "price": {"ref": "store-price"},
                                         "notice": {"ref": "store-notice"}}],
                [panel], id=r)


# ---- the level UI ----------------------------------------------------------------------------

# The touch controls of the HUD, packed into the two bottom corners so that the fight (the
# middle band of the screen, see the game camera's framing) stays clear of them: on the right the
# action buttons in an arc round the corner, PUNCH biggest and nearest the thumb; on the left the
# stick. Positions are from the corner, in canvas units of the 1280 x 720 reference. Buttons
# left of PUNCH stand above the bottom 80 units, so that on a 16:9 screen or wider a banner ad
# (728 x 72, centred) shows beside and below them; where a banner would still reach a control
# (a 4:3 screen, portrait), the controls step up together just as far as it takes (AdSafeArea,
# dodge) and the game camera lifts the view as much.
#   id: (x from the right edge, y from the bottom, diameter, label size)
ACTION_BUTTONS = {
    "a-punch": (-116, 116, 140, 24),
    "a-kick": (-286, 136, 104, 20),
    "a-jump": (-86, 282, 104, 20),
    "a-run": (-246, 250, 96, 19),
    "a-defend": (-420, 130, 96, 17),
    "a-special": (-404, 272, 88, 15),
}
# Controls this script adds to the hand-made level UI, each a copy of an existing button with
# its own action, colour and label, and its desktop keys.
#   id: (copied from, name, action, colour, label, key, controller button)
EXTRA_BUTTONS = {
    "a-special": ("a-kick", "Special", "Special", "#E0A800", "SPECIAL", "U", "JoystickLeftShoulder"),
}
STICK = {"centre": (135, 180), "area": 260, "base": 220, "arrow_at": 84, "knob": 104}


def _resize(o, k):
    """Scales a control's pieces below its root by k (sizes and offsets from the centre)."""
    for c in o.get("children", []):
        r = c["components"][0]
        r["sizeDelta"] = [round(v * k, 2) for v in r["sizeDelta"]]
        r["anchoredPosition"] = [round(v * k, 2) for v in r["anchoredPosition"]]
        _resize(c, k)


def add_extra_buttons(controls, desktop):
    by_id = {c.get("id"): c for c in controls.get("children", [])}
    for bid, (source, name, action, colour, label, key, pad) in EXTRA_BUTTONS.items():
        if bid not in by_id:
            b = json.loads(json.dumps(by_id[source]))
            b["id"] = bid
            controls["children"].append(b)
        b = next(c for c in controls["children"] if c.get("id") == bid)
        b["name"] = name
        for c in b["components"]:
            if c["type"] == "Image":
                c["color"] = colour
            elif c["type"] == "UIButton":
                c["actionDown"] = c["actionUp"] = action
        for c in b["children"]:
            for comp in c["components"]:
                if c["name"] == "Core" and comp["type"] == "Image":
                    comp["color"] = colour
                if c["name"] == "Label" and comp["type"] == "Text":
                    comp["text"] = label
        keys = desktop["buttons"]
        entry = {"target": {"ref": bid}, "key": key, "altKey": "None", "padButton": pad}
        at = next((i for i, k in enumerate(keys) if k["target"].get("ref") == bid), None)
        if at is None:
            keys.insert(next(i for i, k in enumerate(keys) if k["target"].get("ref") == "b-play"), entry)
        else:
            keys[at] = entry


def leader_bar():
    """The leader's HUD: its name and health across the top, and the banner of its entrance."""
    fill = node("Fill Area", rt((0, 0), (-6, -6), (0, 0), (1, 1)), [], [
        node("Fill", full(), [img("#FF3B30", radius=8)], id="leader-fill")])
    panel = node("Panel", rt((0, -206), (720, 64), (0.5, 1)), [
        img("#0B1020C0", radius=32),
        {"type": "Slider", "interactable": False, "disabledColor": [1, 1, 1, 1], "fillRect": {"ref": "leader-fill"},
         "value": 1}], [
        node("Name", rt((0, 14), (-60, 26), (0, 0.5), (1, 0.5)), [text("", 22, GOLD)], id="leader-name"),
        node("Track", rt((0, -12), (-48, 20), (0, 0.5), (1, 0.5)), [img("#000000A0", radius=10)], [fill])],
        id="leader-panel", active=False)
    banner = node("Banner", rt((0, 60), (1000, 150)), [], [
        node("Band", full(), [img("#000000B0", "Rect")]),
        node("Title", rt((0, 0), (980, 120)), [text("", 76, GOLD)], id="leader-banner")],
        id="leader-banner-root", active=False)
    return node("LeaderBar", full(), [{"type": "LeaderBar", "panel": {"ref": "leader-panel"},
                                       "HpSlider": {"ref": "leader-panel"}, "nameField": {"ref": "leader-name"},
                                       "banner": {"ref": "leader-banner-root"}, "bannerText": {"ref": "leader-banner"}}],
                [panel, banner])


def layout_touch_controls(controls):
    by_id = {c.get("id"): c for c in controls.get("children", [])}
    missing = [i for i in list(ACTION_BUTTONS) + ["stick"] if i not in by_id]
    if missing:
        raise SystemExit("the level UI's touch controls lack " + ", ".join(missing))
    for i, (x, y, d, label_size) in ACTION_BUTTONS.items():
        b = by_id[i]
        r = b["components"][0]
        k = d / r["sizeDelta"][0]
        r.update({"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0.5, 0.5], "anchoredPosition": [x, y],
                  "sizeDelta": [d, d]})
        _resize(b, k)
        for c in b["children"]:
            if c["name"] == "Label":
                c["components"][0]["sizeDelta"] = [d, 40]
                next(t for t in c["components"] if t["type"] == "Text")["fontSize"] = label_size
    stick = by_id["stick"]
    r = stick["components"][0]
    r.update({"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
              "anchoredPosition": list(STICK["centre"]), "sizeDelta": [STICK["area"]] * 2})
    for c in stick["children"]:
        cr = c["components"][0]
        if c["name"] in ("Base", "Ring"):
            cr["sizeDelta"] = [STICK["base"]] * 2
        elif c["name"].startswith("Arrow"):
            x, y = cr["anchoredPosition"]
            sign = lambda v: (v > 0) - (v < 0)
            cr["anchoredPosition"] = [sign(x) * STICK["arrow_at"], sign(y) * STICK["arrow_at"]]
        elif c["name"] == "Knob":
            k = STICK["knob"] / cr["sizeDelta"][0]
            cr["sizeDelta"] = [STICK["knob"]] * 2
            _resize(c, k)


def patch_level_ui(ui):
    """Puts the menu screens into the level UI in place of the plain ones, keeping their ids (the
    screen list and the desktop keys refer to them) and the PLAY button's place and keys."""
    kids = ui["children"]
    by_name = {k["name"]: k for k in kids}
    first = by_name["FarstScren"]
    play = next((c for c in first.get("children", []) if c.get("id") == "b-play"), None)
    if play is None:
        raise SystemExit("the level UI's first screen has no PLAY button (b-play)")
    play["components"][0] = rt((-330, -250), (380, 124), (1, 0.5))
    for c in play["components"]:
        if c["type"] == "Button":
            c["onClick"] = [call("s-first", CLICK, "MainMenu"), call("s-first", "DisableAllScreens", "FarstScren")]
    first.clear()
    first.update({"name": "FarstScren", "id": "s-first", "template": "ui/FirstScreen", "children": [play]})
    for name, sid, tpl in (("SETTINGS", "s-settings", "ui/Settings"), ("Win", "s-win", "ui/WinScreen")):
        o = by_name[name]
        o.clear()
        o.update({"name": name, "id": sid, "template": tpl})
    hud = by_name["HUD"]
    # The chip at the top left tells the level and the fight of it.
    badge = next((c for c in hud.get("children", []) if c.get("name") == "Badge"), None)
    if badge is None:
        raise SystemExit("the level UI's HUD has no Badge")
    badge["components"][0]["sizeDelta"] = [330, 60]
    chip = next(c for c in badge["children"] if c["name"] == "Name")
    label = next(c for c in chip["components"] if c["type"] == "Text")
    label.update({"text": "LEVEL 1", "fontSize": 23})
    if not any(c["type"] == "LevelChip" for c in chip["components"]):
        chip["components"].append({"type": "LevelChip"})
    hud["children"] = [c for c in hud.get("children", []) if c.get("name") != "Pause"]
    hud["children"].append({"name": "Pause", "template": "ui/Pause"})

    def ensure_screen(name, sid, tpl, before="Fader"):
        if name not in by_name:
            at = next(i for i, k in enumerate(kids) if k["name"] == before)
            kids.insert(at, {"name": name, "id": sid, "template": tpl})
            by_name[name] = kids[at]
    ensure_screen("Reward", "s-reward", "ui/Reward")
    ensure_screen("StoreConfirm", "s-store", "ui/StoreConfirm")
    ensure_screen("LevelMap", "s-map", "ui/LevelMap")
    ensure_screen("SkySelect", "s-sky", "ui/SkySelect")
    ensure_screen("CoinPacks", "s-packs", "ui/CoinPacks")

    desktop = next(c for c in ui["components"] if c["type"] == "DesktopControls")
    add_extra_buttons(by_name["TouchScreenControls"], desktop)
    layout_touch_controls(by_name["TouchScreenControls"])
    # Every screen of the level keeps its controls out of the banner's band; the touch controls
    # only step up where a banner would reach them.
    for name in ("HUD", "GameOver", "LevelComplete"):
        safe(by_name[name])
    controls = by_name["TouchScreenControls"]
    controls["components"] = [c for c in controls["components"] if c["type"] != "AdSafeArea"]
    controls["components"].insert(1, {"type": "AdSafeArea", "dodge": True})
    hud["children"] = [c for c in hud["children"] if c.get("name") != "LeaderBar"]
    hud["children"].append({"name": "LeaderBar", "template": "ui/LeaderBar"})
    patch_controls(ui, by_name, hud, kids)
    # The hit counter between the two health bars at the top, over the buildings, not over the
    # band of the street where the enemies close in from the right.
    combo = next((c for c in hud.get("children", []) if c.get("name") == "Combo"), None)
    if combo is None:
        raise SystemExit("the level UI's HUD has no Combo counter")
    combo["components"][0] = rt((0, -70), (420, 96), (0.5, 1))
    next(c for c in combo["components"] if c["type"] == "Text")["alignH"] = "Center"
    # The frame-rate label (when switched on) at the bottom, between the stick and the buttons.
    fps = next((c for c in hud.get("children", []) if c.get("name") == "FPS"), None)
    if fps is not None:
        fps["components"][0] = rt((0, 24), (200, 40), (0.5, 0), None, (0.5, 0))
    # Landscape layout everywhere: a screen narrower than 16:9 (a tall desktop window, a 4:3
    # tablet) gets the whole reference layout, smaller, instead of corners that run into each other.
    canvas = next(c for c in ui["components"] if c["type"] == "Canvas")
    canvas["expandToFit"] = True

    manager = next(c for c in ui["components"] if c["type"] == "UIManager")
    names = [m["UI_Name"] for m in manager["UIMenus"]]
    for name, sid in (("Reward", "s-reward"), ("LevelMap", "s-map"), ("SkySelect", "s-sky"), ("CoinPacks", "s-packs")):
        if name not in names:
            manager["UIMenus"].append({"UI_Name": name, "UI_Gameobject": {"ref": sid}, "showTouchControls": False})
    if not any(c["type"] == "SoundSettings" for c in ui["components"]):
        ui["components"].append({"type": "SoundSettings"})
    return ui


# ---- the consent panel ---------------------------------------------------------------------

def consent_panel():
    """The data-protection question, asked until answered: ACCEPT and NO, THANKS, one size, one
    colour, one weight, side by side. Return, Space or A accept; Escape or B refuse."""
    r = "consent"
    choice = lambda name, x, label, op, bid, hint: button(
        name, (x, -150), (330, 84), BLUE, label, [call(r, op, "GDPR")], id=bid, label_size=34,
        children=[node("Keys", rt((0, -62), (330, 30)), [text(hint, 20, "#8FA3CC", bold=False)])])
    card = node("Card", rt((0, 0), (820, 560)), [img(PANEL, radius=30)], [
        node("Shield", rt((0, 216), (76, 76)), [img("#5BC0FF", "Lock", aspect=True)]),
        node("Title", rt((0, 148), (760, 60)), [text("Your data, your choice", 44)]),
        node("Body", rt((0, 40), (740, 140)), [text(
            "Freeze Brawl is free thanks to ads. With ACCEPT our ad partners may use an advertising id to "
            "choose ads that suit you; with NO, THANKS you see ads all the same, chosen without personal data.",
            24, "#D6DEF0", bold=False, wrap=True)]),
        node("Privacy", rt((0, -56), (740, 36)), [text("Change it at any time: SETUP > PRIVACY CHOICES", 22,
                                                       "#8FA3CC", bold=False)]),
        choice("Accept", -180, "ACCEPT", "OnClick", "consent-accept", "Enter / Space / A"),
        choice("Refuse", 180, "NO, THANKS", "Refuse", "consent-refuse", "Esc / B")])
    panel = node("Panel", full(), [img("#060A16D8", "Rect", raycast=True), dict(E.SAFE),
                                   {"type": "ModalKeys", "confirm": {"ref": "consent-accept"},
                                    "cancel": {"ref": "consent-refuse"}}], [card], id="panel")
    return {"name": "ConsentPanel", "id": r,
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1,
                            "expandToFit": True, "sortOrder": 200},
                           {"type": "GDPR", "pan": {"ref": "panel"}}],
            "children": [panel]}


def startup_scene():
    """The game's first scene: the ad components and the consent panel, which stay for the whole
    run, and the loader that goes on to the first level at once."""
    objects = [{"name": "Start", "components": [{"type": "Level"}]}]
    if os.path.exists(os.path.join(ROOT, "templates", "Ads.json")):
        objects.insert(0, {"name": "Ads", "template": "Ads"})
    # The consent panel comes along into every level: shown until the player has answered once,
    # and again from the settings screen.
    if os.path.exists(os.path.join(ROOT, "templates", "ConsentPanel.json")):
        objects.insert(1, {"name": "Consent", "template": "ConsentPanel", "dontDestroyOnLoad": True})
    return {"comment": "Written by tools/make-menu-ui.py.", "objects": objects}


def main():
    E.write("templates/ui/FirstScreen.json", safe(first_screen()))
    E.write("templates/ui/Settings.json", safe(settings_screen()))
    E.write("templates/ui/WinScreen.json", safe(win_screen()))
    E.write("templates/ui/LevelMap.json", safe(level_map()))
    E.write("templates/ui/CoinPacks.json", safe(coin_packs_screen()))
    E.write("templates/ui/Pause.json", safe(pause_ui()))
    E.write("templates/ui/StoreConfirm.json", safe(store_confirm()))
    E.write("templates/ConsentPanel.json", consent_panel())
    E.write("templates/ui/LeaderBar.json", safe(leader_bar()))
    path = os.path.join(ROOT, "templates", "UI.json")
    with open(path) as f:
        ui = json.load(f)
    E.write("templates/UI.json", patch_level_ui(ui))
    E.write("templates/ui/ControlsEditor.json", controls_editor_screen())
    E.write("templates/ui/ControlKeys.json", safe(control_keys_screen(touch_actions(
        next(k for k in ui["children"] if k["name"] == "TouchScreenControls")))))
    E.write("templates/ui/LeaveRound.json", safe(leave_round_ui()))
    E.write("scenes/Start.json", startup_scene())


if __name__ == "__main__":
    main()
