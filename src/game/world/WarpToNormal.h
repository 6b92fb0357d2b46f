#pragma once
// A cave exit: walking in always switches to the level named in changeToLevel.
#include <string>

#include "engine/core/Component.h"
#include "game/core/PlayerController.h"

namespace game {

class WarpToNormal : public qe::ComponentOf<WarpToNormal> {
 public:
  QE_COMPONENT(WarpToNormal)

  std::string changeToLevel;
  qe::Ref<PlayerController> PlayerControllerReference;

  void Awake() override;
  void OnTriggerEnter2D(qe::Collider2D& other) override;
};

}  // namespace game
