/*
 * Runs a button's click and picks its look from the pointer state that the event overrides in the
 * class keep. A disabled look wins over pressed, and pressed over hovered, for both the tint and
 * the sprite.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace qe {

bool UIButton::AddBinding(std::string_view text, std::string* error) {
  UIBinding b;
  if (!UIBinding::Parse(text, scene(), b, error)) return false;
  onClickBindings.push_back(std::move(b));
  return true;
}

bool UIButton::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Copies, so a handler may hide, edit or destroy this button while they run.
  auto handlers = onClick;
  auto bindings = onClickBindings;
  // Fetched before the handlers run, since one of them may destroy this button.
  Engine& e = engine();
  for (auto& h : handlers)
    if (h) h();
  InvokeAll(e, bindings);
  return true;
}

Color UIButton::tint() const {
  if (!interactable) return disabledColor;
  if (state_.pressed) return pressedColor;
  if (state_.hovers > 0) return highlightedColor;
  return normalColor;
}

SpritePtr UIButton::SpriteFor(const SpritePtr& normal) const {
  if (!interactable) return disabledSprite ? disabledSprite : normal;
  if (state_.pressed && pressedSprite) return pressedSprite;
  // A pressed button with no pressed sprite falls back to the highlighted one, then to the normal
  // one.
  if ((state_.pressed || state_.hovers > 0) && highlightedSprite) return highlightedSprite;
  return normal;
}

}  // namespace qe
