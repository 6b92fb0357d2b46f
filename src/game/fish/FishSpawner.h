#pragma once
// A zone that keeps one body of water stocked with fish. The zone's fish are its direct
// children: every step it tops them up to the map's head-count, each new fish at a point of
// water, small, medium or large by chance and now and then the alpine trophy.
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
  void FixedUpdate() override;
  int ReturnNumberOfTrophyFishInZone();
  // The head-count target of the map (the tutorial stocks Falls Creek thinly).
  static int TargetFor(int maxFishInZone, int map, int tutorialState, int current);
  // Tries per step to find water for a new fish; a zone without reachable water waits for
  // the next step instead of holding the game in this one.
  static constexpr int kMaxAttemptsPerStep = 400;

  static const qe::TypeInfo& Type();
};

}  // namespace game
