/*
 * Builds scene objects from element descriptions, recursing through the children. CreateUIElement
 * settles the parent, and Build then checks an element's sprite and bindings, creates its object
 * switched off, adds the described components, builds the children beneath it and finally applies
 * the active flag. A failure is passed up through the recursion, with each level destroying the
 * object it had made.
 */
#include "engine/ui/UIElementDef.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventTrigger.h"
#include "engine/ui/VirtualJoystick.h"

namespace qe {

namespace {

bool Build(Scene& scene, const UIElementDef& def, ObjectRef parent, const SpriteLookup& sprites,
           ObjectRef& out, std::string* error) {
  // Always returns false, so a caller can set the message and leave in one statement.
  auto fail = [&](const std::string& why) {
    if (error) *error = "UI element '" + def.name + "': " + why;
    return false;
  };
  SpritePtr sprite;
  if (def.image && !def.image->sprite.empty()) {
    // With no lookup given, an element that names a sprite fails here just as an unknown name
    // does.
    sprite = sprites ? sprites(def.image->sprite) : nullptr;
    if (!sprite) return fail("no sprite named '" + def.image->sprite + "'");
  }
  // Bindings are checked before anything is made.
  std::vector<UIBinding> clicks;
  // Indexed enter, exit, down, up; the lists array below and the assignments to the trigger must
  // keep that same order.
  std::vector<UIBinding> events[4];
  std::string err;
  if (def.button)
    for (auto& t : def.button->onClick) {
      UIBinding b;
      if (!UIBinding::Parse(t, scene, b, &err)) return fail(err);
      clicks.push_back(b);
    }
  if (def.trigger) {
    const std::vector<std::string>* lists[4] = {
        &def.trigger->onPointerEnter, &def.trigger->onPointerExit, &def.trigger->onPointerDown,
        &def.trigger->onPointerUp};
    for (int i = 0; i < 4; ++i)
      for (auto& t : *lists[i]) {
        UIBinding b;
        if (!UIBinding::Parse(t, scene, b, &err)) return fail(err);
        events[i].push_back(b);
      }
  }

  ObjectRef obj = scene.CreateObject(def.name, parent);
  // Switched off while it is assembled, so components wake with their settings in place.
  obj->SetActive(false);
  auto& rt = obj->AddComponent<RectTransform>();
  rt.anchorMin = def.anchorMin;
  rt.anchorMax = def.anchorMax;
  rt.pivot = def.pivot;
  rt.anchoredPosition = def.position;
  rt.sizeDelta = def.size;
  // An element may carry several of these parts at once, for example an image and a button, which
  // then share one object and rectangle.
  if (def.canvas) {
    auto& c = obj->AddComponent<Canvas>();
    c.sortingOrder = def.canvas->sortingOrder;
    if (def.canvas->scaleWithScreen) {
      auto& s = obj->AddComponent<CanvasScaler>();
      s.referenceResolution = def.canvas->referenceResolution;
      s.matchWidthOrHeight = def.canvas->matchWidthOrHeight;
    }
  }
  if (def.image) {
    auto& i = obj->AddComponent<UIImage>();
    i.sprite = sprite;
    i.color = def.image->color;
    i.preserveAspect = def.image->preserveAspect;
    i.raycastTarget = def.image->raycastTarget;
    i.border = def.image->border;
  }
  if (def.text) {
    auto& t = obj->AddComponent<UIText>();
    const UITextDef& d = *def.text;
    t.text = d.text;
    t.color = d.color;
    t.fontSize = d.fontSize;
    t.alignment = d.alignment;
    t.verticalAlignment = d.verticalAlignment;
    t.wrap = d.wrap;
    t.effect = d.effect;
    t.effectColor = d.effectColor;
    t.raycastTarget = d.raycastTarget;
  }
  if (def.button) {
    auto& b = obj->AddComponent<UIButton>();
    const UIButtonDef& d = *def.button;
    b.interactable = d.interactable;
    // A colour left out of the description keeps the default set in UIButton.
    if (d.normalColor) b.normalColor = *d.normalColor;
    if (d.highlightedColor) b.highlightedColor = *d.highlightedColor;
    if (d.pressedColor) b.pressedColor = *d.pressedColor;
    if (d.disabledColor) b.disabledColor = *d.disabledColor;
    b.onClickBindings = clicks;
  }
  if (def.trigger) {
    auto& t = obj->AddComponent<UIEventTrigger>();
    t.onPointerEnter = events[0];
    t.onPointerExit = events[1];
    t.onPointerDown = events[2];
    t.onPointerUp = events[3];
  }
  // Children are checked only when their turn comes, after this object exists, so a bad binding
  // deep down is found late. Destroying obj here, and again at each level above, is what takes the
  // partly built tree away.
  for (auto& child : def.children) {
    ObjectRef c;
    if (!Build(scene, child, obj, sprites, c, error)) {
      scene.Destroy(obj);
      return false;
    }
  }
  // Set up after the children, because the knob is looked up by name among them.
  if (def.joystick) {
    auto& j = obj->AddComponent<VirtualJoystick>();
    j.radius = def.joystick->radius;
    j.deadZone = def.joystick->deadZone;
    if (!def.joystick->knob.empty()) j.knob = obj->FindChild(def.joystick->knob);
  }
  // Children have already had their own flags applied under a parent that was still off, so they
  // become active in the hierarchy only once the objects above them are switched on.
  obj->SetActive(def.active);
  out = obj;
  return true;
}

}  // namespace

ObjectRef CreateUIElement(Scene& scene, const UIElementDef& def, std::string* error,
                          ObjectRef parent, const SpriteLookup& sprites) {
  // A parent passed in wins over the name in the description. Only the top element's parent name
  // is consulted; children go under the object that lists them.
  if (!parent && !def.parent.empty()) {
    parent = scene.Find(def.parent);
    if (!parent) {
      if (error)
        *error = "UI element '" + def.name + "': no parent object named '" + def.parent + "'";
      return {};
    }
  }
  ObjectRef out;
  if (!Build(scene, def, parent, sprites, out, error)) return {};
  return out;
}

}  // namespace qe
