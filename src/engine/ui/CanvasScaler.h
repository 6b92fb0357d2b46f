#pragma once
// Scales a canvas with the screen: layouts are written for a reference resolution and grow
// or shrink with the screen, following its width (match 0), its height (match 1) or a
// blend in between (geometric, so a screen twice as wide and half as tall keeps scale 1 at
// match 0.5).
//
// A layout also needs a least room: with a minimum size set, the canvas never comes out
// narrower or shorter than it. A screen too narrow for the layout at the matched scale makes
// the canvas follow the width instead (and one too short, the height), so every control
// stays on screen from a portrait window to a wide one.
//
// Text keeps its pixels crisp apart from this: a text's on-screen glyph size is its font
// size times this scale, rounded to a whole multiple of the font's 16-pixel cell (at least
// one), so glyph pixels are always whole screen pixels.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  QE_COMPONENT(CanvasScaler)

  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  // The least canvas size in units; 0 leaves that side unbounded.
  Vec2 minimumSize{0, 0};

  // Layout reads these every frame, so a change takes effect on the next query or draw.
  void SetReferenceResolution(float width, float height) { referenceResolution = {width, height}; }
  float ScaleFor(Vec2 screen) const;
};

}  // namespace qe
