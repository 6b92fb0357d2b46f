#pragma once
// Notes whether the pointer is over a control that carries this component. The flag is one for
// the whole game: any blocker's enter sets it, any blocker's exit clears it.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/UIEventTrigger.h"

namespace game {

class MouseInputUIBlocker : public qe::ComponentOf<MouseInputUIBlocker> {
 public:
  QE_COMPONENT(MouseInputUIBlocker)

  static inline bool BlockedByUI = false;
  qe::Ref<qe::UIEventTrigger> eventTrigger;

  void Start() override;
  void EnterUI() { BlockedByUI = true; }
  void ExitUI() { BlockedByUI = false; }

  static const qe::TypeInfo& Type();
};

}  // namespace game
