#pragma once
// A force-driven mover for bodies steered by the input axes. The angler itself is moved by
// the hub; this is for other objects a scene may want to drive the same way.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class CompletePlayerController : public qe::ComponentOf<CompletePlayerController> {
 public:
  QE_COMPONENT(CompletePlayerController)

  float speed = 0;
  qe::Ref<qe::Rigidbody2D> rb2d;  // its object's body, taken at start-up

  void Start() override;
  void FixedUpdate() override;

  static const qe::TypeInfo& Type();
};

}  // namespace game
