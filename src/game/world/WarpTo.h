#pragma once
// A cave entrance: walking in switches to the cave named in changeToLevel, but only with a
// flashlight (without one the entrance's remark zone speaks instead).
#include <string>

#include "engine/core/Component.h"
#include "game/core/PlayerController.h"

namespace game {

class WarpTo : public qe::ComponentOf<WarpTo> {
 public:
  QE_COMPONENT(WarpTo)

  std::string changeToLevel;
  qe::Ref<PlayerController> PlayerControllerReference;

  void Awake() override;
  void OnTriggerEnter2D(qe::Collider2D& other) override;
};

}  // namespace game
