#pragma once
// The cloudy overlay: soft shadows of clouds drifting across the map with the wind, and a
// slightly dimmer light.
#include <vector>
#include "engine/core/Component.h"

#include "engine/render/Sprite.h"

namespace game {

class CloudEffect : public qe::ComponentOf<CloudEffect> {
 public:
  QE_COMPONENT(CloudEffect)

  struct Shadow {
    qe::Vec2 p;
    int sprite;
  };
  std::vector<qe::SpritePtr> shadowSprites;
  std::vector<Shadow> shadows;
  int shadowCount = 5;
  qe::Vec2 wind{0.07f, -0.02f};  // units per second
  qe::Color shadowTint{1, 1, 1, 0.26f};
  qe::Color dim = qe::Color::From8(24, 30, 52, 26);

  void LoadArt(qe::Engine& engine);
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace game
