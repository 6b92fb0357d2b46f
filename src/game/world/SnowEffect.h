#pragma once
// The snow overlay: flakes of three sizes drifting down over the view, with a pale cast.
#include "engine/core/Component.h"
#include "game/world/SnowField.h"

namespace game {

class SnowEffect : public qe::ComponentOf<SnowEffect> {
 public:
  QE_COMPONENT(SnowEffect)

  SnowField snow;
  qe::Color cast = qe::Color::From8(226, 234, 246, 18);

  void LoadArt(qe::Engine& engine);
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace game
