#pragma once
// How the world maps to the output at a whole-number scale, so pixel art stays crisp.
//
// The world is drawn into an off-screen target at the art's own resolution (one texel is
// one art pixel, 0.01 unit) and copied to the output scaled by a whole factor
//   k = ceil(outputHeight / (2 * orthographicSize * 100)),
// so the view never shows more than the camera asks for. The target is ceil(w/k) x ceil(h/k)
// texels, centred on the output (a few output pixels may be cropped at the edges). The
// target's lower-left texel sits on a whole art pixel: the camera position is snapped to
// whole texels. The world actually seen is therefore h / (k * 100) units high, at most
// 2 * orthographicSize, and w / (k * 100) wide (visibleWorld()).
#include <SDL.h>

#include "engine/core/Math.h"

namespace qe {

struct PixelView {
  int scale = 1;                       // k: output pixels per texel
  int texelsWide = 0, texelsHigh = 0;  // size of the off-screen target
  int left = 0, bottom = 0;            // art pixel of the target's lower-left corner
  int outputWidth = 0, outputHeight = 0;
  int destX = 0, destY = 0;  // the target's top-left on the output, SDL's top-left origin

  static PixelView Compute(Vec2 cameraPosition, float orthographicSize, int outputWidth,
                           int outputHeight);
  bool empty() const { return texelsWide <= 0 || texelsHigh <= 0; }

  // Screen points have their origin at the output's lower-left corner, y up, in pixels.
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  // World point to the target's texel space (top-left origin, y down).
  Vec2 WorldToTexel(Vec2 world) const;
  Rect visibleWorld() const;
  SDL_Rect destination() const { return {destX, destY, texelsWide * scale, texelsHigh * scale}; }
};

}  // namespace qe
