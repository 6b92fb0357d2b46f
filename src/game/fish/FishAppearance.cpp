/*
 * Draws the fish's picture at an offset from its body and lets that offset fade. Start finds the
 * picture, picks its animations by species and records the starting pose, without which the first
 * frame could look like a jump. LateUpdate compares the pose with the last frame's, adds jumps to
 * the offset and shrinks it.
 */
#include "game/fish/FishAppearance.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fish/LiveFish.h"

namespace game {

namespace {

// The short way round from a to b, in degrees (-180 to 180).
float DeltaDegrees(float a, float b) {
  // From 350 to 10 the raw difference is -340, and adding 360 gives 20, not a near-full turn
  // backwards.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

qe::SpriteRenderer* FishAppearance::Picture() const {
  qe::GameObject* p = picture_.get();
  return p ? p->GetComponent<qe::SpriteRenderer>() : nullptr;
}

void FishAppearance::Start() {
  if (auto* sprite = gameObject().GetComponentInChildren<qe::SpriteRenderer>())
    picture_ = sprite->gameObject().ref();
  lastPosition_ = transform().position().xy();
  lastRotation_ = transform().rotation();
  LiveFish* fish = gameObject().GetComponent<LiveFish>();
  if (!fish) return;
  fish_ = qe::MakeRef(*fish);
  const size_t species = static_cast<size_t>(fish->fishType);
  if (species < controllers.size() && controllers[species])
    if (qe::GameObject* p = picture_.get())
      if (auto* anim = p->GetComponent<qe::Animator>())
        if (anim->controller() != controllers[species]) anim->SetController(controllers[species]);
}

void FishAppearance::LateUpdate() {
  const LiveFish* fish = fish_.get();
  qe::SpriteRenderer* sprite = Picture();
  if (!fish || !sprite) return;
  sprite->flipX = fish->aiState == aiStates::Turn && fish->rotationDirection == 1;

  const qe::Vec2 at = transform().position().xy();
  const float heading = transform().rotation();
  const qe::Vec2 moved = at - lastPosition_;
  // A body jump of (1, 0) adds (-1, 0) to the offset, which cancels it on screen. Shorter moves
  // carry the picture along.
  if (moved.Length() > jumpDistance) {
    // Keep the picture where it was and let it catch up.
    offset_ = offset_ - moved;
    turnOffset_ -= DeltaDegrees(lastRotation_, heading);
  }
  lastPosition_ = at;
  lastRotation_ = heading;
  // The exponential makes the glide independent of frame rate: at glideTime 0.07, two frames of
  // 0.035 s keep 0.61 each, together the 0.37 of one 0.07 s frame. glideTime must stay above zero.
  const float keep = std::exp(-engine().time().deltaTime() / glideTime);
  offset_ = offset_ * keep;
  turnOffset_ *= keep;
  if (offset_.Length() < 0.002f) offset_ = {};
  if (std::fabs(turnOffset_) < 0.5f) turnOffset_ = 0;
  // The child's position is in the body's turned frame.
  qe::Transform& pic = sprite->transform();
  pic.setLocalPosition(qe::Vec3{qe::Rotate(offset_, -heading), 0});
  pic.setLocalRotation(turnOffset_);
}

}  // namespace game
