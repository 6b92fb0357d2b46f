#pragma once
// Drifting snow over the view: flakes of three sizes that fall slowly, sway and ride the wind,
// wrapping around the view so the fall never thins out. Used by the snow and the blizzard.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace qe {
class Engine;
}

namespace game {

struct SnowField {
  struct Flake {
    qe::Vec2 p;
    float fall;   // units per second, downward
    float phase;  // of the sway
    int size;     // 0 small, 1 medium, 2 large
  };

  qe::SpritePtr sprites[3];
  float density = 30;  // flakes per square unit
  float minFall = 0.15f, maxFall = 0.35f;
  float wind = 0.05f;  // units per second, sideways
  float sway = 0.12f;  // sideways units per second at the top of a sway
  qe::Color tint{1, 1, 1, 0.9f};

  std::vector<Flake> flakes;
  double clock = 0;

  void Advance(qe::Engine& engine, qe::Rect view, float dt);
  void Draw(qe::Engine& engine, qe::Rect view, int sortingLayer, int sortingOrder) const;
};

}  // namespace game
