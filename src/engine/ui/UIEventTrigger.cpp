/*
 * Parses bindings into one of four lists, one for each pointer event, and runs the matching list
 * in order when that event arrives.
 */
#include "engine/ui/UIEventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace qe {

std::vector<UIBinding>& UIEventTrigger::BindingsFor(Event event) {
  switch (event) {
    case Event::PointerEnter:
      return onPointerEnter;
    case Event::PointerExit:
      return onPointerExit;
    case Event::PointerDown:
      return onPointerDown;
    case Event::PointerUp:
      break;
  }
  return onPointerUp;
}

bool UIEventTrigger::AddBinding(Event event, std::string_view text, std::string* error) {
  UIBinding b;
  if (!UIBinding::Parse(text, scene(), b, error)) return false;
  BindingsFor(event).push_back(std::move(b));
  return true;
}

// Without needActive only the component's own enabled flag counts, so an object hidden by itself
// or an ancestor can still run the list.
void UIEventTrigger::Fire(const std::vector<UIBinding>& bindings, bool needActive) {
  if (needActive ? isActiveAndEnabled() : enabled()) InvokeAll(engine(), bindings);
}

}  // namespace qe
