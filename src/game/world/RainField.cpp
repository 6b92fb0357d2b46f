/*
 * Simulates and draws a bounded pool of falling streaks and the splashes they leave. Advance fits
 * the pool to the view, ages the splashes and recycles each landed drop in place; Draw only reads
 * the result. Positions may drift outside the view, so they are wrapped when used.
 */
#include "game/world/RainField.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/world/WeatherDrawing.h"

namespace game {

namespace {
constexpr size_t kMaxDrops = 900;
}

void RainField::Advance(qe::Engine& engine, qe::Rect view, float dt) {
  qe::Random& rnd = engine.random();
  // A view of 4 by 3 units at density 40 wants 480 drops; a large view stops at kMaxDrops.
  size_t want = std::min(kMaxDrops, static_cast<size_t>(density * view.w * view.h));
  auto respawn = [&](Drop& d, bool anywhere) {
    d.speed = rnd.Range(minSpeed, maxSpeed);
    float x = view.x + rnd.Range(0.0f, view.w);
    float y = anywhere ? view.y + rnd.Range(0.0f, view.h) : view.y + view.h + rnd.Range(0.0f, 0.3f);
    d.p = {x, y};
    // Lands somewhere in view: the streaks reach the ground at every height of the map.
    float fall = anywhere ? y - view.y : view.h + 0.3f;
    // The inner maximum keeps the upper bound above 0.05 even for a drop that starts at the bottom
    // edge.
    d.life = rnd.Range(0.05f, std::max(0.06f, fall / d.speed));
  };
  while (drops.size() < want) {
    drops.push_back({});
    respawn(drops.back(), true);
  }
  if (drops.size() > want) drops.resize(want);

  for (Splash& s : splashes) s.age += dt;
  std::erase_if(splashes, [this](const Splash& s) { return s.age >= splashSeconds; });
  for (Drop& d : drops) {
    d.p.y -= d.speed * dt;
    d.p.x += slant * d.speed * dt;
    d.life -= dt;
    if (d.life <= 0) {
      if (!splashFrames.empty() && splashes.size() < kMaxDrops)
        splashes.push_back(
            {{weather::Wrap(d.p.x, view.x, view.w), weather::Wrap(d.p.y, view.y, view.h)}, 0});
      respawn(d, false);
    }
  }
}

void RainField::Draw(qe::Engine& engine, qe::Rect view, int sortingLayer, int sortingOrder) const {
  qe::Renderer& r = engine.renderer();
  if (drop) {
    for (const Drop& d : drops) {
      qe::Vec2 at{weather::Wrap(d.p.x, view.x, view.w), weather::Wrap(d.p.y, view.y, view.h)};
      // Faster streaks are nearer, so brighter.
      float near = maxSpeed > minSpeed ? (d.speed - minSpeed) / (maxSpeed - minSpeed) : 1;
      qe::Color c = tint;
      c.a *= 0.55f + 0.45f * near;
      r.DrawSprite(drop, qe::Vec3{weather::Snap(at), 0}, c, sortingLayer, sortingOrder);
    }
  }
  if (splashFrames.empty()) return;
  for (const Splash& s : splashes) {
    // With three frames and 0.2 seconds, age 0.1 gives 1.5 and so frame 1; the minimum guards the
    // last index.
    size_t f = std::min(splashFrames.size() - 1,
                        static_cast<size_t>(s.age / splashSeconds * splashFrames.size()));
    r.DrawSprite(splashFrames[f], qe::Vec3{weather::Snap(s.p), 0}, tint, sortingLayer,
                 sortingOrder);
  }
}

}  // namespace game
