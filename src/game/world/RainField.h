#pragma once
// Falling rain over the view: streaks that fall at their own speed, each ending in a small
// splash where it lands, kept at a fixed density per square unit of the view. Used by the
// rain and the downpour overlays with their own settings.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace qe {
class Engine;
}

namespace game {

struct RainField {
  struct Drop {
    qe::Vec2 p;   // world position (wrapped into the view when drawn)
    float speed;  // units per second, downward
    float life;   // seconds until it lands
  };
  struct Splash {
    qe::Vec2 p;
    float age;
  };

  qe::SpritePtr drop;
  std::vector<qe::SpritePtr> splashFrames;
  float density = 40;  // drops per square unit
  float minSpeed = 3.0f, maxSpeed = 4.2f;
  float slant = 0;  // sideways units per unit fallen (wind)
  qe::Color tint{1, 1, 1, 0.8f};
  float splashSeconds = 0.2f;

  std::vector<Drop> drops;
  std::vector<Splash> splashes;

  void Advance(qe::Engine& engine, qe::Rect view, float dt);
  void Draw(qe::Engine& engine, qe::Rect view, int sortingLayer, int sortingOrder) const;
};

}  // namespace game
