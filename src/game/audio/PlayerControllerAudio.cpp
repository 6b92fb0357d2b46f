// The hub's sound section: how the rest of the hub reaches the sound player.
#include "engine/Engine.h"
#include "game/audio/AudioScript.h"
#include "game/core/PlayerController.h"

namespace game {

AudioScript* PlayerController::audio() const {
  qe::GameObject* g = referenceAudioScript.get();
  return g ? g->GetComponent<AudioScript>() : nullptr;
}

void PlayerController::PlaySFXAtPlayer(const std::string& sfxType, float volume) {
  if (AudioScript* a = audio()) a->PlaySFX(sfxType, transform().position(), volume);
}

void PlayerController::FootstepStep() {
  // moving already means walking on the playing screen.
  if (AudioScript* a = audio()) a->UpdateFootsteps(moving, isWalkingOnWater, currentLevelNumber);
}

void PlayerController::ApplyAudioMuted() {
  engine().audio().SetMasterVolume(audioMuted ? 0.0f : 1.0f);
}

}  // namespace game
