#pragma once
// The tree that answers a click: it rustles and sways, and each click is one step of the
// hub's hidden tree code.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class PlayerController;

class TreeCode : public qe::ComponentOf<TreeCode> {
 public:
  QE_COMPONENT(TreeCode)

  qe::Ref<PlayerController> PlayerControllerReference;
  float swayTimeLeft = 0;  // seconds of the sway still to run

  void Awake() override;
  void Update() override;
  // One click on the tree: the sway, the rustle and the hub's step of the code.
  void Clicked();
  // Whether a world point lies on the tree's picture.
  bool Covers(qe::Vec2 world) const;

  static const qe::TypeInfo& Type();
};

}  // namespace game
