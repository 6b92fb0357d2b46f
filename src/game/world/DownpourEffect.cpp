/*
 * Supplies a RainField with its art and numbers, then in each LateUpdate moves it and draws it
 * over a dark rectangle. LoadArt has to come first, since it sets the drop and splash sprites.
 */
#include "game/world/DownpourEffect.h"

#include "engine/Engine.h"
#include "game/world/WeatherDrawing.h"

namespace game {

void DownpourEffect::LoadArt(qe::Engine& engine) {
  auto& lib = engine.renderer().sprites();
  rain.drop = lib.Get("art/weather/weather.pxl#rain_heavy");
  rain.splashFrames = {lib.Get("art/weather/weather.pxl#splash_0"),
                       lib.Get("art/weather/weather.pxl#splash_1"),
                       lib.Get("art/weather/weather.pxl#splash_2")};
  rain.density = 110;
  rain.minSpeed = 4.6f;
  rain.maxSpeed = 6.2f;
  rain.slant = -0.3f;  // the streaks lean with the wind from the right
  rain.tint = {1, 1, 1, 0.85f};
  rain.splashSeconds = 0.16f;
}

void DownpourEffect::OnEnable() {
  rain.drops.clear();
  rain.splashes.clear();
}

void DownpourEffect::LateUpdate() {
  qe::Engine& e = engine();
  qe::Rect view = weather::ViewRect(e, 0.05f);
  // Advance and Draw share one view, so drops are moved and drawn against the same bounds within a
  // frame.
  rain.Advance(e, view, weather::FrameSeconds(e));
  e.renderer().FillRect(view, darkening, weather::kWeatherSortingLayer, 0);
  rain.Draw(e, view, weather::kWeatherSortingLayer, 1);
}

}  // namespace game
