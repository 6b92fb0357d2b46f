#pragma once
// A zone that keeps one body of water stocked with fish. The zone's fish are its direct
// children. For now it carries the zone's settings only; the stocking comes with the fish.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class PlayerController;

class FishSpawner : public qe::ComponentOf<FishSpawner> {
 public:
  QE_COMPONENT(FishSpawner)

  qe::Ref<PlayerController> PlayerControllerReference;  // the hub, found at creation
  int maxFishInZone = 25;                               // base head-count of the zone
  int adjustedMaxFishInZone = 25;                       // after the map's factor

  void Awake() override;

  static const qe::TypeInfo& Type();
};

}  // namespace game
