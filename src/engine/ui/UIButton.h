#pragma once
// A clickable control. A click is a pointer pressed and released over the same button
// (or UISystem::ClickButton); it runs the code handlers, then the bindings by name. The
// image on the same object shows the state by tint, or by sprite when one is given.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIBinding.h"

namespace qe {

class UIButton : public ComponentOf<UIButton> {
 public:
  QE_COMPONENT(UIButton)

  bool interactable = true;
  bool raycastTarget = true;  // hit by its own rectangle even without an image
  // The finger that pressed it is the button's until it lifts (Touch::heldByControl). A panel
  // that lies over the play area and only skips along (the guide's speech) lets the game read
  // that finger too.
  bool keepsFinger = true;
  Color normalColor = Color::White();
  Color highlightedColor = Color::From8(230, 230, 230);
  Color pressedColor = Color::From8(190, 190, 190);
  Color disabledColor = Color::From8(160, 160, 160, 128);
  SpritePtr highlightedSprite, pressedSprite, disabledSprite;

  std::vector<std::function<void()>> onClick;
  std::vector<UIBinding> onClickBindings;

  void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
  // Adds a binding written as "Method(args...)"; false with a message if it does not parse.
  bool AddBinding(std::string_view text, std::string* error);

  // Runs the handlers when the button is active, enabled and interactable.
  bool Click();

  bool hovered() const { return state_.hovers > 0; }
  bool pressed() const { return state_.pressed; }
  Color tint() const;
  SpritePtr SpriteFor(const SpritePtr& normal) const;

  void OnPointerEnter() override { ++state_.hovers; }
  void OnPointerExit() override { state_.hovers = state_.hovers > 0 ? state_.hovers - 1 : 0; }
  void OnPointerDown(Vec2) override { state_.pressed = true; }
  void OnPointerUp(Vec2) override { state_.pressed = false; }
  void OnDisable() override { state_ = {}; }
  bool KeepsItsFinger() const override { return keepsFinger; }

 private:
  // Pointer state belongs to this instance; a copy starts untouched.
  struct State {
    int hovers = 0;
    bool pressed = false;
    State() = default;
    State(const State&) {}
    State& operator=(const State&) = default;
  };
  State state_;
};

}  // namespace qe
