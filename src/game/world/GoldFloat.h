#pragma once
// The "+N" that rises from a gold pile as it is taken, fading as it goes, then removes itself.
#include "engine/core/Component.h"

namespace game {

class GoldFloat : public qe::ComponentOf<GoldFloat> {
 public:
  QE_COMPONENT(GoldFloat)

  static constexpr float kSeconds = 1.4f;
  static constexpr float kRise = 0.15f;  // world units over its life

  float age = 0;

  void Start() override;
  void Update() override;

 private:
  float startY_ = 0;
};

}  // namespace game
