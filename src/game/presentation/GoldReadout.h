#pragma once
// A label that shows the player's gold, on the walking and fishing HUD and in the tackle box.
// It reads the hub every frame, so a kept fish, a purchase or a pickup shows at once, whatever
// paid it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace game {

class PlayerController;

class GoldReadout : public qe::ComponentOf<GoldReadout> {
 public:
  QE_COMPONENT(GoldReadout)

  std::string prefix;  // drawn before the number
  int shown = -1;      // the gold the label holds now; -1 before the first frame

  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

  static const qe::TypeInfo& Type();

 private:
  void Refresh();
  qe::Ref<PlayerController> hub_;
};

}  // namespace game
