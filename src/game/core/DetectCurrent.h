#pragma once
// A trigger on a child of a body that currents may push: while it stays in a Current zone
// the parent's body takes the current's velocity.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class DetectCurrent : public qe::ComponentOf<DetectCurrent> {
 public:
  QE_COMPONENT(DetectCurrent)

  void OnTriggerStay2D(qe::Collider2D& other) override;

  static const qe::TypeInfo& Type();
};

}  // namespace game
