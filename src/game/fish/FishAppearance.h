#pragma once
// How a fish looks: the spawner gives a copy its species only after copying the template, so
// the fish takes its species' animations when it starts. A turn is drawn bending one way; a
// clockwise turn shows it mirrored.
#include <memory>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class LiveFish;

class FishAppearance : public qe::ComponentOf<FishAppearance> {
 public:
  QE_COMPONENT(FishAppearance)

  // One per species, in the order of the species list; shared by every copy.
  std::vector<std::shared_ptr<const qe::AnimatorController>> controllers;

  void Start() override;
  void LateUpdate() override;

 private:
  qe::Ref<LiveFish> fish_;
};

}  // namespace game
