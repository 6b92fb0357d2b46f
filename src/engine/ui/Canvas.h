#pragma once
// The root of a tree of user-interface elements drawn over the world. Canvases draw in
// ascending sortingOrder (ties in hierarchy order), so a higher order is on top and is
// hit-tested first. A canvas covers the whole screen; its size in reference units comes
// from the CanvasScaler on the same object (without one, a nested canvas follows its
// enclosing canvas and a root canvas uses one unit per screen pixel).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class Canvas : public ComponentOf<Canvas> {
 public:
  QE_COMPONENT(Canvas)

  int sortingOrder = 0;

  // Screen pixels per reference unit.
  float scaleFactor() const;
  // The canvas in its own units, origin bottom-left.
  Vec2 size() const;
  Vec2 screenSize() const;
};

}  // namespace qe
