/*
 * Plays a burst of jump sounds when a fast-falling body enters the trigger. The player hub found
 * in Awake supplies both the audio and the position of the sounds, so without it the zone stays
 * silent.
 */
#include "game/presentation/SplashAtBottomWaterfall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"

namespace game {

void SplashAtBottomWaterfall::Awake() {
  PlayerControllerReference = FindHub(scene());
}

void SplashAtBottomWaterfall::OnTriggerEnter2D(qe::Collider2D& other) {
  qe::Rigidbody2D* body = other.attachedRigidbody().get();
  // Downward velocity is negative, so -0.2 splashes and -0.1 does not. The negated test also turns
  // away NaN, and a collider without a body is ignored.
  if (!body || !(body->velocity().y < kFallingSpeed)) return;
  PlayerController* hub = PlayerControllerReference.get();
  AudioScript* audio = hub ? hub->audio() : nullptr;
  if (!audio) return;
  // Each request picks its own jump sound on a free voice, so the splashes sound together.
  for (int i = 0; i < kSplashes; ++i) audio->PlaySFX("Random Jump", hub->transform().position(), 1);
}

const qe::TypeInfo& SplashAtBottomWaterfall::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "SplashAtBottomWaterfall";
    qe::TypeBuilder<SplashAtBottomWaterfall>(t).field(
        "PlayerControllerReference", &SplashAtBottomWaterfall::PlayerControllerReference);
    return t;
  }();
  return info;
}

}  // namespace game
