/*
 * Configures a SnowField with three flake sizes and a light wind, then advances and draws it over
 * the view in each LateUpdate.
 */
#include "game/world/SnowEffect.h"

#include "engine/Engine.h"
#include "game/world/WeatherDrawing.h"

namespace game {

void SnowEffect::LoadArt(qe::Engine& engine) {
  auto& lib = engine.renderer().sprites();
  snow.sprites[0] = lib.Get("art/weather/weather.pxl#flake_s");
  snow.sprites[1] = lib.Get("art/weather/weather.pxl#flake_m");
  snow.sprites[2] = lib.Get("art/weather/weather.pxl#flake_l");
  snow.density = 34;
  snow.minFall = 0.14f;
  snow.maxFall = 0.3f;
  snow.wind = 0.04f;
  snow.sway = 0.1f;
}

void SnowEffect::OnEnable() {
  // Only the flakes go; the field's sway clock runs on from its old value.
  snow.flakes.clear();
}

void SnowEffect::LateUpdate() {
  qe::Engine& e = engine();
  qe::Rect view = weather::ViewRect(e, 0.05f);
  snow.Advance(e, view, weather::FrameSeconds(e));
  // Drawn at order 0, beneath the flakes at order 1.
  e.renderer().FillRect(view, cast, weather::kWeatherSortingLayer, 0);
  snow.Draw(e, view, weather::kWeatherSortingLayer, 1);
}

}  // namespace game
