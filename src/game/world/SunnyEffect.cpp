/*
 * Draws a warm cast, light shafts that drift across the view, and short glints on water. Shaft
 * positions come straight from a running clock, while glints are a reused pool whose age doubles
 * as a timer: below zero they wait, from zero they play. The hub supplies the water test, so
 * without a hub or active water no new glint is placed.
 */
#include "game/world/SunnyEffect.h"

#include <cmath>

#include "engine/Engine.h"
#include "game/world/WeatherDrawing.h"
#include "game/world/WorldHub.h"

namespace game {

namespace {
constexpr float kShaftDrift = 0.012f;  // units per second
constexpr int kGlintFrames[] = {0, 1, 2, 1, 0};
}  // namespace

void SunnyEffect::LoadArt(qe::Engine& engine) {
  auto& lib = engine.renderer().sprites();
  // A picture already chosen, such as the one SetWeather assigns for a map, is kept.
  if (!picture) picture = lib.Get("art/weather/sun.pxl#shaft_gold");
  glintFrames = {lib.Get("art/weather/weather.pxl#glint_0"),
                 lib.Get("art/weather/weather.pxl#glint_1"),
                 lib.Get("art/weather/weather.pxl#glint_2")};
}

void SunnyEffect::OnEnable() {
  glints.clear();
}

void SunnyEffect::LateUpdate() {
  qe::Engine& e = engine();
  qe::Rect view = weather::ViewRect(e);
  float dt = weather::FrameSeconds(e);
  clock += dt;
  qe::Renderer& r = e.renderer();
  r.FillRect(view, warmth, weather::kWeatherSortingLayer, 0);

  // Shafts hang from the top of the view and drift slowly; each breathes on its own beat.
  if (picture && shaftCount > 0) {
    float w = picture->sizeInUnits().x;
    // One shaft wider than the view, so a shaft wraps round while it is out of sight.
    float span = view.w + w;
    for (int i = 0; i < shaftCount; ++i) {
      float x0 = static_cast<float>(clock) * kShaftDrift +
                 span * static_cast<float>(i) / static_cast<float>(shaftCount);
      float x = weather::Wrap(x0, view.x - w * 0.5f, span);
      float a = 0.7f + 0.3f * std::sin(static_cast<float>(clock) * 0.35f + 2.1f * i);
      r.DrawSprite(picture, qe::Vec3{weather::Snap({x, view.y + view.h}), 0}, {1, 1, 1, a},
                   weather::kWeatherSortingLayer, 1);
    }
  }

  // Glints only where the probe finds water, so they sparkle on the pond and not the grass.
  PlayerController* p = HubOf(*this, hub);
  if (glintFrames.empty()) return;
  qe::Random& rnd = e.random();
  while (static_cast<int>(glints.size()) < glintCount)
    glints.push_back({{}, -rnd.Range(0.0f, glintSeconds * 2), false});
  for (Glint& g : glints) {
    g.age += dt;
    if (g.age < 0) continue;
    if (!g.placed || g.age >= glintSeconds) {
      g.placed = false;
      // Set before the search, so a failed one simply waits 0.2 to 1.5 seconds before trying
      // again.
      g.age = -rnd.Range(0.2f, 1.5f);
      if (!p || !p->ActiveWaterCollidersReference) continue;
      // Four tries bound the water tests a glint can cost in one frame.
      for (int tries = 0; tries < 4 && !g.placed; ++tries) {
        qe::Vec2 at{view.x + rnd.Range(0.0f, view.w), view.y + rnd.Range(0.0f, view.h)};
        if (p->CheckIfPositionV2HasWater(at, 0.0f)) {
          g.p = weather::Snap(at);
          g.placed = true;
          g.age = 0;
        }
      }
      continue;
    }
    // Halfway through its life a glint has 0.5 * 5 = 2.5, so step 2 and frame 2, the peak; the
    // steps after it run back to frame 0.
    int step = static_cast<int>(g.age / glintSeconds * 5.0f);
    int f = kGlintFrames[step < 0 ? 0 : step > 4 ? 4 : step];
    r.DrawSprite(glintFrames[static_cast<size_t>(f) % glintFrames.size()], qe::Vec3{g.p, 0},
                 {1, 1, 1, 0.9f}, weather::kWeatherSortingLayer, 2);
  }
}

}  // namespace game
