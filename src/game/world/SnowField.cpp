/*
 * Keeps a bounded set of flakes that fall, drift and sway. Advance moves them without ever
 * respawning one; Draw wraps their unbounded positions back into the view, which makes the fall
 * endless.
 */
#include "game/world/SnowField.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "game/world/WeatherDrawing.h"

namespace game {

namespace {
constexpr size_t kMaxFlakes = 1200;
}

void SnowField::Advance(qe::Engine& engine, qe::Rect view, float dt) {
  qe::Random& rnd = engine.random();
  size_t want = std::min(kMaxFlakes, static_cast<size_t>(density * view.w * view.h));
  while (flakes.size() < want) {
    Flake f;
    f.p = {view.x + rnd.Range(0.0f, view.w), view.y + rnd.Range(0.0f, view.h)};
    // Mostly small flakes; the big ones are the near ones and fall faster.
    int roll = rnd.Range(0, 9);
    // Rolls 0 to 5 give small, 6 to 8 medium and 9 large: 60, 30 and 10 percent.
    f.size = roll < 6 ? 0 : roll < 9 ? 1 : 2;
    // A large flake falls 1 + 0.35 * 2 = 1.7 times its drawn speed.
    f.fall = rnd.Range(minFall, maxFall) * (1.0f + 0.35f * f.size);
    f.phase = rnd.Range(0.0f, 6.2831853f);
    flakes.push_back(f);
  }
  if (flakes.size() > want) flakes.resize(want);
  clock += dt;
  for (Flake& f : flakes) {
    float s = std::sin(static_cast<float>(clock) * 1.7f + f.phase);
    f.p.y -= f.fall * dt;
    f.p.x += (wind * (0.7f + 0.3f * f.size) + sway * s) * dt;
  }
}

void SnowField::Draw(qe::Engine& engine, qe::Rect view, int sortingLayer, int sortingOrder) const {
  qe::Renderer& r = engine.renderer();
  for (const Flake& f : flakes) {
    const qe::SpritePtr& sp = sprites[std::clamp(f.size, 0, 2)];
    if (!sp) continue;
    qe::Vec2 at{weather::Wrap(f.p.x, view.x, view.w), weather::Wrap(f.p.y, view.y, view.h)};
    qe::Color c = tint;
    // Opacity is 0.6, 0.8 or 1.0 of the tint's, by size.
    c.a *= 0.6f + 0.2f * f.size;
    r.DrawSprite(sp, qe::Vec3{weather::Snap(at), 0}, c, sortingLayer, sortingOrder);
  }
}

}  // namespace game
