/*
 * Configures a RainField as rain that falls straight down and, in each LateUpdate, advances it
 * over the current view before drawing.
 */
#include "game/world/RainEffect.h"

#include "engine/Engine.h"
#include "game/world/WeatherDrawing.h"

namespace game {

void RainEffect::LoadArt(qe::Engine& engine) {
  auto& lib = engine.renderer().sprites();
  rain.drop = lib.Get("art/weather/weather.pxl#rain");
  rain.splashFrames = {lib.Get("art/weather/weather.pxl#splash_0"),
                       lib.Get("art/weather/weather.pxl#splash_1"),
                       lib.Get("art/weather/weather.pxl#splash_2")};
  rain.density = 36;
  rain.minSpeed = 3.0f;
  rain.maxSpeed = 4.2f;
  rain.slant = 0;
  rain.tint = {1, 1, 1, 0.75f};
}

// Emptied so the next Advance fills the whole view afresh instead of resuming old streaks.
void RainEffect::OnEnable() {
  rain.drops.clear();
  rain.splashes.clear();
}

void RainEffect::LateUpdate() {
  qe::Engine& e = engine();
  qe::Rect view = weather::ViewRect(e, 0.05f);
  rain.Advance(e, view, weather::FrameSeconds(e));
  // Order 0 puts the cast beneath the streaks at order 1.
  e.renderer().FillRect(view, cast, weather::kWeatherSortingLayer, 0);
  rain.Draw(e, view, weather::kWeatherSortingLayer, 1);
}

}  // namespace game
