#pragma once
// The downpour overlay: heavy, wind-slanted rain with many splashes under a darkened sky.
#include "engine/core/Component.h"
#include "game/world/RainField.h"

namespace game {

class DownpourEffect : public qe::ComponentOf<DownpourEffect> {
 public:
  QE_COMPONENT(DownpourEffect)

  RainField rain;
  qe::Color darkening = qe::Color::From8(14, 20, 38, 84);

  void LoadArt(qe::Engine& engine);
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace game
