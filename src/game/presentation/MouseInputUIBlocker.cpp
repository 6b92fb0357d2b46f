#include "game/presentation/MouseInputUIBlocker.h"

#include "engine/core/GameObject.h"

namespace game {

void MouseInputUIBlocker::Start() {
  qe::UIEventTrigger* trigger = gameObject().GetComponent<qe::UIEventTrigger>();
  eventTrigger = trigger ? qe::MakeRef(*trigger) : qe::Ref<qe::UIEventTrigger>{};
  if (!trigger) return;
  // The flag is shared, so the entries may be answered by any blocker in the scene.
  trigger->onPointerEnter.emplace_back("MouseInputUIBlocker.EnterUI");
  trigger->onPointerExit.emplace_back("MouseInputUIBlocker.ExitUI");
}

const qe::TypeInfo& MouseInputUIBlocker::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "MouseInputUIBlocker";
    using F = MouseInputUIBlocker;
    qe::TypeBuilder<F>(t)
        .field("eventTrigger", &F::eventTrigger)
        .method("EnterUI", &F::EnterUI)
        .method("ExitUI", &F::ExitUI);
    // The shared flag reads and writes through any instance.
    t.fields.push_back(
        {"BlockedByUI", qe::ValueType::Bool, qe::kFieldNone,
         [](const qe::Component&) { return qe::Value(F::BlockedByUI); },
         [](qe::Component&, const qe::Value& v) { F::BlockedByUI = std::get<bool>(v); }});
    return t;
  }();
  return info;
}

}  // namespace game
