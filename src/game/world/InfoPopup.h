#pragma once
// A remark zone on a map: walking in makes the angler say the phrase of code `type`. Remarks
// about missing boots (below 200) and a missing flashlight (200 to 299) stop once the item is
// owned; remarks of 300 and above are about the scenery and always come. In a scene file:
//   {"type": "InfoPopup", "phrase": 200}
#include "engine/core/Component.h"
#include "game/core/PlayerController.h"

namespace game {

class InfoPopup : public qe::ComponentOf<InfoPopup> {
 public:
  QE_COMPONENT(InfoPopup)

  qe::Ref<PlayerController> playerControllerReference;
  int type = 20;

  void Start() override;
  void OnTriggerEnter2D(qe::Collider2D& other) override;
};

}  // namespace game
