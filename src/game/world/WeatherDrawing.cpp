/*
 * Supplies the view rectangle and time step, both read afresh from the engine on each call.
 */
#include "game/world/WeatherDrawing.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace game::weather {

qe::Rect ViewRect(qe::Engine& engine, float margin) {
  qe::Rect r{0, 0, 6.4f, 4.8f};
  if (qe::Camera* cam = qe::Camera::main(engine)) r = cam->visibleWorld();
  // The size grows by twice the margin: with margin 1, 6.4 by 4.8 becomes 8.4 by 6.8.
  return {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
}

float FrameSeconds(qe::Engine& engine) {
  return std::clamp(engine.time().deltaTime(), 0.0f, 0.1f);
}

}  // namespace game::weather
