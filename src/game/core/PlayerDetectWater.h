#pragma once
// The angler's water-detection zone (a child of "Player"): it tells the hub whether the
// angler stands close enough to water to start fishing.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class PlayerDetectWater : public qe::ComponentOf<PlayerDetectWater> {
 public:
  QE_COMPONENT(PlayerDetectWater)

  void OnTriggerEnter2D(qe::Collider2D& other) override;
  void OnTriggerStay2D(qe::Collider2D& other) override;
  void OnTriggerExit2D(qe::Collider2D& other) override;

  static const qe::TypeInfo& Type();

 private:
  void SetInRange(bool inRange);
};

}  // namespace game
