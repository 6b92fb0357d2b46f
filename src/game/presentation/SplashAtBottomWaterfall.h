#pragma once
// A trigger zone in the pool under a waterfall: whatever drops in fast enough splashes.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class PlayerController;

class SplashAtBottomWaterfall : public qe::ComponentOf<SplashAtBottomWaterfall> {
 public:
  QE_COMPONENT(SplashAtBottomWaterfall)

  // Only a body moving down faster than this splashes.
  static constexpr float kFallingSpeed = -0.15f;
  static constexpr int kSplashes = 5;

  qe::Ref<PlayerController> PlayerControllerReference;

  void Awake() override;
  void OnTriggerEnter2D(qe::Collider2D& other) override;

  static const qe::TypeInfo& Type();
};

}  // namespace game
