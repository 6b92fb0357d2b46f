#pragma once
// The user-interface layer: canvases of panels, images, text and buttons drawn over the
// world, and the pointer events that reach them.
#include <SDL.h>

#include <string>

namespace qe {

class Engine;

class UISystem {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem();
  // Start of frame: hit-tests the pointer and touches, sends enter/exit/down/up/click.
  void ProcessPointer();
  void Draw(SDL_Renderer* target, int width, int height);
  // Clicks the active button whose object has this name, as a pointer press and release
  // on it would. False when there is no such active, interactable button.
  bool ClickButton(const std::string& objectName);

 private:
  Engine& engine_;
};

}  // namespace qe
