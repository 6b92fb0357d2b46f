#pragma once
// Shared pieces of the weather overlays: the part of the world in view, wrapping particles
// around it, and the sorting layers the overlays draw on (above every map layer).
#include <cmath>

#include "engine/core/Math.h"

namespace qe {
class Engine;
}

namespace game::weather {

// The overlays draw above everything on a map; the cave darkness above the weather.
constexpr int kWeatherSortingLayer = 90;
constexpr int kFlashlightSortingLayer = 95;

// The world rectangle in view, grown by margin on every side; the whole map without a camera.
qe::Rect ViewRect(qe::Engine& engine, float margin = 0);

// v brought into [lo, lo + size).
inline float Wrap(float v, float lo, float size) {
  if (size <= 0) return lo;
  float t = std::fmod(v - lo, size);
  if (t < 0) t += size;
  return lo + t;
}

// Whole art pixels, so particles stay on the map's grid.
inline qe::Vec2 Snap(qe::Vec2 p) {
  return {std::round(p.x * 100.0f) / 100.0f, std::round(p.y * 100.0f) / 100.0f};
}

// Frame time as the overlays use it: never a jump of more than a tenth of a second.
float FrameSeconds(qe::Engine& engine);

}  // namespace game::weather
