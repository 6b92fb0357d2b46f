#pragma once
// Reads the on-screen joystick every frame into the hub's joyStickX / joyStickY.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class PlayerController;

class JoystickReader : public qe::ComponentOf<JoystickReader> {
 public:
  QE_COMPONENT(JoystickReader)

  qe::ObjectRef Joystick;  // the on-screen joystick; "Quillmeres Joystick" when left unset
  float Speed = 5;         // not used by the game
  float movementSpeed = 25;
  float maxRadius = 0.04f;  // each deflection axis is clamped to +-maxRadius
  qe::Ref<PlayerController> PlayerControllerReference;  // found at start-up
  float distance = 0;                                   // not used by the game

  void Start() override;
  void Update() override;

  static const qe::TypeInfo& Type();
};

}  // namespace game
