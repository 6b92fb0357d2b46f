#pragma once
// A walkable-water zone: while the angler's zone detector is inside, it wades.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class PlayerController;

class WalkingOnWater : public qe::ComponentOf<WalkingOnWater> {
 public:
  QE_COMPONENT(WalkingOnWater)

  qe::Ref<PlayerController> playerControllerReference;  // the hub, found at creation

  void Awake() override;
  void OnTriggerEnter2D(qe::Collider2D& other) override;
  void OnTriggerExit2D(qe::Collider2D& other) override;

  static const qe::TypeInfo& Type();
};

}  // namespace game
