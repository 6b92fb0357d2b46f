#pragma once
// How fish notice the world: trigger zones that act on every step a collider stays inside.
// FishBiteDetectRadius (on each fish) rolls for a strike at the fly in reach; FishDetection
// and FishSpookedRadius (on each fish) scare it while a fresh fly splashes; PlayerSpookFish
// (on the angler) scares what the walking angler passes.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class LiveFish;
class PlayerController;

class FishBiteDetectRadius : public qe::ComponentOf<FishBiteDetectRadius> {
 public:
  QE_COMPONENT(FishBiteDetectRadius)
  qe::Ref<LiveFish> LiveFishReference;
  qe::Ref<PlayerController> PlayerControllerReference;
  void Awake() override;
  void OnTriggerStay2D(qe::Collider2D& other) override;
  static const qe::TypeInfo& Type();
};

class FishDetection : public qe::ComponentOf<FishDetection> {
 public:
  QE_COMPONENT(FishDetection)
  qe::Ref<LiveFish> LiveFishReference;
  void Awake() override;
  void OnTriggerStay2D(qe::Collider2D& other) override;
  static const qe::TypeInfo& Type();
};

class FishSpookedRadius : public qe::ComponentOf<FishSpookedRadius> {
 public:
  QE_COMPONENT(FishSpookedRadius)
  qe::Ref<LiveFish> LiveFishReference;
  void Awake() override;
  void OnTriggerStay2D(qe::Collider2D& other) override;
  static const qe::TypeInfo& Type();
};

class PlayerSpookFish : public qe::ComponentOf<PlayerSpookFish> {
 public:
  QE_COMPONENT(PlayerSpookFish)
  qe::Ref<PlayerController> PlayerControllerReference;
  void Start() override;
  void OnTriggerStay2D(qe::Collider2D& other) override;
  static const qe::TypeInfo& Type();
};

// Names the scene gives: every scare zone, of a fish or an animal.
inline constexpr const char* kFishSpookedRadiusName = "Fish Spooked Radius";

}  // namespace game
