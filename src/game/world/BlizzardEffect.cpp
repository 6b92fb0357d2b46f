#include "game/world/BlizzardEffect.h"

#include <cmath>

#include "engine/Engine.h"
#include "game/world/WeatherDrawing.h"

namespace game {

void BlizzardEffect::LoadArt(qe::Engine& engine) {
  auto& lib = engine.renderer().sprites();
  snow.sprites[0] = lib.Get("art/weather/weather.pxl#flake_s");
  snow.sprites[1] = lib.Get("art/weather/weather.pxl#flake_m");
  snow.sprites[2] = lib.Get("art/weather/weather.pxl#flake_l");
  gustSprite = lib.Get("art/weather/weather.pxl#gust");
  snow.density = 110;
  snow.minFall = 0.3f;
  snow.maxFall = 0.6f;
  snow.wind = -1.4f;  // driven in from the right
  snow.sway = 0.25f;
}

void BlizzardEffect::OnEnable() {
  snow.flakes.clear();
  gusts.clear();
}

void BlizzardEffect::LateUpdate() {
  qe::Engine& e = engine();
  qe::Rect view = weather::ViewRect(e, 0.3f);
  float dt = weather::FrameSeconds(e);
  snow.Advance(e, view, dt);
  qe::Random& rnd = e.random();
  while (static_cast<int>(gusts.size()) < gustCount)
    gusts.push_back({{view.x + rnd.Range(0.0f, view.w), view.y + rnd.Range(0.0f, view.h)},
                     rnd.Range(2.2f, 3.4f),
                     rnd.Range(0.3f, 0.8f)});
  for (Gust& g : gusts) {
    g.p.x -= g.speed * dt;
    g.p.y -= 0.2f * g.speed * dt;
  }
  qe::Renderer& r = e.renderer();
  r.FillRect(view, haze, weather::kWeatherSortingLayer, 0);
  // Thicker towards the top of the view: the far side of the map fades into the white, in
  // steps too small to see.
  constexpr int kBands = 24;
  const int y0 = static_cast<int>(std::lround((view.y + view.h * 0.4f) * 100));
  const int span = static_cast<int>(std::lround(view.h * 0.6f * 100)) + 1;
  for (int i = 0; i < kBands; ++i) {
    qe::Color far = haze;
    far.a *= 0.5f * static_cast<float>(i + 1) / kBands;
    // Band edges on whole art pixels, so neighbours neither overlap nor leave a gap.
    int a = y0 + span * i / kBands, b = y0 + span * (i + 1) / kBands;
    r.FillRect({view.x, a / 100.0f, view.w, (b - a) / 100.0f}, far, weather::kWeatherSortingLayer,
               0);
  }
  snow.Draw(e, view, weather::kWeatherSortingLayer, 1);
  if (gustSprite)
    for (const Gust& g : gusts) {
      qe::Vec2 at{weather::Wrap(g.p.x, view.x, view.w), weather::Wrap(g.p.y, view.y, view.h)};
      r.DrawSprite(gustSprite, qe::Vec3{weather::Snap(at), 0}, {1, 1, 1, g.alpha},
                   weather::kWeatherSortingLayer, 2);
    }
}

}  // namespace game
