#!/usr/bin/env python3
"""Writes assets/ui/hints.json: the hint book and the tutorial slide show.

The book's pages and their captions are listed below; each picture layout holds one caption
per page it shows ("Hint Caption <page>"), and the game shows the page's own. Run it after
changing a page:

    python3 tools/hints_ui.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui", "hints.json")
INK, PAPER, WOOD = "#2b1d2e", "#f2e3c2", "#5a3f24"

# ---- the book ----

MENUS = {
    0: ("Hints Main Page", "想了解什么？选一个主题吧。", [
        ("钓鱼", "fly", 1), ("操作", "keys", 2), ("地图", "map", 57),
        ("天气", "book", 20), ("商店", "coin", 30), ("蝇饵", "fly_wet", 40)]),
    1: ("Hints Fishing Menu", "钓鱼：从抛竿到收网。", [
        ("抛竿", "rod", 11), ("钩鱼与遛鱼", "fish", 60), ("收网", "bag", 3),
        ("保留还是放生", "coin", 4), ("蝇饵", "fly", 40)]),
    2: ("Hints Gameplay Menu", "操作与游戏：走路、地图、天气和商店。", [
        ("操作方式", "keys", 50), ("走路", "boots", 5), ("世界地图", "map", 57),
        ("天气与蜉蝣", "book", 20), ("商店与装备", "coin", 30)]),
}

CAPTIONS = {
    3: "鱼累了就会被拉到岸边收进网里。收网后能看到鱼的名字和重量。",
    4: "收网后选一个：放生得到经验，用来解锁新地图；保留得到金币，用来在商店买东西。",
    5: "走到水边才能钓鱼。深水走不过去；浅水区要穿上涉水靴才能走过。",
    11: "第一步：瞄准。在水边按钓竿按钮（电脑上按空格），箭头只能在面前的扇形里转动。",
    12: "第二步：甩竿。确认方向后按住，前后来回拖动，像真的甩竿一样。",
    13: "第三步：松手。向前甩的时候松开，鱼线就飞出去。蝇饵要落在水里才算数。",
    20: "左上角是天气。晴天、多云、下雨时咬钩的鱼不一样。点一下天气图标就能看说明。",
    21: "有时会有蜉蝣羽化，天气旁边的蜉蝣图标会亮起。这时用干蝇最容易钓到鱼！",
    30: "打开工具箱，点“商店”。金币够了就能买新的蝇饵、鱼竿和装备。",
    31: "保留的鱼换金币，放生的鱼换经验。在工具箱里点一下读数，就能在经验和金币之间切换。",
    32: "涉水靴：穿上就能走过浅水区，去更好的钓点。深水还是过不去！",
    33: "山洞里很黑，要带手电筒。高山上很冷，没有冬衣待久了会被冻回地图。",
    40: "在工具箱里点一种蝇饵就能换上。不同的鱼喜欢不同的蝇饵。",
    41: "干蝇浮在水面上，适合在水面附近觅食的鱼，蜉蝣羽化时最好用。",
    42: "湿蝇会沉到水下。晴天鱼躲在深处，用湿蝇更容易钓到。",
    43: "悬浮米诺像一条小鱼，个头大的鱼最爱追它。",
    44: "每种鱼钓到的最大一条都会挂在奖杯室里。九种鱼，看看你能钓多大！",
    50: "想看哪一部分？钓鱼时的操作方法，还是怎样使用世界地图。",
    51: "触屏：用左下角的摇杆走路。走到水边，点右下角的钓竿按钮开始钓鱼。",
    52: "触屏：拖动手指瞄准，点“确认方向”。然后按住前后拖动甩竿，向前时松手。",
    53: "键盘：用WASD或方向键走路。到水边按空格开始钓鱼，按Esc打开工具箱。",
    54: "鼠标：移动鼠标瞄准，按空格确认。按住左键前后拖动甩竿，向前时松开。",
    57: "世界地图：在工具箱里点“世界地图”，选一个地方就能出发。",
    58: "锁着的地图要更多经验才能打开。多放生几条鱼，新的池塘、小溪和峡谷就开放了。",
    60: "鱼咬钩以后怎么办？选一个主题。",
    61: "钩鱼：鱼游到蝇饵旁边时，马上向上划一下（或向上拖动鼠标）。太慢鱼就跑了！",
    62: "遛鱼：按住拉紧，松开放松，让标记留在中间绿区。按屏幕上方竿高拉得最紧，下方竿低拉得最松，大鱼会把线拉松。",
}

# Layout object, its image, the pages it shows, and how it is arranged.
LAYOUTS = [
    ("Hints Description Page", "Hints Description Image", range(3, 10), "left", True),
    ("Hints Description Page 2", "Hints Description Image 2", range(10, 20), "top", True),
    ("Hints Description Page 3", "Hints Description Image 3", range(70, 80), "top", True),
    ("Hints Location Guide Page", "Hints Location Guide Image", range(20, 40), "left", True),
    ("Hints Fish Species Page", "Hints Fish Species Image", range(40, 50), "right", True),
    ("Hints Controls Page", "Hints Controls Image", range(50, 60), "top", False),
    ("Hints Catching Fish Page", "Hints Catching Fish Image", range(60, 70), "top", False),
]

SLIDES = [
    "欢迎来到Quillmere！你是一名飞钓者，要在湖边和小溪里钓到各种鳟鱼。",
    "用摇杆（电脑上用WASD或方向键）走路，走到水边去。",
    "站在岸边，钓竿按钮就会亮起。点它（或按空格）开始钓鱼。",
    "拖动来瞄准，箭头只能在面前的扇形里转。确认方向后准备甩竿。",
    "按住并前后拖动来甩竿，向前甩时松手，鱼线就飞出去了。",
    "蝇饵落在水面上。别着急，等鱼游过来。",
    "鱼咬钩了！马上向上划一下，把鱼钩住。",
    "按住拉紧，松开放松，让张力标记留在中间的绿色区域。按屏幕上方竿高拉得紧，下方竿低拉得松。",
    "鱼累了就收进网里。放生得到经验，保留得到金币。",
    "经验能解锁新地图，金币可以在商店买蝇饵和装备。",
    "打开工具箱里的世界地图，去新的地方钓鱼吧！祝你好运！",
]

# ---- building blocks ----


def rect(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchor": list(anchor), "pivot": list(pivot or anchor),
            "position": list(pos), "size": list(size)}


def image(sprite, **kw):
    d = {"type": "UIImage", "sprite": sprite}
    d.update(kw)
    return d


def text(s, size=20, color=INK, align="center", **kw):
    d = {"type": "UIText", "text": s, "fontSize": size, "color": color, "alignment": align,
         "verticalAlignment": "middle"}
    d.update(kw)
    return d


HOVER = {"type": "UIEventTrigger", "onPointerEnter": ["EnableHoveringGUI()"],
         "onPointerExit": ["DisableHoveringGUI()"]}


def obj(name, *components, children=None, active=None, comment=None):
    d = {"name": name}
    if comment:
        d["comment"] = comment
    if active is not None:
        d["active"] = active
    d["components"] = list(components)
    if children:
        d["children"] = children
    return d


def button(name, pos, size, label, call, style="button", icon=None, anchor=(0.5, 0.5),
           active=None):
    light = style != "button"
    label_comp = text(label, 20, PAPER if light else INK,
                      **({"effect": "shadow", "effectColor": INK} if light else {}))
    kids = []
    if icon:
        kids.append(obj(name + " Icon", rect((0, 0.5), pos=(12, 3), size=(32, 32)),
                        image("art/ui/icons.pxl#" + icon, raycastTarget=False, pixelPerfect=True)))
    off = 18 if icon else 0
    kids.append(obj(name + " Label", rect(pos=(off, 3), size=(size[0] - 24 - 2 * off, 38)),
                    label_comp))
    return obj(name, rect(anchor, pos=pos, size=size),
               image("art/ui/frames.pxl#" + style, border=[12, 12, 12, 12]),
               {"type": "UIButton", "onClick": [call]}, HOVER, children=kids, active=active)


def icon_button(name, anchor, pos, icon, call):
    return obj(name, rect(anchor, pos=pos, size=(52, 52)),
               image("art/ui/frames.pxl#slot", border=[8, 8, 8, 8]),
               {"type": "UIButton", "onClick": [call]}, HOVER,
               children=[obj(name + " Icon", rect(size=(32, 32)),
                             image("art/ui/icons.pxl#" + icon, raycastTarget=False,
                                   pixelPerfect=True))])


def backdrop(name):
    return obj(name, rect(size=(1600, 960)), image("art/ui/title.pxl#backdrop_0", color="#8a84a0",
                                                  mirrorToScreenEdges=True))


def header(prefix, title):
    return obj(prefix + " Header", rect((0.5, 1), (0.5, 0.5), (0, 6), (280, 52)),
               image("art/ui/frames.pxl#header", border=[16, 12, 16, 12]),
               children=[obj(prefix + " Title", rect(pos=(0, 2), size=(250, 40)),
                             text(title, 28, PAPER, effect="shadow", effectColor=INK))])


def close(prefix, call):
    return obj(prefix + " Close Button", rect((1, 1), pos=(-14, -14), size=(44, 44)),
               image("art/ui/frames.pxl#slot", border=[8, 8, 8, 8]),
               {"type": "UIButton", "onClick": [call]}, HOVER,
               children=[obj(prefix + " Close Button Icon", rect(size=(32, 32)),
                             image("art/ui/icons.pxl#close", raycastTarget=False,
                                   pixelPerfect=True))])


def stretch():
    return {"type": "RectTransform", "stretch": True}


BUTTON_ROW = -182
BACK = (-228, BUTTON_ROW)
NEXT = (228, BUTTON_ROW)
BUTTON = (190, 48)


def back_button(name, call="HintsPageBack()"):
    return button(name, BACK, BUTTON, "返回", call, "button", "back")


def picture(name, sprite, pos):
    frame = obj(name + " Frame", rect(pos=pos, size=(400, 256)),
                image("art/ui/frames.pxl#slot", border=[8, 8, 8, 8], raycastTarget=False))
    pic = obj(name, rect(pos=pos, size=(384, 240)),
              image(sprite, raycastTarget=False, pixelPerfect=True))
    return [frame, pic]


def captions(pages, pos, size, align):
    return [obj("Hint Caption %d" % p, rect(pos=pos, size=size), text(CAPTIONS[p], 20, INK, align),
                active=False) for p in pages if p in CAPTIONS]


# ---- the pages ----


def menu_page(page):
    name, intro, topics = MENUS[page]
    kids = [obj(name + " Intro", rect(pos=(0, 160), size=(620, 40)), text(intro, 20, WOOD))]
    for i, (label, icon, target) in enumerate(topics):
        x = -160 if i % 2 == 0 else 160
        y = 92 - 70 * (i // 2)
        kids.append(button("%s Topic %d" % (name, i + 1), (x, y), (300, 56), label,
                           "GotoHintsPage(%d)" % target, "button_wood", icon))
    kids.append(back_button(name + " Back Button"))
    return obj(name, stretch(), children=kids, active=False)


def picture_layout(name, image_name, pages, arrangement, own_back):
    first = next(iter(pages))
    sprite = "art/ui/hints.pxl#hint_%d" % (first if first in CAPTIONS else 3)
    if arrangement == "top":
        kids = picture(image_name, sprite, (0, 74))
        # three lines of text between the picture's frame and the buttons
        kids += captions(pages, (0, -106), (620, 100), "center")
    else:
        side = -1 if arrangement == "left" else 1
        kids = picture(image_name, sprite, (136 * side, 40))
        kids += captions(pages, (-200 * side, 40), (250, 250), "left")
    if own_back:
        kids.append(back_button(name + " Back Button"))
    return obj(name, stretch(), children=kids, active=False)


def page_buttons():
    nxt = lambda n: button(n, NEXT, BUTTON, "下一页", "ClickOnNextCastingPage()", "button_green",
                           "next", active=False)
    ret = lambda n: button(n, BACK, BUTTON, "返回", "HintsPageBack()", "button", "back",
                           active=False)
    menu = lambda n, x, label, call, icon: button(n, (x, BUTTON_ROW), BUTTON, label, call,
                                                  "button_wood", icon, active=False)
    return [
        nxt("Hints Next Button"),
        nxt("Hints Next Button Location Guide"),
        nxt("Hints Next Button Fish Species"),
        nxt("Hints Next Button Controls"),
        menu("Hints Controls Menu Button", 10, "操作方法", "ClickedOnInGameMenuHintsButton()",
             "keys"),
        menu("Hints World Map Menu Button", 220, "世界地图", "ClickedOnWorldMapMenuHintsButton()",
             "map"),
        menu("Hints Hooking Menu Button", 10, "钩鱼", "ClickedOnHookingFishTipsHintsButton()",
             "fish"),
        menu("Hints Fighting Menu Button", 220, "遛鱼", "ClickedOnFightingFishTipsHintsButton()",
             "rod"),
        ret("Hints Controls Return Button"),
        ret("Hints Controls Page Return Button"),
        ret("Hints Catching Fish Return Button"),
        ret("Hints Catching Fish Page Return Button"),
    ]


def hints_panel():
    sheet = [menu_page(p) for p in sorted(MENUS)]
    sheet += [picture_layout(*l) for l in LAYOUTS]
    sheet += page_buttons()
    sheet += [header("Hints Panel Sheet", "游戏提示"), close("Hints Panel", "ChangeGUIState(10)")]
    return obj("Hints Panel", stretch(), active=False, children=[
        backdrop("Hints Panel Backdrop"),
        obj("Hints Panel Sheet", rect(size=(720, 470)),
            image("art/ui/frames.pxl#panel", border=[16, 16, 16, 16]), children=sheet)])


def slides_panel():
    caps = [obj("Slide Caption %d" % i, rect(size=(620, 64)), text(s, 20, INK), active=(i == 0))
            for i, s in enumerate(SLIDES)]
    sheet = [
        obj("Tutorial Slide Frame", rect(pos=(0, 70), size=(400, 256)),
            image("art/ui/frames.pxl#slot", border=[8, 8, 8, 8], raycastTarget=False)),
        obj("Tutorial Slide Picture", rect(pos=(0, 70), size=(384, 240)),
            image("art/ui/hints.pxl#slide_0", raycastTarget=False, pixelPerfect=True)),
        obj("Tutorial Slide Captions", rect(pos=(0, -100), size=(620, 64)), children=caps),
        icon_button("Previous Slide Button", (0, 0), (24, 20), "back", "PreviousTutorialSlide()"),
        icon_button("Next Slide Button", (1, 0), (-24, 20), "next", "NextTutorialSlide()"),
    ]
    sheet[3]["components"][0]["pivot"] = [0, 0]
    sheet[4]["components"][0]["pivot"] = [1, 0]
    sheet += [
        obj("Tutorial Keys Hint", rect((0.5, 0), pos=(196, 32), size=(120, 24)),
            text("← → 翻页", 16, WOOD)),
        # The lesson itself, with the guide duck on the shore.
        obj("Tutorial Practice Button", rect((0.5, 0), pos=(0, 18), size=(250, 52)),
            image("art/ui/frames.pxl#button_green", border=[12, 12, 12, 12]),
            {"type": "UIButton", "onClick": ['SwitchToLevel("Tutorial")']}, HOVER,
            children=[obj("Tutorial Practice Button Label", rect(pos=(0, 3), size=(230, 40)),
                          text("去水边实地练习", 20, PAPER, effect="shadow", effectColor=INK))]),
        header("Tutorial Slides Sheet", "教程"),
        close("Tutorial Slides", "ChangeGUIState(10)"),
    ]
    return obj("Tutorial Slides", stretch(),
               image("art/ui/hints.pxl#slide_0", color="#00000000", raycastTarget=False),
               active=False, comment="Its own image follows the slide; the picture in the frame shows it.",
               children=[backdrop("Tutorial Slides Backdrop"),
                         # Lower and a little shorter than the hint book, so the tutorial's
                         # quit button at the top of the screen clears the sheet's title board.
                         obj("Tutorial Slides Sheet", rect(pos=(0, -30), size=(720, 450)),
                             image("art/ui/frames.pxl#panel", border=[16, 16, 16, 16]),
                             children=sheet)])


def main():
    doc = {"comment": "The hint book and the tutorial slide show. Written by tools/hints_ui.py.",
           "objects": [slides_panel(), hints_panel()]}
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", OUT)


if __name__ == "__main__":
    main()
