#pragma once
// Plain descriptions of user-interface elements, with defaults, that content files fill
// in; CreateUIElement turns one into a scene object with the components it asks for.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace qe {

class Scene;

struct UICanvasDef {
  int sortingOrder = 0;
  bool scaleWithScreen = true;  // adds a CanvasScaler
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0.5f;
};

struct UIImageDef {
  std::string sprite;  // a name for the sprite lookup; empty: a solid rectangle
  Color color = Color::White();
  bool preserveAspect = false;
  bool raycastTarget = true;
  UIImage::Border border;
};

struct UITextDef {
  std::string text;
  Color color = Color::White();
  int fontSize = Font::kPixelSize;
  TextAlign alignment = TextAlign::Left;
  VerticalAlign verticalAlignment = VerticalAlign::Top;
  bool wrap = true;
  TextEffect effect = TextEffect::None;
  Color effectColor = Color::Black();
  bool raycastTarget = false;
};

struct UIButtonDef {
  bool interactable = true;
  std::vector<std::string> onClick;  // bindings, e.g. "ChangeGUIState(20)"
  std::optional<Color> normalColor, highlightedColor, pressedColor, disabledColor;
};

struct UIEventTriggerDef {
  std::vector<std::string> onPointerEnter, onPointerExit, onPointerDown, onPointerUp;
};

struct UIJoystickDef {
  float radius = 0;
  float deadZone = 0;
  std::string knob;  // name of a child element, made later or given in children
};

struct UIElementDef {
  std::string name;
  std::string parent;  // an existing object's name; empty: a root (or the given parent)
  bool active = true;
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};  // anchoredPosition
  Vec2 size{100, 100};  // sizeDelta
  std::optional<UICanvasDef> canvas;
  std::optional<UIImageDef> image;
  std::optional<UITextDef> text;
  std::optional<UIButtonDef> button;
  std::optional<UIEventTriggerDef> trigger;
  std::optional<UIJoystickDef> joystick;
  std::vector<UIElementDef> children;
};

using SpriteLookup = std::function<SpritePtr(const std::string& name)>;

// Creates the element (and its children) under parent, or under the object named in
// def.parent. Returns null with a message naming the element when a parent or sprite is
// missing or a binding does not parse; nothing is left half-made in the scene then.
ObjectRef CreateUIElement(Scene& scene, const UIElementDef& def, std::string* error,
                          ObjectRef parent = {}, const SpriteLookup& sprites = {});

}  // namespace qe
