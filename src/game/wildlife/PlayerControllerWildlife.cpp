// The hub's part of the wildlife: the photo flash of a bigfoot sighting.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/UIImage.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"

namespace game {

namespace {
constexpr float kFlashSeconds = 0.6f;
}

void PlayerController::BigfootPhotoFlash() {
  cameraFlashTimeLeft = kFlashSeconds;
  SetActive(referenceToCameraFlash, true);
  CameraFlashStep();
}

void PlayerController::CameraFlashStep() {
  qe::GameObject* g = referenceToCameraFlash.get();
  if (!g || !g->activeSelf()) return;
  cameraFlashTimeLeft -= engine().time().deltaTime();
  if (cameraFlashTimeLeft <= 0) {
    cameraFlashTimeLeft = 0;
    g->SetActive(false);
    return;
  }
  // Bright at once, then fading out like a camera's flash.
  if (auto* img = g->GetComponent<qe::UIImage>())
    img->color.a = std::clamp(cameraFlashTimeLeft / kFlashSeconds, 0.0f, 1.0f) * 0.85f;
}

void RegisterWildlifeFields(qe::TypeBuilder<PlayerController>& b) {
  using P = PlayerController;
  b.field("referenceToCameraFlash", &P::referenceToCameraFlash)
      .field("cameraFlashTimeLeft", &P::cameraFlashTimeLeft)
      .method("BigfootPhotoFlash", &P::BigfootPhotoFlash);
}

}  // namespace game
