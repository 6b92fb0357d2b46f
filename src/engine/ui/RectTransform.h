#pragma once
// The rectangle of a user-interface element, laid out in its canvas's reference units
// against its parent's rectangle: the anchors mark a region of the parent (0..1 of its
// width and height); the element's size is that region's size plus sizeDelta, and its pivot
// sits at the anchored point of the region plus anchoredPosition. With both anchors at one
// point, sizeDelta is simply the size and anchoredPosition the offset from that point.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class Canvas;

class RectTransform : public ComponentOf<RectTransform> {
 public:
  QE_COMPONENT(RectTransform)

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Stretches over the whole parent.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
  }

  // In canvas units from the canvas's lower-left corner.
  Rect CanvasRect() const;
  // In screen pixels, origin bottom-left, y up.
  Rect ScreenRect() const;
  // The nearest canvas at or above this element (null outside any canvas, where one unit
  // is one pixel).
  Canvas* canvas() const;
  float scaleFactor() const;

  // Screen pixels per unit of this element's own measure: the canvas's scale times the
  // transform scale of this element and every rectangle above it (its size, never negative).
  Vec2 drawScale() const;
  // The turn of the drawn picture, degrees counter-clockwise, and whether it is mirrored.
  float drawRotation() const;
  bool flippedX() const;
  bool flippedY() const;

  // The layout rule on its own, before the transform.
  Rect LayoutIn(Rect parent) const;

 private:
  // Local measure to canvas units: p -> p * scale + offset.
  struct Placement {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect Apply(Rect r) const;
    // This placement after another: inner first.
    Placement Then(Placement inner) const;
  };
  // This element's own transform, for a layout rectangle in its parent's measure.
  Placement Own(Rect local) const;
  // The rectangle in its parent's own measure, and how that measure reaches the canvas.
  struct Layout {
    Rect local;
    Placement toCanvas;
  };
  Layout Lay() const;
};

}  // namespace qe
