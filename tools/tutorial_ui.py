#!/usr/bin/env python3
"""Writes the tutorial's interface: assets/ui/overlays.json (the quit button, the guide duck's
speech panel, the question before leaving, and the hint overlay of each step), its hub
bindings assets/ui/tutorial_references.json, and the overlay gestures' animator controllers
assets/art/ui/tutorial_*.controller.json. The pictures are drawn by tools/art/guide_duck.py.
Children named "... Touch" show on the touch set-up only, "... Mouse" on the keyboard-and-mouse
set-up only. Run it after changing a layout:

    python3 tools/tutorial_ui.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
UI = os.path.join(HERE, "..", "assets", "ui")
ART = os.path.join(HERE, "..", "assets", "art", "ui")
INK, PAPER, WOOD, SUN = "#2b1d2e", "#f2e3c2", "#5a3f24", "#f2d64b"
SHEET = "art/ui/tutorial.pxl#"
HOVER = {"type": "UIEventTrigger", "onPointerEnter": ["EnableHoveringGUI()"], "onPointerExit": ["DisableHoveringGUI()"]}

# Looping gestures: name -> (frames, seconds each).
CLIPS = {
    "tap": (["finger_tap_0", "finger_tap_1"], [0.45, 0.3]),
    "click": (["mouse_click_0", "mouse_click_1"], [0.45, 0.3]),
    "space": (["key_space_0", "key_space_1"], [0.45, 0.3]),
    "drag": (["finger_drag_0", "finger_drag_1", "finger_drag_2", "finger_drag_1"], [0.3] * 4),
    "mouse_drag": (["mouse_drag_0", "mouse_drag_1", "mouse_drag_2", "mouse_drag_1"], [0.3] * 4),
    "up": (["finger_up_0", "finger_up_1", "finger_up_2"], [0.35, 0.2, 0.45]),
    "mouse_up": (["mouse_up_0", "mouse_up_1", "mouse_up_2"], [0.35, 0.2, 0.45]),
    "joystick": (["joystick_0", "joystick_1"], [0.5, 0.7]),
    "pointer_down": (["pointer_down_0", "pointer_down_1"], [0.3, 0.3]),
    "pointer_left": (["pointer_left_0", "pointer_left_1"], [0.3, 0.3]),
    "tension": (["tension_arrow_up", "tension_arrow_down"], [0.5, 0.5]),
}


def rect(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 40)):
    return {"type": "RectTransform", "anchor": list(anchor), "pivot": list(pivot or anchor),
            "position": list(pos), "size": list(size)}


def image(sprite, pixel=True, border=None, raycast=False):
    c = {"type": "UIImage", "sprite": sprite}
    if border:
        c["border"] = [border] * 4
    if pixel and not border:
        c["pixelPerfect"] = True
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(t, size=16, color=PAPER, align="center", shadow=True, fit=True):
    c = {"type": "UIText", "text": t, "fontSize": size, "color": color, "alignment": align,
         "verticalAlignment": "middle"}
    if shadow:
        c.update({"effect": "outline", "effectColor": INK})
    if fit:
        c["shrinkToFit"] = True
    return c


def obj(name, components, children=None, active=True, comment=None):
    o = {"name": name}
    if comment:
        o["comment"] = comment
    o["components"] = components
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def gesture(name, clip, r):
    """A looping picture: the first frame, animated by its controller."""
    frames, _ = CLIPS[clip]
    return obj(name, [r, image(SHEET + frames[0]),
                      {"type": "Animator", "controller": f"art/ui/tutorial_{clip}.controller.json"}])


def label(name, t, r, size=20):
    return obj(name, [r, text(t, size)])


def overlay(name, children, comment):
    """A whole-screen layer, so its pieces anchor to the screen's corners and edges."""
    return obj(name, [{"type": "RectTransform", "stretch": True}], children, active=False, comment=comment)


def button(name, r, sprite, calls, caption, color=PAPER):
    return obj(name, [r, image(sprite, pixel=False, border=12, raycast=True),
                      {"type": "UIButton", "onClick": calls}, HOVER],
               [obj(name + " Label", [rect(pos=(0, 3), size=(r["size"][0] - 20, r["size"][1] - 12)),
                                      text(caption, 20, color)])])


def quit_button():
    return obj("Quit Tutorial Button", [
        rect((0.5, 1), (0.5, 1), (0, -14), (170, 48)),
        image("art/ui/frames.pxl#button_red", pixel=False, border=12, raycast=True),
        {"type": "UIButton", "onClick": ["AskToQuitTutorial()"]}, HOVER], [
        obj("Quit Tutorial Button Icon", [rect((0, 0.5), (0, 0.5), (10, 3), (32, 32)),
                                          image("art/ui/icons.pxl#close")]),
        obj("Quit Tutorial Button Label", [rect(pos=(18, 3), size=(118, 36)),
                                           text("退出教程", 20, PAPER, shadow=False, fit=False) |
                                           {"effect": "shadow", "effectColor": INK}]),
    ], active=False)


def speech_panel():
    # High on the screen under the quit button, a little right of the middle: on the
    # tutorial's shore the angler stands low on the screen, the duck swims out to the left,
    # and the HUD's controls keep to the corners (on 4:3 too).
    return obj("Tutorial Duck Phrases", [
        rect((0.5, 1), (0.5, 1), (90, -70), (460, 136)),
        image("art/ui/frames.pxl#panel", pixel=False, border=16, raycast=True),
        # A tap on it skips the words and is still the press on the water under it.
        {"type": "UIButton", "onClick": ["SkipTutorialDuckText()"], "keepsFinger": False},
        HOVER], [
        obj("Tutorial Duck Portrait Frame", [rect((0, 0.5), (0, 0.5), (12, 0), (80, 80)),
                                             image("art/ui/frames.pxl#slot", pixel=False, border=8)]),
        obj("Tutorial Duck Portrait", [rect((0, 0.5), (0, 0.5), (20, 0), (64, 64)),
                                       image(SHEET + "duck_portrait_0")]),
        obj("Tutorial Duck Name", [rect((0, 1), (0, 1), (104, -8), (200, 20)),
                                   text("向导鸭", 16, WOOD, "left", shadow=False)]),
        # Four lines on the smallest phone screens, where the font cannot shrink with the rest.
        obj("Tutorial Duck Phrases Text", [rect((0, 0), (0, 0), (104, 10), (342, 96)),
                                           text("", 16, INK, "left", shadow=False) |
                                           {"verticalAlignment": "top"}]),
    ], active=False, comment="The guide duck's speech panel; a tap shows the whole text at once.")


def skip_panel():
    return obj("Tutorial Skip Panel", [
        rect(size=(440, 210)), image("art/ui/frames.pxl#panel", pixel=False, border=16, raycast=True)], [
        obj("Tutorial Skip Question", [rect((0.5, 1), (0.5, 1), (0, -22), (390, 80)),
                                       text("要退出教程吗？\n以后可以在标题画面点“教程”再练一次。", 16, INK,
                                            shadow=False)]),
        button("Tutorial Skip Continue Button", rect((0.5, 0), (1, 0), (-10, 22), (180, 56)),
               "art/ui/frames.pxl#button_green", ["ChangeToLastTutorialState()"], "继续教程"),
        button("Tutorial Skip Quit Button", rect((0.5, 0), (0, 0), (10, 22), (180, 56)),
               "art/ui/frames.pxl#button_red", ["QuitTutorial()"], "退出教程"),
    ], active=False, comment="Asked by the quit button before a tutorial on the map is left.")


def overlays():
    # Gestures are drawn at three times their pixels on a 720-line screen (2.5 units each).
    bl, br, mid, left = (0, 0), (1, 0), (0.5, 0.5), (0, 0.5)
    return [
        overlay("Mobile Movement Overlay", [
            gesture("Mobile Movement Joystick", "joystick", rect(bl, mid, (105, 105), (120, 120))),
            label("Mobile Movement Label", "拖动摇杆，走到X上", rect(bl, (0, 0), (20, 208), (300, 32))),
        ], "Over the joystick: a thumb pushing it towards the water."),
        overlay("PC Movement Overlay", [
            obj("PC Movement Overlay Backdrop", [rect(bl, bl, (20, 66), (276, 150)),
                                                 image("art/ui/frames.pxl#dim", pixel=False, border=8)]),
            obj("Overlay WASD Image", [rect(bl, bl, (28, 72), (120, 80)), image(SHEET + "keys_wasd_0")]),
            obj("Overlay Arrows Image", [rect(bl, bl, (168, 72), (120, 80)), image(SHEET + "keys_arrows_0")]),
            label("PC Movement Overlay Label", "走到X上，面朝水面", rect(bl, bl, (28, 170), (260, 36))),
        ], "Above the movement hint: the two sets of keys, pressed in turn by the duck."),
        overlay("Tap Rod Overlay", [
            gesture("Tap Rod Pointer", "pointer_down", rect(br, (0.5, 0), (-58, 104), (40, 40))),
            gesture("Tap Rod Finger Touch", "tap", rect(br, mid, (-36, 46), (80, 80))),
            gesture("Tap Rod Mouse Mouse", "click", rect(br, mid, (-36, 46), (80, 80))),
            label("Tap Rod Label", "点鱼竿开始钓鱼", rect(br, (1, 0), (-14, 214), (300, 32))),
            gesture("Tap Rod Space Mouse", "space", rect(br, (1, 0), (-124, 100), (120, 40))),
            label("Tap Rod Space Label Mouse", "或按空格键", rect(br, (1, 0), (-124, 140), (200, 32))),
        ], "At the rod button: a finger (or the mouse, or the space bar) pressing it."),
        overlay("Aim Cast Overlay", [
            gesture("Aim Cast Drag Touch", "drag", rect(mid, mid, (-170, 80), (120, 80))),
            gesture("Aim Cast Drag Mouse", "mouse_drag", rect(mid, mid, (-170, 80), (120, 80))),
            label("Aim Cast Label", "拖动虚线选方向", rect(mid, mid, (-170, 140), (300, 32))),
            gesture("Aim Cast Confirm Pointer", "pointer_down", rect(br, (0.5, 0), (-195, 286), (40, 40))),
        ], "Beside the angler over the dotted aiming line, and over the button that confirms it."),
        overlay("Swipe To Cast Overlay", [
            # The duck picks the track of the angler's facing and slides the hand along it.
            obj("Swipe To Cast Demo", [rect(mid, mid, (-190, 0), (200, 200))], [
                obj("Swipe To Cast Track", [rect(mid, mid, (0, 0), (160, 160)),
                                            image(SHEET + "swipe_track_left")]),
                obj("Swipe To Cast Gesture", [rect(mid, mid, (0, 0), (100, 100)), image(SHEET + "swipe_0")]),
            ]),
            label("Swipe To Cast Label", "来回摆动蓄力，朝水面松开", rect(mid, mid, (-190, 104), (340, 32))),
        ], "The casting stroke along the way the angler faces, animated by the duck."),
        overlay("Swipe Up Overlay", [
            gesture("Swipe Up Finger Touch", "up", rect(mid, mid, (-190, 0), (80, 120))),
            gesture("Swipe Up Mouse Mouse", "mouse_up", rect(mid, mid, (-190, 0), (80, 120))),
            label("Swipe Up Label", "鱼一咬钩就向上划", rect(mid, mid, (-190, 80), (300, 32))),
        ], "The stroke that hooks a fish."),
        overlay("Reel In Overlay", [
            gesture("Reel In Finger", "tap", rect(mid, mid, (190, 10), (80, 80))),
            label("Reel In Label", "等鱼咬钩……\n钩住以后按住屏幕收线", rect(mid, mid, (190, 84), (340, 64))),
        ], "While the fly waits on the water (touch)."),
        overlay("Reel In Overlay PC", [
            gesture("Reel In Mouse", "click", rect(mid, mid, (190, 10), (80, 80))),
            label("Reel In Label PC", "等鱼咬钩……\n钩住以后按住鼠标收线", rect(mid, mid, (190, 84), (340, 64))),
        ], "While the fly waits on the water (keyboard and mouse)."),
        overlay("Tension Zones", [
            obj("Tension Zones Band", [rect(left, mid, (44, 36), (32, 96)), image(SHEET + "tension_band")]),
            gesture("Tension Zones Arrows", "tension", rect(left, mid, (44, 110), (40, 40))),
            gesture("Tension Zones Finger", "tap", rect(left, left, (84, -4), (80, 80))),
            label("Tension Zones Label", "按住收线，松开放线\n让标记停在绿色区域", rect(left, left, (84, 84), (320, 64))),
        ], "Beside the tension gauge: keep its marker in the green (touch)."),
        overlay("Tension Zones PC", [
            obj("Tension Zones PC Band", [rect(left, mid, (44, 36), (32, 96)), image(SHEET + "tension_band")]),
            gesture("Tension Zones PC Arrows", "tension", rect(left, mid, (44, 110), (40, 40))),
            gesture("Tension Zones PC Mouse", "click", rect(left, left, (84, -4), (80, 80))),
            label("Tension Zones PC Label", "按住鼠标收线，松开放线\n让标记停在绿色区域", rect(left, left, (84, 84), (360, 64))),
        ], "Beside the tension gauge: keep its marker in the green (keyboard and mouse)."),
    ]


def controllers():
    for clip, (frames, durations) in CLIPS.items():
        doc = {"states": [{"name": "Loop", "sheet": "tutorial.pxl", "frames": frames,
                           "durations": durations, "loop": True}]}
        with open(os.path.join(ART, f"tutorial_{clip}.controller.json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


def main():
    doc = {"comment": "Pieces over the HUD during the tutorial. Written by tools/tutorial_ui.py.",
           "objects": [quit_button(), speech_panel()] + overlays() + [skip_panel()]}
    with open(os.path.join(UI, "overlays.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    refs = {
        "comment": "The hub's tutorial pieces on the interface (ui/overlays.json). Written by tools/tutorial_ui.py.",
        "references": {
            "referenceToTutorial_DuckPhrasesText": "Tutorial Duck Phrases Text",
            "referenceToMobileMovementOverlay": "Mobile Movement Overlay",
            "referenceToPCMovementOverlay": "PC Movement Overlay",
            "overlayWASDImage": "Overlay WASD Image",
            "overlayArrowsImage": "Overlay Arrows Image",
            "referenceToTapRodOverlay": "Tap Rod Overlay",
            "referenceToAimCastOverlay": "Aim Cast Overlay",
            "referenceToSwipeToCastOverlay": "Swipe To Cast Overlay",
            "referenceToSwipeUpOverlay": "Swipe Up Overlay",
            "referenceToReelInOverlay": "Reel In Overlay",
            "referenceToReelInOverlayPC": "Reel In Overlay PC",
            "referenceToTensionZones": "Tension Zones",
            "referenceToTensionZonesPC": "Tension Zones PC",
            "referenceToTackleBar": "Tackle Bar",
            "referenceToSkipTutorialPanel": "Tutorial Skip Panel",
        },
        "spriteLists": {
            "pcMovementOverlaySprites": [SHEET + n for n in
                                         ("keys_wasd_0", "keys_wasd_1", "keys_arrows_0", "keys_arrows_1")],
        },
    }
    with open(os.path.join(UI, "tutorial_references.json"), "w", encoding="utf-8") as f:
        json.dump(refs, f, ensure_ascii=False, indent=1)
        f.write("\n")
    controllers()
    print("wrote assets/ui/overlays.json, assets/ui/tutorial_references.json and",
          len(CLIPS), "controllers")


if __name__ == "__main__":
    main()
