#pragma once
// The blizzard overlay: dense snow driven sideways by the wind, streaks of blown snow and a
// white haze that swallows the far side of the map.
#include <vector>
#include "engine/core/Component.h"

#include "engine/render/Sprite.h"
#include "game/world/SnowField.h"

namespace game {

class BlizzardEffect : public qe::ComponentOf<BlizzardEffect> {
 public:
  QE_COMPONENT(BlizzardEffect)

  struct Gust {
    qe::Vec2 p;
    float speed;
    float alpha;
  };
  SnowField snow;
  qe::SpritePtr gustSprite;
  std::vector<Gust> gusts;
  int gustCount = 10;
  qe::Color haze = qe::Color::From8(236, 242, 250, 72);

  void LoadArt(qe::Engine& engine);
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace game
