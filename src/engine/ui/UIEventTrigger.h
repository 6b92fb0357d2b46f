#pragma once
// Calls bindings by name when the pointer enters, leaves, presses or releases this
// element, so content files can wire hover panels and the like without code.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIBinding.h"

namespace qe {

class UIEventTrigger : public ComponentOf<UIEventTrigger> {
 public:
  QE_COMPONENT(UIEventTrigger)

  enum class Event { PointerEnter, PointerExit, PointerDown, PointerUp };

  std::vector<UIBinding> onPointerEnter;
  std::vector<UIBinding> onPointerExit;
  std::vector<UIBinding> onPointerDown;
  std::vector<UIBinding> onPointerUp;

  // Adds a binding written as "Method(args...)"; false with a message if it does not parse.
  bool AddBinding(Event event, std::string_view text, std::string* error);
  std::vector<UIBinding>& BindingsFor(Event event);

  void OnPointerEnter() override { Fire(onPointerEnter, true); }
  // The leave still fires when the element was hidden under the pointer, so whatever the
  // enter opened is closed again.
  void OnPointerExit() override { Fire(onPointerExit, false); }
  void OnPointerDown(Vec2) override { Fire(onPointerDown, true); }
  void OnPointerUp(Vec2) override { Fire(onPointerUp, true); }

 private:
  void Fire(const std::vector<UIBinding>& bindings, bool needActive);
};

}  // namespace qe
