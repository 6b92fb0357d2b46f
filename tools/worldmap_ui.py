#!/usr/bin/env python3
"""Writes the map screen's interface, assets/ui/select_map.json, and its hub bindings,
assets/ui/select_map_references.json. The places stand where tools/worldmap_art.py drew
them on the world map; run both after moving one:

    python3 tools/worldmap_ui.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from worldmap_art import FISH_NAMES, MAP_FILES, PLACES  # noqa: E402

UI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")
INK = "#2b1d2e"
PAPER = "#f2e3c2"
BROWN = "#5a3f24"
HOVER = {"type": "UIEventTrigger", "onPointerEnter": ["EnableHoveringGUI()"], "onPointerExit": ["DisableHoveringGUI()"]}

# Popup order: the seven outdoor maps by map number, then the three caves.
POPUPS = [
    ("Beaver Pond", "海狸池塘", "海狸筑坝围成的安静池塘。轻手轻脚，别惊动了海狸。", 6),
    ("Alpine Lake", "高山湖泊", "雪山之间冰冷的湖泊，湖底据说住着大湖鳟。没有冬衣待不了多久。", 30),
    ("Redrock Canyon", "红岩峡谷", "红色岩壁之间蜿蜒的河流，岩壁下藏着一个洞穴。", 20),
    ("Falls Creek", "瀑布小溪", "瀑布落下的清澈溪流，水流湍急，站稳了再抛竿。", 10),
    ("Pine Creek", "松林", "松林里的小溪，林间常有野生动物出没。", 3),
    ("Forest Pond", "森林湖", "森林中平静的小湖，最适合练习抛竿。", 0),
    ("Rocky Canyon", "峡谷溪", "灰色岩石峡谷里的溪流，岩石间有一个洞口。", 15),
    ("Cave Alpine Lake", "高山洞穴", "洞口在高山湖泊的岸边。带上手电筒，走进洞口就能进去。", None),
    ("Cave Redrock Canyon", "红岩洞穴", "洞口在红岩峡谷的岩壁下。带上手电筒，走进洞口就能进去。", None),
    ("Cave Rocky Canyon", "峡谷洞穴", "洞口在峡谷溪的岩石间。带上手电筒，走进洞口就能进去。", None),
]
CAVE_FROM = {"Cave Alpine Lake": "高山湖泊", "Cave Redrock Canyon": "红岩峡谷", "Cave Rocky Canyon": "峡谷溪"}
PICTURE_FILE = dict(zip([p[0] for p in POPUPS], MAP_FILES))


def rect(anchor=(0.5, 0.5), pivot=None, position=(0, 0), size=(100, 40)):
    return {"type": "RectTransform", "anchor": list(anchor), "pivot": list(pivot or anchor), "position": list(position), "size": list(size)}


def text(t, size=20, color=INK, align="center", shadow=False, fit=False):
    c = {"type": "UIText", "text": t, "fontSize": size, "color": color, "alignment": align, "verticalAlignment": "middle"}
    if shadow:
        c.update({"effect": "shadow", "effectColor": INK})
    if fit:
        c["shrinkToFit"] = True
    return c


def image(sprite, border=None, raycast=True, pixel=False, mirror=False):
    c = {"type": "UIImage", "sprite": sprite}
    if mirror:
        # Continues the picture past its edges on a screen taller or wider than it.
        c["mirrorToScreenEdges"] = True
    if border:
        c["border"] = [border] * 4 if isinstance(border, int) else border
    if not raycast:
        c["raycastTarget"] = False
    if pixel:
        c["pixelPerfect"] = True
    return c


def obj(name, components, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def button(name, r, sprite, call, children, border=12):
    return obj(name, [r, image(sprite, border), {"type": "UIButton", "onClick": [call]}, HOVER], children)


def close_button(name, call):
    return button(name, rect((1, 1), (1, 1), (-12, -12), (44, 44)), "art/ui/frames.pxl#slot", call,
                  [obj(name + " Icon", [rect(size=(32, 32)), image("art/ui/icons.pxl#close", raycast=False, pixel=True)])], border=8)


# A label moved off its place so it does not cover a neighbour's (Forest Pond's, the licence in
# the bottom-left corner of a 1056-unit-wide canvas); its pin stays on the art.
LABEL_NUDGE = {"Alpine Lake": (-46, 0), "Forest Pond": (30, 0)}


def place(n, level, name):
    nx, ny = LABEL_NUDGE.get(level, (0, 0))
    x, y = PLACES[level][0] + nx, PLACES[level][1] + ny
    cave = level.startswith("Cave")
    kids = [
        obj(f"Map Place {level} Pin", [rect((0.5, 1), (0.5, 0), (-nx, -4 - ny), (32, 32)),
                                        image("art/ui/worldmap.pxl#" + ("pin_cave" if cave else "pin_map"), raycast=False, pixel=True)]),
        obj(f"Map Place {level} Label", [rect(size=(112, 30), position=(0 if cave else 10, 2)),
                                          text(name, 20, PAPER if cave else INK, shadow=cave)]),
    ]
    if not cave:
        kids.append(obj("Lock", [rect((0, 0.5), (0, 0.5), (4, 2), (24, 24)),
                                 image("art/ui/icons.pxl#lock", raycast=False, pixel=True)], active=False))
    sprite = "art/ui/frames.pxl#button_wood" if cave else "art/ui/frames.pxl#button"
    return button(f"Map Place {level}", rect(position=(x, y), size=(136 if cave else 148, 40)), sprite, f"OpenMapPopup({n})", kids)


def popup(n, level, name, blurb, need):
    cave = need is None
    pic = PICTURE_FILE[level]
    kids = [
        obj(f"Map Popup {level} Picture", [rect((0.5, 1), (0.5, 1), (0, -64), (268, 204)),
                                            image(f"art/ui/map_pictures/{pic}.pxl#plain", raycast=False)]),
        obj(f"Map Popup {level} Header", [rect((0.5, 1), (0.5, 0.5), (0, 4), (220, 50)), image("art/ui/frames.pxl#header", [16, 12, 16, 12])],
            [obj(f"Map Popup {level} Name", [rect(size=(200, 40), position=(0, 2)), text(name, 26, PAPER, shadow=True)])]),
        obj(f"Map Popup {level} Text", [rect((0.5, 1), (0.5, 1), (0, -276), (256, 80)),
                                         text(blurb, 16, BROWN, "left") | {"verticalAlignment": "top"}]),
        close_button(f"Map Popup {level} Close Button", "CloseAllMapPopups()"),
    ]
    if cave:
        kids.append(obj(f"Map Popup {level} Where", [rect((0.5, 0), (0.5, 0), (0, 18), (250, 56)), image("art/ui/frames.pxl#slot", 8, raycast=False)], [
            obj(f"Map Popup {level} Where Icon", [rect((0, 0.5), (0, 0.5), (10, 0), (32, 32)), image("art/ui/worldmap.pxl#pin_cave", raycast=False, pixel=True)]),
            obj(f"Map Popup {level} Where Text", [rect((0, 0.5), (0, 0.5), (48, 0), (194, 44)), text(f"从{CAVE_FROM[level]}进入", 20, INK, "left")]),
        ]))
    else:
        kids.append(button(f"Map Button {level}", rect((0.5, 0), (0.5, 0), (0, 18), (210, 56)), "art/ui/frames.pxl#button_green",
                           f'SwitchToLevel("{level}")', [
                               obj(f"Map Button {level} Icon", [rect((0, 0.5), (0, 0.5), (14, 3), (32, 32)), image("art/ui/icons.pxl#map", raycast=False, pixel=True)]),
                               obj(f"Map Button {level} Label", [rect(size=(130, 40), position=(18, 3)), text("出发钓鱼", 20, PAPER, shadow=True)]),
                           ]))
        kids.append(obj(f"Map Locked {level}", [rect((0.5, 0), (0.5, 0), (0, 18), (256, 60)), image("art/ui/frames.pxl#slot", 8, raycast=False)], [
            obj(f"Map Locked {level} Icon", [rect((0, 0.5), (0, 0.5), (10, 0), (24, 24)), image("art/ui/icons.pxl#lock", raycast=False, pixel=True)]),
            obj(f"Map Locked {level} Text", [rect((0, 1), (0, 1), (42, -6), (206, 26)), text(f"需要 {need} 经验才能前往", 16, INK, "left", fit=True)]),
            obj(f"Map Locked {level} Hint", [rect((0, 0), (0, 0), (42, 6), (206, 24)), text("放生钓到的鱼可得经验", 16, BROWN, "left", fit=True)]),
        ], active=False))
    return obj(f"Map Popup {level}", [rect(position=(373, -22), size=(290, 436)), image("art/ui/frames.pxl#panel", 16)], kids, active=False)


def licence_rows(prefix, labels_x, size, rows, values, value_width):
    """The four rows: a caption, and the value label placed by anchor and position (the
    positions are the ones the crowded screen shapes move the value labels to)."""
    out = []
    captions = ["经验", "钓到的鱼", "开放地图", "未开放"]
    for (cap, (anchor, pos), (ry, vname)) in zip(captions, values, rows):
        out.append(obj(f"{prefix} {cap} Caption", [rect((0, 0), (0, 0.5), (labels_x, ry), (150, size + 8)), text(cap, size, BROWN, "left")]))
    vals = []
    for (anchor, pos), (ry, vname) in zip(values, rows):
        vals.append(obj(vname, [rect(anchor, (0, 0.5), pos, (value_width, size + 12)),
                                text("0", size + 4 if size < 20 else size, INK, "left", fit=True)]))
    return vals, out


def licence():
    # Card 260 x 150. Value labels start 190 units from the left edge on rows 102, 78, 54
    # and 30 units above the bottom; anchors chosen so the shapes' positions land there.
    rows = [(102, "Licence Exp Value"), (78, "Licence Fish Value"), (54, "Licence Open Value"), (30, "Licence Locked Value")]
    values = [((0.1435, 0.954), (152.7, -41.1)), ((0.3154, 0.894), (108, -56.1)),
              ((0.9458, 0.4073), (-55.9, -7.1)), ((0.966, 0.38), (-61.2, -27))]
    vals, caps = licence_rows("Licence", 88, 16, rows, values, 62)  # up to the card's edge
    kids = [
        obj("Licence Title", [rect((0.5, 1), (0.5, 1), (0, -6), (240, 26)), text("钓鱼许可证", 20, INK)]),
        obj("Licence Photo", [rect((0, 0), (0, 0), (14, 16), (64, 96)), image("art/ui/frames.pxl#slot", 8, raycast=False)], [
            obj("Licence Photo Angler", [rect(position=(0, 0), size=(48, 75)), image("art/angler/angler.pxl#idle_down_0", raycast=False)]),
        ]),
    ] + caps + vals + [
        obj("Licence Hint", [rect((1, 1), (1, 1), (-10, -8), (24, 24)), image("art/ui/icons.pxl#book", raycast=False, pixel=True)]),
    ]
    return obj("Fishing Licence", [rect((0, 0), (0, 0), (14, 14), (260, 150)), image("art/ui/frames.pxl#button", 12),
                                   {"type": "UIButton", "onClick": ["OpenFishingLicense()"]}, HOVER], kids)


def big_licence():
    # Card 640 x 400; the values start 390 units from the left on rows 260, 210, 160, 110.
    rows = [(260, "Big Licence Exp Value"), (210, "Big Licence Fish Value"), (160, "Big Licence Open Value"), (110, "Big Licence Locked Value")]
    values = [((0.0555, 0.9815), (354.5, -132.6)), ((0.2039, 0.8638), (259.5, -135.5)),
              ((0.919, 0.445), (-198.4, -18)), ((0.995, 0.4143), (-246.8, -55.7))]
    vals, caps = licence_rows("Big Licence", 240, 26, rows, values, 220)
    kids = vals + [
        obj("Big Licence Header", [rect((0.5, 1), (0.5, 0.5), (0, 4), (300, 56)), image("art/ui/frames.pxl#header", [16, 12, 16, 12])],
            [obj("Big Licence Title", [rect(size=(280, 44), position=(0, 2)), text("钓鱼许可证", 28, PAPER, shadow=True)])]),
        obj("Big Licence Photo", [rect((0, 0), (0, 0), (40, 70), (170, 250)), image("art/ui/frames.pxl#slot", 8, raycast=False)], [
            obj("Big Licence Photo Angler", [rect(position=(0, 10), size=(128, 200)), image("art/angler/angler.pxl#idle_down_0", raycast=False)]),
        ]),
        obj("Big Licence Holder", [rect((0, 0), (0, 0.5), (40, 44), (170, 30)), text("持证钓鱼人", 16, BROWN)]),
    ] + caps + [
        obj("Big Licence Note", [rect((0, 0), (0, 0.5), (240, 56), (360, 30)), text("钓鱼放生得经验，经验越多，开放的地图越多。", 16, BROWN, "left")]),
        close_button("Big Licence Close Button", "CloseFishingLicense()"),
    ]
    return obj("Fishing Licence Big", [rect(size=(640, 400)), image("art/ui/frames.pxl#panel", 16)], kids, active=False)


def legend():
    rows = []
    for i, name in enumerate(FISH_NAMES):
        y = -48 - i * 24  # a whole font line per row even where the canvas is scaled down
        rows.append(obj(f"Fish Legend Mark {i}", [rect((0, 1), (0, 0.5), (16, y), (22, 12)), image(f"art/ui/worldmap.pxl#fish_mark_{i}", raycast=False)]))
        rows.append(obj(f"Fish Legend Name {i}", [rect((0, 1), (0, 0.5), (46, y), (110, 22)), text(name, 16, INK, "left", fit=True)]))
    return obj("Fish Legend", [rect(position=(-434, 100), size=(172, 272)), image("art/ui/frames.pxl#panel", 16, raycast=False)],
               [obj("Fish Legend Title", [rect((0.5, 1), (0.5, 1), (0, -12), (150, 24)), text("哪里有什么鱼", 16, BROWN, fit=True)])] + rows, active=False)


def main():
    places = [place(i, level, name) for i, (level, name, _, _) in enumerate(POPUPS)]
    popups = [popup(i, *p) for i, p in enumerate(POPUPS)]
    back = button("Map Back Button", rect((0, 1), (0, 1), (14, -14), (130, 48)), "art/ui/frames.pxl#button_wood", "ChangeGUIState(10)", [
        obj("Map Back Button Icon", [rect((0, 0.5), (0, 0.5), (10, 3), (32, 32)), image("art/ui/icons.pxl#back", raycast=False, pixel=True)]),
        obj("Map Back Button Label", [rect(position=(18, 3), size=(78, 36)), text("返回", 20, PAPER, shadow=True)]),
    ])
    title = obj("Select Map Title Board", [rect(position=(373, 268), size=(240, 52)), image("art/ui/frames.pxl#header", [16, 12, 16, 12])],
                [obj("Select Map Title", [rect(size=(220, 40), position=(0, 2)), text("钓鱼地图", 28, PAPER, shadow=True)])])
    shade = obj("Fishing Licence Shade", [{"type": "RectTransform", "stretch": True}, image("art/ui/frames.pxl#dim", 8),
                                          {"type": "UIButton", "onClick": ["CloseFishingLicense()"]}, HOVER], active=False)
    panel = obj("Select Map Panel", [{"type": "RectTransform", "stretch": True}], [
        obj("World Map", [rect(size=(1600, 960)), image("art/ui/worldmap.pxl#world_0", raycast=False, mirror=True)]),
        obj("Map Places", [{"type": "RectTransform", "stretch": True}], places),
        legend(), licence(), back, title,
        obj("Map Popups", [{"type": "RectTransform", "stretch": True}], popups),
        shade, big_licence(),
    ], active=False)
    doc = {"comment": "The map screen: the region's map with a place per map and cave, each opening its popup; the fishing licence and its enlarged copy; the fishing guide's fish legend. Written by tools/worldmap_ui.py.",
           "objects": [panel]}
    with open(os.path.join(UI, "select_map.json"), "w") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    refs = {
        "comment": "The map screen's hub bindings and pictures. Written by tools/worldmap_ui.py.",
        "references": {
            "referenceToMapSelect": "World Map",
            "mapPopupsReferenceExp": "Licence Exp Value",
            "mapPopupsTotalFish": "Licence Fish Value",
            "mapPopupsReferenceTotalMapsUnlocked": "Licence Open Value",
            "mapPopupsReferenceTotalMapsLocked": "Licence Locked Value",
            "referenceToFishingLicenceExp": "Licence Exp Value",
            "referenceToFishingLicenceTotalFish": "Licence Fish Value",
            "referenceToFishingLicenceUnlocked": "Licence Open Value",
            "referenceToFishingLicenceLocked": "Licence Locked Value",
            "referenceToFishingLicenceExpBig": "Big Licence Exp Value",
            "referenceToFishingLicenceTotalFishBig": "Big Licence Fish Value",
            "referenceToFishingLicenceUnlockedBig": "Big Licence Open Value",
            "referenceToFishingLicenceLockedBig": "Big Licence Locked Value",
            "referenceToMapSelectionScreen_FishLegend": "Fish Legend",
            "referenceToMapSelectionScreen_FishingLicensePopup": "Fishing Licence Big",
            "referenceToFishingLicenseShade": "Fishing Licence Shade",
        },
        "objectLists": {"referenceToMapPopups": [f"Map Popup {p[0]}" for p in POPUPS]},
        "spriteLists": {
            "mapSelectBGSprites": [f"art/ui/worldmap.pxl#world_{i}" for i in range(4)],
            "listOfMapSelectionPolaroidPopups": [f"art/ui/map_pictures/{MAP_FILES[i]}.pxl#plain" for i in range(7)]
            + [f"art/ui/map_pictures/{MAP_FILES[i]}.pxl#guide" for i in range(7)],
        },
    }
    with open(os.path.join(UI, "select_map_references.json"), "w") as f:
        json.dump(refs, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote assets/ui/select_map.json and assets/ui/select_map_references.json")


if __name__ == "__main__":
    main()
