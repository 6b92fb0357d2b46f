#pragma once
// Fades a whole branch of the interface at once: every image and text below it is drawn with
// its alpha multiplied by the group's (and by any group above it). Clicks are not affected, so
// a faded control still answers the pointer.
#include "engine/core/Component.h"

namespace qe {

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  QE_COMPONENT(CanvasGroup)

  float alpha = 1;
};

}  // namespace qe
