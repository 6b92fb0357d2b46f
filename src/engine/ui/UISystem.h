#pragma once
// The user-interface layer: canvases of panels, images, text and buttons drawn over the
// world, and the pointer events that reach them.
//
// Pointers are the mouse (id kMousePointer) and each finger (its finger id). Every frame
// each pointer is hit-tested against the topmost raycast target under it: canvases from the
// highest sortingOrder down, and within a canvas later siblings and children above earlier
// ones. Events go to the components of the element hit, or, when that element only draws
// (images, text), to the nearest ancestor that has behaviour of its own, so an icon on a
// button still clicks the button. The mouse enters and leaves elements as it moves; a
// finger enters on press and leaves on release.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace qe {

class Engine;
class Canvas;
class GameObject;

class UISystem {
 public:
  static constexpr int kMousePointer = -1;

  explicit UISystem(Engine& engine);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // Start of frame: hit-tests the pointer and touches, sends enter/exit/down/up/click.
  void ProcessPointer();
  void Draw(SDL_Renderer* target, int width, int height);
  // Draws frames without this element and what is under it, until called with null: how a
  // check finds the pixels an element puts on screen.
  void LeaveOut(ObjectRef element) { leftOut_ = element; }
  // Clicks the active button whose object has this name, as a pointer press and release
  // on it would. False when there is no such active, interactable button.
  bool ClickButton(const std::string& objectName);

  // Whether the pointer (kMousePointer or a finger id) is over a raycast target. On the
  // phone set-up the mouse is finger 0, and kMousePointer asks about that finger.
  bool IsPointerOverUI(int pointerId = kMousePointer) const;
  // The pointer whose event is being delivered, for controls that follow one finger.
  int eventPointerId() const { return eventPointer_; }
  // The topmost raycast-target element at a screen point (null if none).
  ObjectRef Raycast(Vec2 screen) const;

  // Text drawn this frame only, on top of every canvas. Callable from Update or LateUpdate.
  void Label(Rect screenRect, std::string text, Color color = Color::White(), int pixelScale = 1);

  // Root canvases (no canvas above them) on active objects, in drawing order.
  std::vector<Canvas*> Canvases() const;
  Font& font() { return *font_; }

  // A y-up screen rectangle as SDL's y-down pixels, rounded to whole pixels.
  static SDL_Rect ToSdlRect(Rect r, int screenHeight);

 private:
  struct Pointer {
    int id = kMousePointer;
    Vec2 position;
    ObjectRef hover;    // the element receiving enter/exit
    ObjectRef pressed;  // the element that took the press
    bool overUI = false;
    bool down = false;
    bool seen = false;
  };
  struct LabelItem {
    Rect rect;
    std::string text;
    Color color;
    int pixelScale;
  };
  Pointer& PointerFor(int id);
  void Hover(Pointer& p, ObjectRef hit);
  void Press(Pointer& p);
  void Release(Pointer& p, bool click);
  void DrawNode(SDL_Renderer* r, int height, GameObject& g, float alpha);

  std::vector<Canvas*> FindCanvases() const;

  Engine& engine_;
  // The top-level canvases, for the scene's hierarchy version below.
  mutable std::vector<Ref<Canvas>> canvases_;
  mutable uint64_t canvasesVersion_ = 0;
  std::unique_ptr<Font> font_;
  std::vector<Pointer> pointers_;
  std::vector<LabelItem> labels_;
  int eventPointer_ = kMousePointer;
  ObjectRef leftOut_;
  bool fontReported_ = false;
};

}  // namespace qe
