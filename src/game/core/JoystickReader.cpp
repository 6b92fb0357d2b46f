#include "game/core/JoystickReader.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"

namespace game {

void JoystickReader::Start() {
  PlayerControllerReference = FindHub(scene());
  // The joystick lives in the interface files, read after this one.
  if (!Joystick) Joystick = scene().Find(sceneNames::Joystick);
}

void JoystickReader::Update() {
  PlayerController* hub = PlayerControllerReference.get();
  if (!hub) return;
  qe::GameObject* g = Joystick.get();
  const qe::VirtualJoystick* stick = g ? g->GetComponent<qe::VirtualJoystick>() : nullptr;
  // No finger on the stick: the angler stops even if the knob is still off centre. The stick
  // keeps its own finger, which the game does not read as a press of its own.
  if (!stick || !stick->held()) {
    hub->joyStickX = 0;
    hub->joyStickY = 0;
    return;
  }
  const float h = std::clamp(stick->Horizontal(), -maxRadius, maxRadius);
  const float v = std::clamp(stick->Vertical(), -maxRadius, maxRadius);
  hub->joyStickX = movementSpeed * h;
  hub->joyStickY = v * movementSpeed;
}

const qe::TypeInfo& JoystickReader::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "JoystickReader";
    qe::TypeBuilder<JoystickReader>(t)
        .field("Joystick", &JoystickReader::Joystick)
        .field("Speed", &JoystickReader::Speed)
        .field("movementSpeed", &JoystickReader::movementSpeed)
        .field("maxRadius", &JoystickReader::maxRadius)
        .field("PlayerControllerReference", &JoystickReader::PlayerControllerReference)
        .field("distance", &JoystickReader::distance);
    return t;
  }();
  return info;
}

}  // namespace game
