/*
 * Each late update compares two screen rectangles, the drawn extent of this object and its
 * children against the player sprite, and moves a CanvasGroup's alpha down to fadedAlpha while
 * they overlap or back up to 1 when they part. Start has to run first, since it supplies the group
 * and the player reference, and without a live group LateUpdate does nothing. An empty rectangle
 * stands for "nothing to see" throughout, so a missing player, sprite or camera brings the corner
 * back to full strength.
 */
#include "game/presentation/HudGivesWay.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/PlayerController.h"

namespace game {

namespace {

bool Empty(const qe::Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

qe::Rect Union(const qe::Rect& a, const qe::Rect& b) {
  // An empty side is skipped rather than merged, otherwise its origin would stretch the result to
  // a place where nothing is drawn.
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const qe::Rect& a, const qe::Rect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap: spans 0 to
  // 10 and 10 to 20 fail at 10 < 10.
  return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

// Only what is drawn counts: an empty holder (the phone's joystick area on a desktop) is not
// in the way.
bool Drawn(const qe::GameObject& g) {
  const auto* img = g.GetComponent<qe::UIImage>();
  const auto* txt = g.GetComponent<qe::UIText>();
  return (img && img->enabled()) || (txt && txt->enabled() && !txt->text.empty());
}

void AddArea(const qe::GameObject& g, qe::Rect& area) {
  // An inactive object takes its whole subtree out. A holder that draws nothing itself still
  // passes the walk on to its children.
  if (!g.activeSelf()) return;
  if (auto* rt = g.GetComponent<qe::RectTransform>(); rt && Drawn(g))
    area = Union(area, rt->ScreenRect());
  for (const qe::ObjectRef& c : g.children())
    if (const qe::GameObject* child = c.get()) AddArea(*child, area);
}

}  // namespace

void HudGivesWay::Start() {
  qe::CanvasGroup* g = gameObject().GetComponent<qe::CanvasGroup>();
  if (!g) g = &gameObject().AddComponent<qe::CanvasGroup>();
  group_ = qe::MakeRef(*g);
  angler_ = scene().Find(sceneNames::Player);
}

qe::Rect HudGivesWay::ScreenArea() const {
  qe::Rect area;
  AddArea(gameObject(), area);
  return area;
}

qe::Rect HudGivesWay::AnglerOnScreen() const {
  const qe::GameObject* angler = angler_.get();
  const qe::Camera* cam = camera_.get();
  if (!angler || !angler->activeInHierarchy() || !cam) return {};
  const auto* sprite = angler->GetComponent<qe::SpriteRenderer>();
  if (!sprite || !sprite->enabled()) return {};
  const qe::Rect w = sprite->bounds();
  if (Empty(w)) return {};
  // Two opposite corners are projected and then sorted by min and abs, so the size stays positive
  // even if an axis flips on the way to the screen.
  const qe::Vec3 a = cam->WorldToScreenPoint({w.x, w.y, 0});
  const qe::Vec3 b = cam->WorldToScreenPoint({w.x + w.w, w.y + w.h, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void HudGivesWay::LateUpdate() {
  qe::CanvasGroup* g = group_.get();
  if (!g) return;
  // The camera is looked up here rather than in Start, so one that appears late or is replaced is
  // still picked up.
  if (!camera_)
    if (qe::Camera* cam = engine().renderer().mainCamera()) camera_ = qe::MakeRef(*cam);
  givingWay = Overlap(ScreenArea(), AnglerOnScreen());
  const float target = givingWay ? fadedAlpha : 1.0f;
  const float step = fadeSpeed * engine().time().deltaTime();
  // The min and max stop the step at the target, so the fade cannot overshoot. With the default
  // values a full fade covers 0.65 at 5 per second, about 0.13 seconds.
  g->alpha =
      g->alpha < target ? std::min(target, g->alpha + step) : std::max(target, g->alpha - step);
}

const qe::TypeInfo& HudGivesWay::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "HudGivesWay";
    qe::TypeBuilder<HudGivesWay>(t)
        .field("fadedAlpha", &HudGivesWay::fadedAlpha)
        .field("fadeSpeed", &HudGivesWay::fadeSpeed)
        .field("givingWay", &HudGivesWay::givingWay);
    // The fade as drawn, on the group beside it, for the console and the tests.
    auto group = [](const qe::Component& c) {
      return c.gameObject().GetComponent<qe::CanvasGroup>();
    };
    t.fields.push_back({"alpha", qe::ValueType::Float, qe::kFieldNone,
                        [group](const qe::Component& c) {
                          const qe::CanvasGroup* g = group(c);
                          // Without a group the field reads as fully opaque, and a write to it is
                          // dropped.
                          return qe::Value(g ? g->alpha : 1.0f);
                        },
                        [group](qe::Component& c, const qe::Value& v) {
                          if (qe::CanvasGroup* g = group(c)) g->alpha = std::get<float>(v);
                        }});
    return t;
  }();
  return info;
}

}  // namespace game
