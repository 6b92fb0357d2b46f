/*
 * Turns one pointer's drag into a deflection and a knob position. A press stores the pointer's id,
 * later drags and lifts count only while their id matches it, and Release zeroes the deflection
 * and frees the stick.
 */
#include "engine/ui/VirtualJoystick.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace qe {

void VirtualJoystick::OnPointerDown(Vec2 screen) {
  if (held_ || !isActiveAndEnabled()) return;
  held_ = true;
  pointer_ = engine().ui().eventPointerId();
  MoveTo(screen);
}

void VirtualJoystick::OnDrag(Vec2 screen) {
  if (held_ && engine().ui().eventPointerId() == pointer_) MoveTo(screen);
}

void VirtualJoystick::OnPointerUp(Vec2) {
  if (held_ && engine().ui().eventPointerId() == pointer_) Release();
}

void VirtualJoystick::Release() {
  held_ = false;
  value_ = {};
  PlaceKnob({});
}

void VirtualJoystick::MoveTo(Vec2 screen) {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->ScreenRect();
  float scale = rt->scaleFactor();
  float reach = radius > 0 ? radius * scale : std::min(r.w, r.h) / 2;
  if (reach <= 0) return;
  Vec2 offset = screen - Vec2{r.x + r.w / 2, r.y + r.h / 2};
  float len = offset.Length();
  // With a reach of 100, an offset of (150, 0) is cut to (100, 0) and value_ becomes (1, 0).
  if (len > reach) offset = offset * (reach / len);
  value_ = offset / reach;
  PlaceKnob(offset / scale);
  // Applied after the knob is placed, so inside the dead zone the knob still follows the finger.
  if (value_.Length() < deadZone) value_ = {};
}

void VirtualJoystick::PlaceKnob(Vec2 canvasOffset) {
  if (GameObject* k = knob.get())
    if (auto* krt = k->GetComponent<RectTransform>()) krt->anchoredPosition = canvasOffset;
}

}  // namespace qe
