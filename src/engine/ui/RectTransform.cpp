/*
 * Turns anchors, pivot and size into rectangles. CanvasRect finds the parent's rectangle by
 * walking up the hierarchy, which recurses through parents that have a RectTransform until a
 * canvas or the screen ends the chain, then applies LayoutIn. ScreenRect multiplies that result by
 * the canvas scale. Nothing is cached, so a changed field shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace qe {

namespace {

Rect ScreenOf(const GameObject& g) {
  const Engine* e = g.scene().engine();
  if (!e) return {0, 0, 800, 600};
  return {0, 0, static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight())};
}

Rect ParentRectOf(const GameObject& g) {
  // Plain objects in between (no rect of their own) are passed through.
  for (GameObject* p = g.parent().get(); p; p = p->parent().get()) {
    if (auto* c = p->GetComponent<Canvas>()) {
      Vec2 s = c->size();
      return {0, 0, s.x, s.y};
    }
    if (auto* rt = p->GetComponent<RectTransform>()) return rt->CanvasRect();
  }
  return ScreenOf(g);
}

}  // namespace

// Worked example: in an 800x600 parent with anchors and pivot at 0.5, anchoredPosition (10, 0) and
// sizeDelta 100x100, the pivot lands at (410, 300) and the result is {360, 250, 100, 100}.
Rect RectTransform::LayoutIn(Rect parent) const {
  Vec2 aMin{parent.x + parent.w * anchorMin.x, parent.y + parent.h * anchorMin.y};
  Vec2 aMax{parent.x + parent.w * anchorMax.x, parent.y + parent.h * anchorMax.y};
  Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
               aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::CanvasRect() const {
  const GameObject& g = gameObject();
  if (auto* c = g.GetComponent<Canvas>()) {
    Vec2 s = c->size();
    return {0, 0, s.x, s.y};
  }
  return LayoutIn(ParentRectOf(g));
}

Canvas* RectTransform::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

float RectTransform::scaleFactor() const {
  Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  float s = scaleFactor();
  return {r.x * s, r.y * s, r.w * s, r.h * s};
}

}  // namespace qe
