#pragma once
// Draws a sprite with its pivot at the object's world position, turned by the object's
// rotation and stretched by its scale. Lower sortingLayer draws first, then lower
// sortingOrder; equal ones keep hierarchy order.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace qe {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  QE_COMPONENT(SpriteRenderer)

  SpritePtr sprite;
  Color color = Color::White();       // multiplies the sprite's pixels
  bool flipX = false, flipY = false;  // mirrored about the pivot
  int sortingLayer = 0;
  int sortingOrder = 0;

  // The world-space box around the drawn sprite (turned and scaled); empty without a sprite.
  Rect bounds() const;
};

}  // namespace qe
