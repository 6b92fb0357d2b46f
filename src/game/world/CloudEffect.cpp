/*
 * Each LateUpdate tops up a list of cloud shadows, lays one translucent rectangle over the view
 * and draws the shadows above it. Sprites come from LoadArt; until it has run the list stays empty
 * and the view is merely dimmed. OnEnable drops the old shadows, so the next frame scatters new
 * ones.
 */
#include "game/world/CloudEffect.h"

#include "engine/Engine.h"
#include "game/world/WeatherDrawing.h"

namespace game {

namespace {
// Shadows wrap around a field wider than the view, so they slide in from beyond its edge.
constexpr float kShadowMargin = 0.8f;
}  // namespace

void CloudEffect::LoadArt(qe::Engine& engine) {
  auto& lib = engine.renderer().sprites();
  shadowSprites = {lib.Get("art/weather/weather.pxl#cloud_0"),
                   lib.Get("art/weather/weather.pxl#cloud_1"),
                   lib.Get("art/weather/weather.pxl#cloud_2")};
}

void CloudEffect::OnEnable() {
  shadows.clear();
}

void CloudEffect::LateUpdate() {
  qe::Engine& e = engine();
  qe::Rect view = weather::ViewRect(e);
  qe::Rect field = weather::ViewRect(e, kShadowMargin);
  qe::Random& rnd = e.random();
  float dt = weather::FrameSeconds(e);
  if (!shadowSprites.empty())
    while (static_cast<int>(shadows.size()) < shadowCount)
      shadows.push_back({{field.x + rnd.Range(0.0f, field.w), field.y + rnd.Range(0.0f, field.h)},
                         rnd.Range(0, static_cast<int>(shadowSprites.size()) - 1)});
  qe::Renderer& r = e.renderer();
  r.FillRect(view, dim, weather::kWeatherSortingLayer, 0);
  for (Shadow& s : shadows) {
    // The stored position drifts on without limit, and the wrapped copy serves for drawing alone.
    // With wind.x at 0.07 a shadow moves 0.7 units in ten seconds.
    s.p += wind * dt;
    qe::Vec2 at{weather::Wrap(s.p.x, field.x, field.w), weather::Wrap(s.p.y, field.y, field.h)};
    r.DrawSprite(shadowSprites[static_cast<size_t>(s.sprite) % shadowSprites.size()],
                 qe::Vec3{weather::Snap(at), 0}, shadowTint, weather::kWeatherSortingLayer, 1);
  }
}

}  // namespace game
