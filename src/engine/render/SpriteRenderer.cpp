/*
 * Computes the world-space box around a sprite by carrying its four corners through the object's
 * transform.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace qe {

Rect SpriteRenderer::bounds() const {
  if (!sprite || !sprite->valid()) return {};
  const Transform& t = transform();
  Vec2 pos = t.position().xy(), scale = t.lossyScale(), size = sprite->sizeInUnits();
  Vec2 pivot{sprite->pivot.x * size.x, sprite->pivot.y * size.y};
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (Vec2 corner : {Vec2{0, 0}, Vec2{size.x, 0}, Vec2{0, size.y}, size}) {
    // Corners are taken relative to the pivot, then flipped, scaled and turned in that order. All
    // four are needed because rotation can make any of them the outermost.
    Vec2 local = corner - pivot;
    if (flipX) local.x = -local.x;
    if (flipY) local.y = -local.y;
    Vec2 w = pos + Rotate({local.x * scale.x, local.y * scale.y}, t.rotation());
    lo[0] = std::min(lo[0], w.x), lo[1] = std::min(lo[1], w.y);
    hi[0] = std::max(hi[0], w.x), hi[1] = std::max(hi[1], w.y);
  }
  return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

}  // namespace qe
