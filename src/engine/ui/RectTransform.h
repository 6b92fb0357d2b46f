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

  // The layout rule on its own.
  Rect LayoutIn(Rect parent) const;
};

}  // namespace qe
