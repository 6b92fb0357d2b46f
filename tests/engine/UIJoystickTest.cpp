// The on-screen stick: deflection from a drag, release to zero, one finger at a time.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VirtualJoystick.h"

namespace {

// A 100 x 100 stick centred at (150, 150) on an 800 x 600 screen, with a knob child.
struct Stick {
  qe::Engine e;
  qe::VirtualJoystick* stick = nullptr;
  qe::RectTransform* knob = nullptr;

  explicit Stick(qe::PlatformKind platform)
      : e([&] {
          qe::EngineConfig c;
          c.headless = true;
          c.seed = 1;
          c.width = 800;
          c.height = 600;
          c.platform = platform;
          return c;
        }()) {
    auto canvas = e.scene().CreateObject("Canvas");
    canvas->AddComponent<qe::Canvas>();
    auto base = e.scene().CreateObject("Stick", canvas);
    auto& rt = base->AddComponent<qe::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = {150, 150};
    rt.sizeDelta = {100, 100};
    base->AddComponent<qe::UIImage>();
    auto k = e.scene().CreateObject("Knob", base);
    knob = &k->AddComponent<qe::RectTransform>();
    knob->sizeDelta = {40, 40};
    k->AddComponent<qe::UIImage>();  // lies on top of the base and must not steal the finger
    stick = &base->AddComponent<qe::VirtualJoystick>();
    stick->knob = k;
  }
  void Touch(int id, qe::TouchPhase phase, qe::Vec2 p) {
    e.input().TouchEvent(id, phase, p);
    e.Frame(1.0f / 60);
  }
};

TEST(UIJoystick, TouchDragDeflectsAndReleaseRecentresIgnoringOtherFingers) {
  Stick s(qe::PlatformKind::Desktop);
  using P = qe::TouchPhase;
  s.Touch(2, P::Began, {150, 150});  // down on the knob itself
  EXPECT_TRUE(s.stick->held());
  EXPECT_FLOAT_EQ(s.stick->Horizontal(), 0);
  s.Touch(2, P::Moved, {175, 150});
  EXPECT_FLOAT_EQ(s.stick->Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(s.stick->Vertical(), 0);
  EXPECT_FLOAT_EQ(s.knob->anchoredPosition.x, 25);
  // Past the radius the stick stays at full deflection, even outside its rectangle.
  s.Touch(2, P::Moved, {150, 400});
  EXPECT_FLOAT_EQ(s.stick->Vertical(), 1);
  EXPECT_NEAR(s.stick->Horizontal(), 0, 1e-6);
  EXPECT_FLOAT_EQ(s.knob->anchoredPosition.y, 50);

  // A second finger going down and dragging on the stick changes nothing.
  s.Touch(7, P::Began, {140, 130});
  s.Touch(7, P::Moved, {100, 100});
  EXPECT_EQ(s.stick->pointerId(), 2);
  EXPECT_FLOAT_EQ(s.stick->Vertical(), 1);
  s.Touch(7, P::Ended, {100, 100});
  EXPECT_TRUE(s.stick->held());
  EXPECT_FLOAT_EQ(s.stick->Vertical(), 1);

  s.Touch(2, P::Moved, {150, 125});
  EXPECT_FLOAT_EQ(s.stick->Vertical(), -0.5f);
  s.Touch(2, P::Ended, {150, 125});
  EXPECT_FALSE(s.stick->held());
  EXPECT_EQ(s.stick->value(), qe::Vec2{});
  EXPECT_EQ(s.knob->anchoredPosition, qe::Vec2{});

  // A finger that goes down outside the stick does not take it.
  s.Touch(3, P::Began, {400, 400});
  s.Touch(3, P::Moved, {150, 150});
  EXPECT_FALSE(s.stick->held());
}

TEST(UIJoystick, MouseActsAsAFingerOnThePhoneSetUp) {
  Stick s(qe::PlatformKind::Phone);
  ASSERT_TRUE(s.e.input().mouseIsFinger());
  s.e.input().MouseButtonEvent(true, {150, 150});
  s.e.Frame(1.0f / 60);
  s.e.input().MouseMoveEvent({150, 190});
  s.e.Frame(1.0f / 60);
  EXPECT_TRUE(s.stick->held());
  EXPECT_EQ(s.stick->pointerId(), 0);
  EXPECT_TRUE(s.e.ui().IsPointerOverUI());  // the mouse is finger 0 here
  EXPECT_FLOAT_EQ(s.stick->Vertical(), 0.8f);
  s.e.input().MouseButtonEvent(false, {150, 190});
  s.e.Frame(1.0f / 60);
  EXPECT_FALSE(s.stick->held());
  EXPECT_FLOAT_EQ(s.stick->Vertical(), 0);
}

TEST(UIJoystick, HidingTheStickWhileHeldLetsGo) {
  Stick s(qe::PlatformKind::Desktop);
  s.Touch(1, qe::TouchPhase::Began, {190, 150});
  EXPECT_FLOAT_EQ(s.stick->Horizontal(), 0.8f);
  s.stick->gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(s.stick->Horizontal(), 0);
  s.stick->gameObject().SetActive(true);
  s.Touch(1, qe::TouchPhase::Moved, {200, 150});
  EXPECT_FALSE(s.stick->held());
}

}  // namespace
