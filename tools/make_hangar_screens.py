#!/usr/bin/env python3
"""Writes the hangar's screen templates: StartView, ShopView and the shop's item cards.

Laid out for the portrait reference resolution 1080x1920 (the canvas scales it to the window).
Output: assets/resources/StartView.json, ShopView.json and Shop/Tab*Item.json. Standard library only.
Run from anywhere: tools/make_hangar_screens.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources")

# The game's screen colours.
NIGHT = "#101a2e"
PANEL = "#1c2a47"
RAISED = "#2a3d66"
DEEP = "#0b1322"
MUTED = "#93a1bd"
WHITE = "#ffffff"
ORANGE = "#ff9a1f"
GREEN = "#35b85a"
BLUE = "#2f7be0"
GOLD = "#ffd23f"
BAR_COLORS = {"Speed": "#4fc3f7", "Power": "#ff7043", "React": "#ba68c8", "Armor": "#9ccc65"}

UI_LAYER_MASK = 1 << 5  # the engine's "UI" layer, where the preview's models are drawn


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None):
    amax = amax or amin
    pivot = pivot or [0.5, 0.5]
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0), pos=(0, 0)):
    return rect((0, 0), (1, 1), pos, (-inset[0], -inset[1]))


def node(name, rt, components=(), children=(), id=None, active=True):
    n = {"name": name, "components": [rt] + list(components)}
    if id:
        n["id"] = id
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def image(color, sprite=None, sliced=False, raycast=True, **extra):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = 1
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(value, size, color=WHITE, align=4, bold=True, **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "bold": bold,
         "raycastTarget": False}
    c.update(extra)
    return c


def button(target, component, method, argument=None):
    b = {"target": {"ref": target, "component": component}, "method": method}
    if argument is not None:
        b["argument"] = argument
    return {"type": "Button", "onClick": [b]}


def portrait_frame(span_width=False):
    """Keeps the portrait layout whole in any window: centred with bars beside it in a wide window
    (or, spanning the width, with the panels centred over the whole window), taller in a tall one."""
    return {"type": "ReferenceFrame", "referenceSize": [1080, 1920], "spanWidth": span_width, "spanHeight": True}


def pad(name):
    """A game controller's button (A, B, Y, Start...) that presses the element it sits on."""
    return {"type": "GamepadShortcut", "button": name}


def label(name, value, size, rt, color=WHITE, align=4, id=None):
    return node(name, rt, [text(value, size, color, align)], id=id)


def caption(value, size, color=WHITE):
    return label("Caption", value, size, stretch(), color)


def stat_bar(name, id_prefix, y, width=-60, label_width=230, height=64, font=40):
    """A labelled bar row: ShopItemBar on the row, its fill an image inside a dark track."""
    fill_id = id_prefix + name
    return node(name, rect((0, 1), (1, 1), (0, y), (width, height), (0.5, 1)),
                [{"type": "ShopItemBar", "_internalSettings": {"bar": {"ref": fill_id, "component": "Image"}}}],
                [node("Name", rect((0, 0.5), (0, 0.5), (0, 0), (label_width, height), (0, 0.5)),
                      [text(name.upper(), font, MUTED, 3, wrap=False)]),
                 node("Track", stretch((label_width + 10, 28), ((label_width + 10) / 2, 0)),
                      [image(DEEP, "UI/Rounded", True, False)],
                      [node("Fill", stretch((12, 12)), [image(BAR_COLORS.get(name, ORANGE), raycast=False,
                                                              imageType=2, fillMethod=0, fillAmount=0.5)],
                            id=fill_id)])],
                id=id_prefix + name + "Row")


def stats_panel(id_prefix, y):
    rows = [stat_bar(n, id_prefix, -30 - 78 * i) for i, n in enumerate(("Speed", "Power", "React", "Armor"))]
    return node("Stats", rect((0.5, 0), (0.5, 0), (0, y), (960, 350), (0.5, 0)), [image(PANEL, "UI/Rounded", True)], rows)


def bars_settings(id_prefix):
    return {n: {"ref": id_prefix + n + "Row", "component": "ShopItemBar"} for n in ("Speed", "Power", "React", "Armor")}


def coins_badge(id):
    return node("Coins", rect((1, 1), (1, 1), (-40, -40), (360, 110), (1, 1)),
                [image(PANEL, "UI/Rounded", True), {"type": "CoinsInfo", "m_CoinsField": {"ref": id, "component": "Text"}}],
                [node("Coin", rect((0, 0.5), (0, 0.5), (60, 0), (70, 70)), [image(GOLD, "UI/Circle", raycast=False)],
                      [label("C", "C", 44, stretch(), DEEP)]),
                 label("Value", "0", 54, stretch((140, 0), (40, 0)), WHITE, 5, id=id)])


def preview_camera():
    """The camera of the hangar's aircraft: it paints the screen's backdrop and the models over it."""
    return {"name": "PreviewCamera",
            "components": [{"type": "Camera", "clearFlags": 1, "backgroundColor": NIGHT, "depth": 5,
                            "cullingMask": UI_LAYER_MASK, "fog": False},
                           {"type": "PreviewCamera", "distance": 3}]}


def preview(pos, size, model_scale, platform):
    """The aircraft preview in a rectangle: a turntable disc, the gun mount, the model root."""
    turntable = {"name": "Turntable", "layer": "UI", "position": [0, -0.9, 0],
                 "components": [{"type": "MeshRenderer",
                                 "primitives": [{"shape": 2, "scale": [platform, 0.1, platform], "segments": 48},
                                                {"shape": 2, "position": [0, 0.06, 0],
                                                 "scale": [platform * 0.8, 0.02, platform * 0.8], "segments": 48,
                                                 "material": 1}],
                                 "materials": [{"color": PANEL, "smoothness": 0.2}, {"color": RAISED, "smoothness": 0.4}]}]}
    root = {"name": "Aircraft",
            "components": [{"type": "ViewAircraft", "_internalSettings": {"main": {"ref": "main"}}}],
            "children": [
                # Seen from above and in front, nose to the left.
                {"name": "Main", "id": "main", "rotation": [24, 145, 0], "scale": [model_scale] * 3,
                 "components": [{"type": "PreviewSway", "amplitude": 18, "period": 9}],
                 "children": [
                     # The preview's own gun mount comes first, so every gun fit finds it, whatever the body.
                     {"name": "GunMount", "position": [0, -0.2, 3.2], "components": [{"type": "GunSlot"}]},
                     turntable]}]}
    return node("Preview", rect((0.5, 0.5), (0.5, 0.5), pos, size), [], [root])


# ---------------------------------------------------------------- start screen

def slot_button(i):
    sid = "slot%d" % i
    return node("Slot%d" % i, rect(size=(190, 190)),
                [image(RAISED, "UI/Rounded", True), button(sid, "SlotShopItem", "Action"),
                 {"type": "SlotShopItem", "m_SlotIndex": i, "m_States": [{"ref": sid + "Empty"}, {"ref": sid + "Filled"}],
                  "m_Icon": {"ref": sid + "Icon", "component": "Image"}}],
                [label("Empty", "+", 110, stretch(), MUTED, id=sid + "Empty"),
                 node("Filled", stretch(), [], [
                     node("Ring", stretch((16, 16)), [image(ORANGE, "UI/Ring", raycast=False)]),
                     node("Icon", stretch((48, 48)), [image(WHITE, raycast=False, preserveAspect=True)], id=sid + "Icon")],
                      id=sid + "Filled", active=False)],
                id=sid)


def settings_toggle(name, x, width, method, caption_text):
    tid = name.lower()
    return node(name, rect((0, 1), (0, 1), (x, -40), (width, 100), (0, 1)),
                [image(PANEL, "UI/Rounded", True),
                 {"type": "Toggle", "isOn": True, "graphic": {"ref": tid + "Check", "component": "Image"},
                  "onValueChanged": [{"target": {"ref": "settings", "component": "SettingsControl"}, "method": method}]}],
                [node("Box", rect((0, 0.5), (0, 0.5), (50, 0), (56, 56)), [image(DEEP, "UI/Rounded", True, False)],
                      [node("Check", stretch((20, 20)), [image(GREEN, "UI/Rounded", True, False)], id=tid + "Check")]),
                 label("Caption", caption_text, 36, stretch((106, 0), (43, 0)), WHITE, 3)],
                id=tid)


def start_view():
    slots = [slot_button(i) for i in range(4)]
    return node("StartView", stretch(), [
        {"type": "StartView", "m_GetMoney": {"ref": "getMoney"},
         "tabSettings": dict(bars_settings("start"), missleSlots=[{"ref": "slot%d" % i, "component": "SlotShopItem"}
                                                                  for i in range(4)])},
        {"type": "CanvasGroup"}, portrait_frame()], [
        preview_camera(),
        preview((0, 390), (1000, 560), 0.58, 7),
        label("Title", "SKY ACE", 110, rect((0.5, 1), (0.5, 1), (0, -170), (1000, 140), (0.5, 1)), ORANGE),
        coins_badge("startcoins"),
        node("Settings", rect((0, 1), (0, 1), (0, 0), (640, 180), (0, 1)),
             [{"type": "SettingsControl", "m_Sound": {"ref": "sound", "component": "Toggle"},
               "m_Vibrate": {"ref": "vibrate", "component": "Toggle"}}],
             [settings_toggle("Sound", 40, 260, "SetSound", "SOUND"),
              settings_toggle("Vibrate", 320, 290, "SetVibrate", "VIBRATE")], id="settings"),
        stats_panel("start", 760),
        label("Missiles", "MISSILE SLOTS", 36, rect((0.5, 0), (0.5, 0), (0, 685), (900, 52), (0.5, 0)), MUTED),
        node("Slots", rect((0.5, 0), (0.5, 0), (0, 490), (1000, 190), (0.5, 0)),
             [{"type": "HorizontalLayoutGroup", "spacing": 30, "childAlignment": 4, "childForceExpandWidth": False,
               "childForceExpandHeight": False}], slots),
        node("Actions", rect((0.5, 0), (0.5, 0), (0, 315), (1000, 150), (0.5, 0)),
             [{"type": "HorizontalLayoutGroup", "spacing": 30, "childAlignment": 4, "childForceExpandWidth": False,
               "childForceExpandHeight": False}],
             [node("Shop", rect(size=(450, 150)), [image(BLUE, "UI/Rounded", True), button("root", "StartView", "Shop"), pad("Y")],
                   [caption("SHOP", 56)]),
              node("GetMoney", rect(size=(450, 150)),
                   [image(GREEN, "UI/Rounded", True), button("root", "StartView", "GetMoney", 200)],
                   [caption("+200  \u25b6", 56)], id="getMoney", active=False)]),
        node("Start", rect((0.5, 0), (0.5, 0), (0, 100), (920, 190), (0.5, 0)),
             [image(ORANGE, "UI/Rounded", True), button("root", "StartView", "StartGame"), pad("A")],
             [caption("START", 90)]),
    ], id="root")


# ---------------------------------------------------------------- shop items

CARD_W, CARD_H = 300, 480


def look(name, color, children, id, sprite="UI/Rounded"):
    return node(name, rect((0.5, 0), (0.5, 0), (0, 22), (256, 92), (0.5, 0)), [image(color, sprite, True, False)],
                children, id=id, active=False)


def card(kind, bars=None, extra_fields=None, extra_children=()):
    """One card: the part's icon, two stat bars (or swatches), and the five looks of its price strip."""
    fields = {"type": kind, "_states": 27,  # Disabled | Coins | Select | Selected
              "icon": {"ref": "icon", "component": "Image"},
              "costSettings": {"coins": {"ref": "coins"},
                               "coinsValue": [{"ref": "coinsPrice", "component": "Text"},
                                              {"ref": "disabledPrice", "component": "Text"}],
                               "video": {"ref": "video"}, "disabled": {"ref": "disabled"},
                               "select": {"ref": "select"}, "selected": {"ref": "selected"}}}
    children = [node("Frame", stretch(), [image(RAISED, "UI/Rounded", True, False)]),
                node("Face", stretch((8, 8)), [image(PANEL, "UI/Rounded", True, False)]),
                node("Icon", rect((0.5, 1), (0.5, 1), (0, -26), (200, 200), (0.5, 1)),
                     [image(WHITE, raycast=False, preserveAspect=True)], id="icon")]
    if bars:
        fields["bars"] = []
        for i, name in enumerate(bars):
            fields["bars"].append({"ref": "bar%d" % i, "component": "ShopItemBar"})
            row = stat_bar(name, "card", -246 - 50 * i, -36, 112, 44, 26)
            row["id"] = "bar%d" % i
            children.append(row)
    else:
        fields["bars"] = []
    if extra_fields:
        fields.update(extra_fields)
    coin = lambda: node("Coin", rect((0, 0.5), (0, 0.5), (42, 0), (48, 48)), [image(GOLD, "UI/Circle", raycast=False)],
                        [label("C", "C", 30, stretch(), DEEP)])
    children += list(extra_children) + [
        look("coins", GREEN, [coin(), label("Price", "0", 44, stretch((90, 0), (30, 0)), WHITE, 4, id="coinsPrice")], "coins"),
        look("video", "#7e57c2", [caption("\u25b6 FREE", 40)], "video"),
        look("disabled", DEEP, [coin(), label("Price", "0", 44, stretch((90, 0), (30, 0)), MUTED, 4, id="disabledPrice")],
             "disabled"),
        look("select", BLUE, [caption("SELECT", 40)], "select"),
        look("selected", ORANGE, [caption("EQUIPPED", 36, DEEP)], "selected"),
    ]
    return node(kind, rect((0, 0.5), (0, 0.5), (0, 0), (CARD_W, CARD_H), (0, 0.5)),
                [fields, {"type": "Image", "color": "#00000000"}, button("card", kind, "Action")], children, id="card")


def color_card():
    swatch = lambda n, x, id: node(n, rect((0.5, 1), (0.5, 1), (x, -262), (96, 96), (0.5, 1)),
                                   [image(WHITE, "UI/Circle", raycast=False)], id=id)
    return card("TabColorItem", None, {"Color1": {"ref": "swatch1", "component": "Image"},
                                       "Color2": {"ref": "swatch2", "component": "Image"}},
                [swatch("Color1", -56, "swatch1"), swatch("Color2", 56, "swatch2")])


def missile_card():
    badge = node("Badge", rect((1, 1), (1, 1), (-14, -14), (72, 72), (1, 1)), [image(ORANGE, "UI/Circle", raycast=False)],
                 [label("Count", "0", 38, stretch(), DEEP, id="count")], active=False)
    return card("TabMissleItem", ("React", "Power"), {"m_Count": {"ref": "count", "component": "Text"},
                                                      "countRoot": {"ref": "badge"},
                                                      "countField": {"ref": "count", "component": "Text"}},
                [dict(badge, id="badge")])


ITEMS = {
    "TabBodyItem": lambda: card("TabBodyItem", ("Speed", "Armor")),
    "TabWingItem": lambda: card("TabWingItem", ("Speed", "Armor")),
    "TabTailItem": lambda: card("TabTailItem", ("Speed", "Armor")),
    "TabGunItem": lambda: card("TabGunItem", ("React", "Power")),
    "TabColorItem": color_card,
    "TabMissleItem": missile_card,
}

# ---------------------------------------------------------------- shop screen

TABS = [("Body", "BODY", "TabBodyItem"), ("Wing", "WINGS", "TabWingItem"), ("Tail", "TAIL", "TabTailItem"),
        ("Gun", "GUN", "TabGunItem"), ("Color", "COLOR", "TabColorItem"), ("Missle", "MISSILE", "TabMissleItem")]


def tab_toggle(i, name):
    return node("Tab" + name.capitalize(), rect((0, 1), (0, 1), (30 + 172 * i, -24), (160, 96), (0, 1)),
                [image(RAISED, "UI/Rounded", True),
                 {"type": "Toggle", "isOn": i == 0, "group": {"ref": "tabGroup", "component": "ToggleGroup"},
                  "graphic": {"ref": "tab%dOn" % i, "component": "Image"},
                  "onValueChanged": [{"target": {"ref": "root", "component": "ShopView"}, "method": "ChangeTab"}]}],
                [node("On", stretch(), [image(ORANGE, "UI/Rounded", True, False)], id="tab%dOn" % i),
                 caption(name, 32)], id="tab%d" % i)


def tab_page(i):
    content = node("Content", rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)),
                   [{"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": 3,
                     "padding": {"left": 24, "right": 24, "top": 0, "bottom": 0},
                     "childForceExpandWidth": False, "childForceExpandHeight": False},
                    {"type": "ContentSizeFitter", "horizontalFit": 2}], id="content%d" % i)
    viewport = node("Viewport", stretch(), [{"type": "RectMask"}, image("#00000000")], [content], id="viewport%d" % i)
    scroll = node("Scroll", stretch((0, 0)), [{"type": "ScrollRect", "content": {"ref": "content%d" % i, "component": "RectTransform"},
                                               "viewport": {"ref": "viewport%d" % i, "component": "RectTransform"},
                                               "horizontal": True, "vertical": False, "movementType": 1}], [viewport])
    return node("Page%d" % i, rect((0, 0), (1, 1), (0, -60), (-60, -180)), [image(DEEP, "UI/Rounded", True, False)],
                [scroll], id="page%d" % i, active=i == 0)


def shop_view():
    toggles = [tab_toggle(i, t[1]) for i, t in enumerate(TABS)]
    pages = [tab_page(i) for i in range(len(TABS))]
    mounts = [node("Mount%d" % i, rect(size=(64, 64)), [image(ORANGE, "UI/Circle", raycast=False)],
                   [node("Core", stretch((24, 24)), [image(DEEP, "UI/Circle", raycast=False)])], id="mount%d" % i)
              for i in range(4)]
    return node("ShopView", stretch(), [
        {"type": "ShopView", "m_GetMoney": {"ref": "getMoney"},
         "tabItems": [{"Category": c, "Tab": {"ref": "page%d" % i}, "ItemTemplate": {"asset": "Shop/" + item}}
                      for i, (c, _, item) in enumerate(TABS)],
         "tabSettings": dict(bars_settings("shop"),
                             tabToggles=[{"ref": "tab%d" % i, "component": "Toggle"} for i in range(len(TABS))],
                             tabs=[{"ref": "page%d" % i} for i in range(len(TABS))],
                             missleSlots=[{"ref": "mount%d" % i} for i in range(4)])},
        {"type": "CanvasGroup"}, portrait_frame()], [
        preview_camera(),
        preview((0, 470), (900, 560), 0.5, 6.5),
        node("Back", rect((0, 1), (0, 1), (40, -40), (220, 110), (0, 1)),
             [image(RAISED, "UI/Rounded", True), button("root", "ShopView", "Pop"), pad("B")],
             [caption("BACK", 44)]),
        label("Title", "SHOP", 84, rect((0.5, 1), (0.5, 1), (-10, -40), (400, 110), (0.5, 1)), ORANGE),
        coins_badge("shopcoins"),
        node("GetMoney", rect((1, 1), (1, 1), (-40, -170), (360, 100), (1, 1)),
             [image(GREEN, "UI/Rounded", True), button("root", "ShopView", "GetMoney", 200)],
             [caption("+200  \u25b6", 44)], id="getMoney", active=False),
        label("MountsCaption", "MISSILE MOUNTS", 30, rect((0.5, 0), (0.5, 0), (0, 1190), (600, 44), (0.5, 0)), MUTED),
        node("Mounts", rect((0.5, 0), (0.5, 0), (0, 1110), (600, 80), (0.5, 0)),
             [{"type": "HorizontalLayoutGroup", "spacing": 30, "childAlignment": 4, "childForceExpandWidth": False,
               "childForceExpandHeight": False}], mounts),
        stats_panel("shop", 760),
        node("Tabs", rect((0, 0), (1, 0), (0, 0), (0, 740), (0.5, 0)),
             [image(PANEL, raycast=False), {"type": "ToggleGroup"}], toggles + pages, id="tabGroup"),
    ], id="root")


def write(path, obj):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("StartView", start_view())
    write("ShopView", shop_view())
    for name, make in ITEMS.items():
        write("Shop/" + name, make())
