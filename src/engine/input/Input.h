#pragma once
// Input state for one frame: touches, the left mouse button, the pointer, held keys and the
// "Horizontal" and "Vertical" axes. Backends and the console feed events in; game code
// reads the state. Screen coordinates have their origin at the bottom-left, y up.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace qe {

// F3 is the debug key: it toggles the frame-rate readout.
enum class Key { W, A, S, D, Up, Down, Left, Right, Space, Escape, F3, Count };
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key k);

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels
  TouchPhase phase = TouchPhase::Began;
  // Began on a control that keeps the finger until it lifts (a button, the stick): what the
  // finger does belongs to that control, not to the world under it.
  bool heldByControl = false;
};

class Input {
 public:
  // Events, as a backend or the console reports them.
  void KeyEvent(Key k, bool down);
  void MouseButtonEvent(bool down, Vec2 screen);
  void MouseMoveEvent(Vec2 screen);
  void TouchEvent(int fingerId, TouchPhase phase, Vec2 screen);
  // On a phone set-up run on a desktop the mouse stands in for one finger.
  void SetMouseIsFinger(bool on) { mouseIsFinger_ = on; }
  bool mouseIsFinger() const { return mouseIsFinger_; }
  // A phone held upright shows the game turned a quarter clockwise (see Engine::Render): the
  // events then arrive in the upright window's pixels, windowHeight tall, and are turned back
  // into the game's. 0 turns nothing.
  void SetScreenTurn(int windowHeight) { turnHeight_ = windowHeight; }
  Vec2 Unturn(Vec2 window) const {
    return turnHeight_ ? Vec2{static_cast<float>(turnHeight_) - window.y, window.x} : window;
  }

  // Frame boundaries: BeginFrame turns the events of the frame into state; EndFrame clears
  // per-frame flags and drops finished touches.
  void BeginFrame(float dt);
  void EndFrame();

  // Fixed-step boundaries. Frames and fixed steps do not line up: a frame may hold no fixed
  // step or several. Inside a fixed step the key queries below answer for the presses since
  // the last fixed step instead, so each press reaches the fixed step exactly once.
  void BeginFixedStep() { inFixedStep_ = true; }
  void EndFixedStep();

  // Held now, or pressed since the last frame (or fixed step) began: a tap shorter than a frame
  // still counts.
  bool GetKey(Key k) const { return keys_[Index(k)] || Down()[Index(k)]; }
  bool GetKeyDown(Key k) const { return Down()[Index(k)]; }
  bool GetKeyUp(Key k) const { return (inFixedStep_ ? fixedUp_ : upThisFrame_)[Index(k)]; }

  bool GetMouseButtonDown() const { return mousePressedThisFrame_; }
  bool GetMouseButton() const { return mouseHeld_ || mousePressedThisFrame_; }
  bool GetMouseButtonUp() const { return mouseReleasedThisFrame_; }
  Vec2 mousePosition() const { return mousePosition_; }

  const std::vector<Touch>& touches() const { return touches_; }
  // The user-interface layer tells which finger a control took (Touch::heldByControl).
  void MarkHeldByControl(int fingerId) {
    for (Touch& t : touches_)
      if (t.fingerId == fingerId) t.heldByControl = true;
  }
  int touchCount() const { return static_cast<int>(touches_.size()); }

  // -1..1 from the keys (A/D or arrows, S/W or arrows), smoothed towards the target the way
  // analogue sticks feel; GetAxisRaw is the unsmoothed -1, 0 or 1.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  float RawAxis(bool negative, bool positive) const {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
  }
  using KeySet = std::array<bool, static_cast<size_t>(Key::Count)>;
  KeySet keys_{};
  KeySet pendingDown_{}, pendingUp_{};  // events since the last frame began
  KeySet downThisFrame_{}, upThisFrame_{};
  KeySet fixedDown_{}, fixedUp_{};  // seen by frames, not yet by a fixed step
  bool inFixedStep_ = false;
  const KeySet& Down() const { return inFixedStep_ ? fixedDown_ : downThisFrame_; }

  bool mouseHeld_ = false;
  bool mousePressedThisFrame_ = false;
  bool mouseReleasedThisFrame_ = false;
  bool pendingPress_ = false;
  bool pendingRelease_ = false;
  Vec2 mousePosition_;
  bool mouseIsFinger_ = false;
  int turnHeight_ = 0;

  struct PendingTouch {
    Touch t;
  };
  std::vector<PendingTouch> pendingTouches_;
  std::vector<Touch> touches_;
  float horizontal_ = 0, vertical_ = 0;
};

}  // namespace qe
