// Pointer events through the UI layer: clicks, hit testing, enter/exit and bindings.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventTrigger.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace {

// Game-side methods that content bindings name.
struct Menu : qe::ComponentOf<Menu> {
  QE_COMPONENT(Menu)
  std::vector<int> states;
  // Enters minus exits, so a missed or doubled event leaves it off zero once the pointer has gone.
  int hovering = 0;
  void ChangeGUIState(int s) { states.push_back(s); }
  void EnableHoveringGUI() { ++hovering; }
  void DisableHoveringGUI() { --hovering; }
};

// Counts the pointer events its object receives.
struct PointerProbe : qe::ComponentOf<PointerProbe> {
  QE_COMPONENT(PointerProbe)
  int enters = 0, exits = 0, downs = 0, ups = 0;
  void OnPointerEnter() override { ++enters; }
  void OnPointerExit() override { ++exits; }
  void OnPointerDown(qe::Vec2) override { ++downs; }
  void OnPointerUp(qe::Vec2) override { ++ups; }
};

// An 800 x 600 screen, a canvas at one unit per pixel, a menu registered for bindings.
struct UIFixture : ::testing::Test {
  // The lambda is called on the spot, because the engine takes its configuration at construction
  // and is a plain member.
  qe::Engine e{[] {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 1;
    c.width = 800;
    c.height = 600;
    return c;
  }()};
  qe::ObjectRef canvas;
  // Not owned here: it points at the component on the "Menu" object and is valid while that object
  // lives.
  Menu* menu = nullptr;

  void SetUp() override {
    canvas = MakeCanvas("Canvas", 0);
    auto m = e.scene().CreateObject("Menu");
    menu = &m->AddComponent<Menu>();
    // Static because the registry is handed its address, and one description serves each test's
    // own engine. The empty check keeps later SetUp calls from adding the same methods again.
    static qe::TypeInfo info{"Menu", {}, {}};
    if (info.methods.empty())
      qe::TypeBuilder<Menu>(info)
          .method("ChangeGUIState", &Menu::ChangeGUIState)
          .method("EnableHoveringGUI", &Menu::EnableHoveringGUI)
          .method("DisableHoveringGUI", &Menu::DisableHoveringGUI);
    // Registration is repeated per test, since both the engine and the menu instance are new.
    // Without it the bindings would have no Menu to call.
    e.registry().Register(menu->baseRef(), &info);
  }

  qe::ObjectRef MakeCanvas(const std::string& name, int order) {
    auto c = e.scene().CreateObject(name);
    c->AddComponent<qe::Canvas>().sortingOrder = order;
    return c;
  }
  // An element with its lower-left corner at (x, y) in screen pixels.
  qe::ObjectRef Element(const std::string& name, qe::ObjectRef parent, qe::Rect r) {
    auto o = e.scene().CreateObject(name, parent);
    auto& rt = o->AddComponent<qe::RectTransform>();
    // Zero anchors and pivot make anchoredPosition the offset from the parent's lower-left corner.
    // It equals the screen position directly under a canvas; inside another element it is relative
    // to that element.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.w, r.h};
    o->AddComponent<qe::UIImage>();
    return o;
  }
  qe::UIButton& Button(const std::string& name, qe::ObjectRef parent, qe::Rect r) {
    return Element(name, parent, r)->AddComponent<qe::UIButton>();
  }
  void Frame() { e.Frame(1.0f / 60); }
  // The input helpers post an event and then run one frame, in which the UI reacts to it. Checks
  // made right after a helper therefore see the finished result.
  void MoveTo(qe::Vec2 p) {
    e.input().MouseMoveEvent(p);
    Frame();
  }
  void Press(qe::Vec2 p) {
    e.input().MouseButtonEvent(true, p);
    Frame();
  }
  void Release(qe::Vec2 p) {
    e.input().MouseButtonEvent(false, p);
    Frame();
  }
};

TEST_F(UIFixture, ClickRunsCodeHandlersAndBindingsOnlyWhenReleasedOverTheButton) {
  auto& b = Button("Play", canvas, {100, 100, 200, 50});
  int clicks = 0;
  b.AddListener([&] { ++clicks; });
  std::string err;
  ASSERT_TRUE(b.AddBinding("ChangeGUIState(20)", &err)) << err;

  struct Case {
    const char* what;
    qe::Vec2 press, release;
    int clicks;
  };
  const Case cases[] = {
      {"down and up over it", {150, 120}, {160, 125}, 1},
      {"released elsewhere", {150, 120}, {500, 500}, 0},
      {"pressed elsewhere, released over it", {500, 500}, {150, 120}, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    menu->states.clear();
    // Moving first puts the pointer in place before the button goes down, as a real mouse would.
    MoveTo(c.press);
    Press(c.press);
    MoveTo(c.release);
    Release(c.release);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    // Parentheses matter here: they build c.clicks copies of 20, so {20} for one click and an
    // empty list for none. Braces would make a list of the two numbers.
    EXPECT_EQ(menu->states, std::vector<int>(c.clicks, 20)) << c.what;
  }

  // A press and release that both arrive within one frame is still a click.
  clicks = 0;
  e.input().MouseButtonEvent(true, {150, 120});
  e.input().MouseButtonEvent(false, {150, 120});
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, HiddenOrNonInteractableButtonsDoNotClick) {
  auto& b = Button("Quit", canvas, {100, 100, 200, 50});
  int clicks = 0;
  b.AddListener([&] { ++clicks; });
  // ClickButton finds a button by name and needs no pointer; its result tells whether a click took
  // place.
  EXPECT_TRUE(e.ui().ClickButton("Quit"));
  EXPECT_EQ(clicks, 1);

  b.gameObject().SetActive(false);
  // The pointer route and the by-name route are both tried, as each must respect the hidden state.
  Press({150, 120});
  Release({150, 120});
  EXPECT_FALSE(e.ui().ClickButton("Quit"));
  EXPECT_EQ(clicks, 1);

  b.gameObject().SetActive(true);
  // The button is visible again, so this flag alone has to stop the click.
  b.interactable = false;
  Press({150, 120});
  Release({150, 120});
  EXPECT_FALSE(e.ui().ClickButton("Quit"));
  EXPECT_FALSE(e.ui().ClickButton("NoSuchButton"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, TopmostElementTakesThePointer) {
  // Two buttons overlapping in one canvas: the later sibling is on top.
  auto& under = Button("Under", canvas, {100, 100, 200, 200});
  auto& over = Button("Over", canvas, {150, 150, 200, 200});
  auto& popup = Button("Popup", MakeCanvas("Popup", 5), {400, 400, 100, 100});
  // Sorting order, not hierarchy order, stacks canvases: this one comes last but lies below.
  auto low = MakeCanvas("Backdrop", -1);
  // Fills the screen and has no listener, so a click that reaches it leaves the hit list empty
  // while the pointer still counts as over the UI.
  Button("Backdrop", low, {0, 0, 800, 600});
  // An icon on a button passes its clicks to the button; a see-through label does nothing.
  auto icon = Element("Icon", over.gameObject().ref(), {10, 10, 20, 20});  // (160, 160) on screen
  auto label = e.scene().CreateObject("Caption", under.gameObject().ref());
  auto& lrt = label->AddComponent<qe::RectTransform>();
  lrt.Stretch();
  label->AddComponent<qe::UIText>().text = "under";

  std::string hits;
  under.AddListener([&] { hits += "under "; });
  over.AddListener([&] { hits += "over "; });
  popup.AddListener([&] { hits += "popup "; });

  struct Case {
    qe::Vec2 at;
    const char* want;
  };
  const Case cases[] = {{{120, 120}, "under "},
                        {{200, 200}, "over "},
                        {{170, 170}, "over "},  // on the icon
                        {{420, 420}, "popup "},
                        {{700, 50}, ""}};
  for (const Case& c : cases) {
    hits.clear();
    MoveTo(c.at);
    Press(c.at);
    Release(c.at);
    EXPECT_EQ(hits, c.want) << c.at.x << "," << c.at.y;
    EXPECT_TRUE(e.ui().IsPointerOverUI()) << "the backdrop is under everything";
  }
  // Hit testing reports the icon itself. The button gets the click because it is passed up from
  // child to parent, not because the icon is skipped.
  EXPECT_EQ(e.ui().Raycast({170, 170}), icon);

  // Without the backdrop, empty screen is not over the UI.
  low->SetActive(false);
  // The move also runs the frame in which the pointer's target is worked out again without the
  // backdrop.
  MoveTo({700, 50});
  EXPECT_FALSE(e.ui().IsPointerOverUI());
  MoveTo({120, 120});
  EXPECT_TRUE(e.ui().IsPointerOverUI());
}

TEST_F(UIFixture, EnterAndExitFireOnceAsTheMousePassesOver) {
  auto panel = Element("Shop", canvas, {100, 100, 200, 200});
  // The probe counts events on the object while the trigger turns the same events into menu calls,
  // so both paths are checked from one movement.
  auto& probe = panel->AddComponent<PointerProbe>();
  auto& trigger = panel->AddComponent<qe::UIEventTrigger>();
  std::string err;
  // A method without arguments may be written with or without parentheses; the two bindings use
  // one form each.
  ASSERT_TRUE(
      trigger.AddBinding(qe::UIEventTrigger::Event::PointerEnter, "EnableHoveringGUI", &err))
      << err;
  ASSERT_TRUE(
      trigger.AddBinding(qe::UIEventTrigger::Event::PointerExit, "DisableHoveringGUI()", &err))
      << err;

  MoveTo({50, 50});
  EXPECT_EQ(probe.enters, 0);
  MoveTo({150, 150});
  MoveTo({160, 170});  // moving inside does not enter again
  // A frame without input must not repeat the enter for a pointer that is resting inside.
  Frame();
  EXPECT_EQ(probe.enters, 1);
  EXPECT_EQ(probe.exits, 0);
  EXPECT_EQ(menu->hovering, 1);
  MoveTo({500, 500});
  EXPECT_EQ(probe.enters, 1);
  EXPECT_EQ(probe.exits, 1);
  EXPECT_EQ(menu->hovering, 0);

  // Hiding the element under the pointer still closes what the enter opened.
  MoveTo({150, 150});
  EXPECT_EQ(menu->hovering, 1);
  panel->SetActive(false);
  // The exit is expected by the end of this frame although the mouse has not moved.
  Frame();
  EXPECT_EQ(probe.exits, 2);
  EXPECT_EQ(menu->hovering, 0);
}

TEST_F(UIFixture, TouchTapClicksAndEntersOnPressExitsOnRelease) {
  auto& b = Button("Cast", canvas, {100, 100, 100, 100});
  // Sits on the button's own object, so the counts and the click come from the same touch.
  auto& probe = b.gameObject().AddComponent<PointerProbe>();
  int clicks = 0;
  b.AddListener([&] { ++clicks; });
  e.input().TouchEvent(4, qe::TouchPhase::Began, {150, 150});
  Frame();
  EXPECT_EQ(probe.enters, 1);
  EXPECT_EQ(probe.downs, 1);
  // The query takes the finger's id; once that finger lifts, the same query must answer false.
  EXPECT_TRUE(e.ui().IsPointerOverUI(4));
  e.input().TouchEvent(4, qe::TouchPhase::Ended, {150, 150});
  Frame();
  EXPECT_EQ(probe.exits, 1);
  EXPECT_EQ(probe.ups, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(e.ui().IsPointerOverUI(4));

  // A cancelled touch does not click.
  e.input().TouchEvent(5, qe::TouchPhase::Began, {150, 150});
  Frame();
  e.input().TouchEvent(5, qe::TouchPhase::Cancelled, {150, 150});
  Frame();
  EXPECT_EQ(clicks, 1);
  // Cancelling still ends the hover, so enters and exits stay paired even though no click is made.
  EXPECT_EQ(probe.exits, 2);
}

TEST_F(UIFixture, BindingToAnUnknownMethodIsReportedOnceAndOthersStillRun) {
  auto& b = Button("Odd", canvas, {100, 100, 100, 100});
  std::string err;
  // AddBinding checks only the form of the text. An unknown method or a wrong argument type is
  // accepted here and comes to light on the click; an unclosed parenthesis or a space in the name
  // is refused at once.
  ASSERT_TRUE(b.AddBinding("NoSuchMethod(1)", &err));
  ASSERT_TRUE(b.AddBinding("ChangeGUIState(3)", &err));
  ASSERT_TRUE(b.AddBinding("ChangeGUIState(\"text\")", &err));  // wrong argument type
  EXPECT_FALSE(b.AddBinding("ChangeGUIState(3", &err));
  EXPECT_FALSE(b.AddBinding("Change GUI", &err));
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(e.ui().ClickButton("Odd"));
  EXPECT_TRUE(e.ui().ClickButton("Odd"));
  std::string out = ::testing::internal::GetCapturedStderr();
  // The valid binding stands between two failing ones and must run on both clicks, hence two
  // entries.
  EXPECT_EQ(menu->states, (std::vector<int>{3, 3}));
  // Counts occurrences in the captured error output, resuming one character after each match. Two
  // clicks with a count of one show that a failing binding is not reported again.
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t p = out.find(what); p != std::string::npos; p = out.find(what, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("'NoSuchMethod'"), 1u) << out;
  EXPECT_EQ(count("ChangeGUIState(\"text\")"), 1u) << out;
}

TEST_F(UIFixture, HandlerMayDestroyItsOwnButton) {
  auto& b = Button("Once", canvas, {100, 100, 100, 100});
  // The reference is taken beforehand because b must not be used once the button has been
  // destroyed; obj can still be tested and turns false.
  qe::ObjectRef obj = b.gameObject().ref();
  int clicks = 0;
  b.AddListener([&] {
    ++clicks;
    e.scene().Destroy(obj);
  });
  std::string err;
  ASSERT_TRUE(b.AddBinding("ChangeGUIState(1)", &err));
  Press({150, 150});
  Release({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(obj);
  // The binding belongs to the same click as the listener and must run even though the listener
  // destroys the button.
  EXPECT_EQ(menu->states, std::vector<int>{1});
  // A further frame at the same spot checks that the pointer does not keep the destroyed button as
  // its target.
  MoveTo({150, 150});
  EXPECT_FALSE(e.ui().IsPointerOverUI());
}

}  // namespace
