#pragma once
// A snag in the water (a sunken log, a weed bed): a fly that drifts or is reeled into it is
// caught. Far from the angler the line breaks with a remark; close by the fly is simply lifted
// out. Either way the angler aims again.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class PlayerController;

class DetectSnapLine : public qe::ComponentOf<DetectSnapLine> {
 public:
  QE_COMPONENT(DetectSnapLine)
  qe::Ref<PlayerController> PlayerControllerReference;
  void Start() override;
  void OnTriggerEnter2D(qe::Collider2D& other) override;
  static const qe::TypeInfo& Type();
};

}  // namespace game
