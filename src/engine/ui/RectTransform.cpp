/*
 * Works out where an interface element lands, by climbing its parent chain on each query; nothing
 * is cached. Lay recurses to the rectangle above and returns the element's layout rectangle
 * together with a Placement that carries it to canvas units. CanvasRect then adds the element's
 * own move and scale, and ScreenRect multiplies by the canvas scale. Rotation and mirroring are
 * gathered by separate walks for the drawing code.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace qe {

namespace {

Rect ScreenOf(const GameObject& g) {
  const Engine* e = g.scene().engine();
  if (!e) return {0, 0, 800, 600};
  return {0, 0, static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight())};
}

// The nearest rectangle above an element: plain objects in between (no rect of their own)
// are passed through, transform and all.
const RectTransform* ParentRect(const GameObject& g, const Canvas** canvas) {
  *canvas = nullptr;
  for (GameObject* p = g.parent().get(); p; p = p->parent().get()) {
    // Canvas is tested before RectTransform, so an object with both counts as the canvas and its
    // own anchors are not used for its children.
    if (auto* c = p->GetComponent<Canvas>()) {
      *canvas = c;
      return nullptr;
    }
    if (auto* rt = p->GetComponent<RectTransform>()) return rt;
  }
  return nullptr;
}

// The transform of this element and of every rectangle above it, up to the canvas.
template <class F>
void EachRectUp(const GameObject& from, F&& f) {
  // The walk stops before the canvas, so the canvas's own transform adds nothing here; started on
  // a canvas object, it visits nothing.
  for (const GameObject* g = &from; g && !g->GetComponent<Canvas>(); g = g->parent().get())
    if (g->GetComponent<RectTransform>()) f(g->transform());
}

}  // namespace

Rect RectTransform::Placement::Apply(Rect r) const {
  // A negative scale swaps the corners, hence min and abs: x 10 to 30 at scale -1 gives -10 and
  // -30, so x = -30 and w = 20.
  Vec2 a = Apply(Vec2{r.x, r.y}), b = Apply(Vec2{r.x + r.w, r.y + r.h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// In an 800 wide parent, anchors 0 and 1 with sizeDelta -20 and pivot 0.5 give width 780 and the
// pivot at 400, so x = 400 - 390 = 10.
Rect RectTransform::LayoutIn(Rect parent) const {
  Vec2 aMin{parent.x + parent.w * anchorMin.x, parent.y + parent.h * anchorMin.y};
  Vec2 aMax{parent.x + parent.w * anchorMax.x, parent.y + parent.h * anchorMax.y};
  Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
               aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

RectTransform::Placement RectTransform::Placement::Then(Placement inner) const {
  // With outer p * 2 + 10 and inner p * 3 + 5, the result is p * 6 + 20: the inner offset must
  // pass through the outer placement.
  return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
}

RectTransform::Placement RectTransform::Own(Rect local) const {
  // Moved by the local position, grown about the pivot.
  const Transform& t = transform();
  Vec2 pv{local.x + local.w * pivot.x, local.y + local.h * pivot.y};
  Vec2 s = t.localScale(), at = t.localPosition().xy();
  // The offset makes the pivot land at pv + at whatever the scale. With pivot 50, scale 2 and
  // position 10 it is -40, so 50 maps to 60.
  return {s, {pv.x + at.x - pv.x * s.x, pv.y + at.y - pv.y * s.y}};
}

RectTransform::Layout RectTransform::Lay() const {
  const GameObject& g = gameObject();
  if (auto* c = g.GetComponent<Canvas>()) {
    Vec2 s = c->size();
    return {{0, 0, s.x, s.y}, {}};
  }
  const Canvas* canvas = nullptr;
  const RectTransform* parent = ParentRect(g, &canvas);
  Rect parentLocal;
  Placement outer;
  if (parent) {
    Layout p = parent->Lay();
    parentLocal = p.local;
    outer = p.toCanvas;
    // Children live in the parent's measure, so its own transform carries to them.
    outer = outer.Then(parent->Own(p.local));
  } else if (canvas) {
    Vec2 s = canvas->size();
    parentLocal = {0, 0, s.x, s.y};
  } else {
    // Without a canvas the screen is the parent and the placement stays the identity.
    parentLocal = ScreenOf(g);
  }
  return {LayoutIn(parentLocal), outer};
}

Rect RectTransform::CanvasRect() const {
  Layout l = Lay();
  if (gameObject().GetComponent<Canvas>()) return l.local;
  return l.toCanvas.Then(Own(l.local)).Apply(l.local);
}

Vec2 RectTransform::drawScale() const {
  float k = scaleFactor();
  Vec2 s{k, k};
  EachRectUp(gameObject(), [&](const Transform& t) {
    s = {s.x * std::abs(t.localScale().x), s.y * std::abs(t.localScale().y)};
  });
  return s;
}

float RectTransform::drawRotation() const {
  float r = 0;
  EachRectUp(gameObject(), [&](const Transform& t) { r += t.localRotation(); });
  return r;
}

bool RectTransform::flippedX() const {
  bool f = false;
  // Toggling lets two mirrored levels cancel out.
  EachRectUp(gameObject(), [&](const Transform& t) { f ^= t.localScale().x < 0; });
  return f;
}

bool RectTransform::flippedY() const {
  bool f = false;
  EachRectUp(gameObject(), [&](const Transform& t) { f ^= t.localScale().y < 0; });
  return f;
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
