#pragma once
// How a fish looks. The picture (sprite and animator) sits on a child of the fish so that it
// can lag behind the body:
// - the spawner gives a copy its species only after copying the template, so the fish takes
//   its species' animations when it starts;
// - a turn is drawn bending one way, so a clockwise turn shows it mirrored;
// - a hooked fish jumps to a new spot every few steps; the picture glides after it instead of
//   popping, in position and in heading.
#include <memory>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace qe {
class SpriteRenderer;
}

namespace game {

class LiveFish;

class FishAppearance : public qe::ComponentOf<FishAppearance> {
 public:
  QE_COMPONENT(FishAppearance)

  // One per species, in the order of the species list; shared by every copy.
  std::vector<std::shared_ptr<const qe::AnimatorController>> controllers;
  // A body move longer than this within one frame is a jump the picture glides over.
  float jumpDistance = 0.04f;
  // Seconds for the picture to close most (63 %) of the gap.
  float glideTime = 0.07f;

  void Start() override;
  void LateUpdate() override;

  // Where the picture is drawn relative to the body, in world units and degrees.
  qe::Vec2 pictureOffset() const { return offset_; }

 private:
  qe::SpriteRenderer* Picture() const;

  qe::Ref<LiveFish> fish_;
  qe::ObjectRef picture_;
  qe::Vec2 lastPosition_;
  float lastRotation_ = 0;
  qe::Vec2 offset_;
  float turnOffset_ = 0;
};

}  // namespace game
