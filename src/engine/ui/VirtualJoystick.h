#pragma once
// An on-screen stick for touch screens: a finger (or the mouse) that goes down inside its
// rectangle takes it; dragging moves the knob up to a radius from the centre, and
// Horizontal/Vertical report the deflection in -1..1. Letting go recentres the knob and
// reports 0. Only the finger that took the stick moves it; other fingers are ignored.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace qe {

class VirtualJoystick : public ComponentOf<VirtualJoystick> {
 public:
  QE_COMPONENT(VirtualJoystick)

  ObjectRef knob;      // a child element, anchored at the centre, moved with the finger
  float radius = 0;    // canvas units; 0: half the smaller side of this element
  float deadZone = 0;  // deflections shorter than this (0..1) read as 0
  bool raycastTarget = true;

  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  Vec2 value() const { return value_; }
  bool held() const { return held_; }
  int pointerId() const { return pointer_; }
  // Lets go as if the finger had lifted.
  void Release();

  void OnPointerDown(Vec2 screen) override;
  void OnDrag(Vec2 screen) override;
  void OnPointerUp(Vec2 screen) override;
  void OnDisable() override { Release(); }
  bool KeepsItsFinger() const override { return true; }
  void RemapReferences(const CloneMap& map) override { map.Remap(knob); }

  VirtualJoystick() = default;
  // A copy starts released.
  VirtualJoystick(const VirtualJoystick& o)
      : ComponentOf(o),
        knob(o.knob),
        radius(o.radius),
        deadZone(o.deadZone),
        raycastTarget(o.raycastTarget) {}

 private:
  void MoveTo(Vec2 screen);
  void PlaceKnob(Vec2 canvasOffset);
  bool held_ = false;
  int pointer_ = 0;
  Vec2 value_;
};

}  // namespace qe
