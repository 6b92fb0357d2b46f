/*
 * Queues input events as they arrive and publishes them as state once per frame. The event methods
 * change held state and the pointer position at once, but presses, releases and touches wait in
 * pending buffers until BeginFrame, which merges touches by finger and then smooths the axes.
 * BeginFrame also gathers key edges in a second set that lasts until EndFixedStep, so frames and
 * fixed steps each use up their own copy. EndFrame has to follow the frame's readers, since it
 * drops finished touches.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {
// Indexed by the enumerator's value, so the order must match Key and a new key needs its name here
// too.
constexpr const char* kKeyNames[] = {"W",    "A",     "S",     "D",      "Up", "Down",
                                     "Left", "Right", "Space", "Escape", "F3"};
constexpr float kAxisSensitivity = 3.0f;  // units per second towards the pressed direction
constexpr float kAxisGravity = 3.0f;      // units per second back to rest
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* KeyName(Key k) {
  return kKeyNames[static_cast<size_t>(k)];
}

std::optional<TouchPhase> TouchPhaseFromName(std::string_view n) {
  if (n == "began") return TouchPhase::Began;
  if (n == "moved") return TouchPhase::Moved;
  if (n == "stationary") return TouchPhase::Stationary;
  if (n == "ended") return TouchPhase::Ended;
  if (n == "cancelled") return TouchPhase::Cancelled;
  return std::nullopt;
}

// A press and release between two frames leaves keys_ false but both pending flags set, which is
// how GetKey still sees the tap.
void Input::KeyEvent(Key k, bool down) {
  keys_[Index(k)] = down;
  (down ? pendingDown_ : pendingUp_)[Index(k)] = true;
}

void Input::MouseButtonEvent(bool down, Vec2 screen) {
  screen = Unturn(screen);
  mousePosition_ = screen;
  // In finger mode a click becomes a touch of finger 0 and leaves the button flags alone.
  if (mouseIsFinger_) {
    pendingTouches_.push_back({{0, screen, down ? TouchPhase::Began : TouchPhase::Ended}});
    return;
  }
  // Repeated downs while held are ignored, and a release counts only after a press.
  if (down && !mouseHeld_) {
    mouseHeld_ = true;
    pendingPress_ = true;
  } else if (!down && (mouseHeld_ || pendingPress_)) {
    mouseHeld_ = false;
    pendingRelease_ = true;
  }
}

void Input::MouseMoveEvent(Vec2 screen) {
  screen = Unturn(screen);
  mousePosition_ = screen;
  if (mouseIsFinger_) {
    // Finger 0 is down if a published touch is unfinished or its Began is still queued; hovering
    // makes no touch.
    bool down =
        std::any_of(touches_.begin(), touches_.end(),
                    [](const Touch& t) {
                      return t.fingerId == 0 && t.phase != TouchPhase::Ended &&
                             t.phase != TouchPhase::Cancelled;
                    }) ||
        std::any_of(pendingTouches_.begin(), pendingTouches_.end(), [](const PendingTouch& p) {
          return p.t.fingerId == 0 && p.t.phase == TouchPhase::Began;
        });
    if (down) pendingTouches_.push_back({{0, screen, TouchPhase::Moved}});
  }
}

void Input::TouchEvent(int fingerId, TouchPhase phase, Vec2 screen) {
  pendingTouches_.push_back({{fingerId, Unturn(screen), phase}});
}

void Input::BeginFrame(float dt) {
  downThisFrame_ = pendingDown_;
  upThisFrame_ = pendingUp_;
  // Or-ed, not assigned: several frames may pass before a fixed step clears the set.
  for (size_t i = 0; i < fixedDown_.size(); ++i) {
    fixedDown_[i] = fixedDown_[i] || pendingDown_[i];
    fixedUp_[i] = fixedUp_[i] || pendingUp_[i];
  }
  pendingDown_.fill(false);
  pendingUp_.fill(false);
  mousePressedThisFrame_ = pendingPress_;
  mouseReleasedThisFrame_ = pendingRelease_;
  pendingPress_ = pendingRelease_ = false;

  // A touch that did not move this frame reports stationary.
  for (auto& t : touches_)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
      t.phase = TouchPhase::Stationary;
  for (auto& p : pendingTouches_) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == p.t.fingerId; });
    if (it == touches_.end()) {
      if (p.t.phase == TouchPhase::Ended || p.t.phase == TouchPhase::Cancelled) {
        // Began and ended within the frame: report the end so the tap is not lost.
        touches_.push_back(p.t);
      } else {
        Touch t = p.t;
        // A finger first heard of as stationary is reported as Began; a first Moved stays Moved.
        if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Began;
        touches_.push_back(t);
      }
    } else if (it->phase == TouchPhase::Began && p.t.phase == TouchPhase::Moved) {
      it->position = p.t.position;  // keep reporting the beginning this frame
    } else {
      it->position = p.t.position;
      it->phase = p.t.phase;
    }
  }
  pendingTouches_.clear();

  // With dt 0.1 a step is 0.3, so a held key takes the axis from 0 through 0.3, 0.6 and 0.9 to
  // exactly 1. Reversing at 0.9 restarts from 0 and gives -0.3 in the same frame.
  auto approach = [&](float v, float target) {
    if (target != 0 && v * target < 0) v = 0;  // snap when reversing direction
    float rate = target != 0 ? kAxisSensitivity : kAxisGravity;
    float step = rate * dt;
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
  };
  // Needs downThisFrame_ already set above, because GetAxisRaw counts taps through GetKey.
  horizontal_ = approach(horizontal_, GetAxisRaw("Horizontal"));
  vertical_ = approach(vertical_, GetAxisRaw("Vertical"));
}

void Input::EndFixedStep() {
  inFixedStep_ = false;
  fixedDown_.fill(false);
  fixedUp_.fill(false);
}

void Input::EndFrame() {
  mousePressedThisFrame_ = mouseReleasedThisFrame_ = false;
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  });
}

// Opposite keys held together cancel to 0, and an unknown name also gives 0.
float Input::GetAxisRaw(std::string_view name) const {
  if (name == "Horizontal")
    return RawAxis(GetKey(Key::A) || GetKey(Key::Left), GetKey(Key::D) || GetKey(Key::Right));
  if (name == "Vertical")
    return RawAxis(GetKey(Key::S) || GetKey(Key::Down), GetKey(Key::W) || GetKey(Key::Up));
  return 0;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return horizontal_;
  if (name == "Vertical") return vertical_;
  return 0;
}

}  // namespace qe
