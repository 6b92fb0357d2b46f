#pragma once
// The wildlife's part of the hub: the camera flash over the screen when the bigfoot is first
// seen. The hub derives from it, and RegisterWildlifeFields adds it to the hub's field table.
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

struct WildlifeFields {
  qe::ObjectRef referenceToCameraFlash;
  float cameraFlashTimeLeft = 0;  // seconds of the flash still to fade
};

class PlayerController;
void RegisterWildlifeFields(qe::TypeBuilder<PlayerController>& b);

}  // namespace game
