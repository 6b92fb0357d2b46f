// The map screen through the real interface files: the licence's figures, what the fishing
// guide reveals, the popups and their bounds, the background loop, and travelling from a
// popup (or not, for a locked map).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"
#include "game/screens/ScreenNames.h"

namespace {

using game::PlayerController;
namespace gs = game::guiStates;

struct MapScreen : gametest::BuiltGame {
  explicit MapScreen(int width = 1280, int height = 720)
      : BuiltGame(gametest::GameOptions(4).Size(width, height)) {
    hub->completedTutorial = true;
  }
  // Experience and the guide are set before the state change because entering the screen fills the
  // labels and pictures, which the tests read at once without a step. The clickDelay of 100 is
  // well past the ten steps for which the hub ignores travel clicks.
  void Open(int exp, bool guide = false) {
    hub->exp = exp;
    hub->owned_FishingGuide = guide;
    hub->clickDelay = 100;
    hub->ChangeGUIState(gs::SelectMapScreen);
  }
  // The raw pointer is borrowed from the scene, so it is good only while the object stays there.
  qe::GameObject* Find(const std::string& name) { return engine->scene().Find(name).get(); }
  static std::string Text(const qe::ObjectRef& r) { return r->GetComponent<qe::UIText>()->text; }
  void Step(int n) {
    for (int i = 0; i < n; ++i) engine->StepOnce();
  }
  // The popups shown, by number.
  std::vector<int> OpenPopups() const {
    // The result is in ascending popup order. Comparing it with a one-element list therefore
    // proves both that the popup is open and that no other is.
    std::vector<int> open;
    for (size_t i = 0; i < hub->referenceToMapPopups.size(); ++i)
      if (hub->referenceToMapPopups[i]->activeSelf()) open.push_back(static_cast<int>(i));
    return open;
  }
};

TEST(SelectMap, TheLicenceShowsExperienceFishAndTheMapsOpen) {
  struct Case {
    int exp;
    int fish;
    const char* open;
    const char* locked;
  };
  // Numeric pairs add up to the seven maps: 6 experience gives 3 open and 4 locked. The values 29
  // and 30 lie on either side of the last threshold, where the figures turn into the words All and
  // None.
  const Case cases[] = {{6, 12, "3", "4"}, {29, 40, "6", "1"}, {30, 250, "All", "None"}};
  for (const Case& c : cases) {
    MapScreen m;
    m.hub->achievements_TotalNumberOfFishCaught = c.fish;
    m.Open(c.exp);
    EXPECT_EQ(MapScreen::Text(m.hub->mapPopupsReferenceExp), std::to_string(c.exp));
    EXPECT_EQ(MapScreen::Text(m.hub->mapPopupsTotalFish), std::to_string(c.fish));
    EXPECT_EQ(MapScreen::Text(m.hub->mapPopupsReferenceTotalMapsUnlocked), c.open);
    EXPECT_EQ(MapScreen::Text(m.hub->mapPopupsReferenceTotalMapsLocked), c.locked);
    // The enlarged licence carries the same four figures, in its children 0 to 3.
    qe::GameObject* big = m.hub->referenceToMapSelectionScreen_FishingLicensePopup.get();
    // The order here must match the child order of the enlarged licence: experience, fish, open,
    // locked.
    const std::string want[] = {std::to_string(c.exp), std::to_string(c.fish), c.open, c.locked};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MapScreen::Text(big->GetChild(i)), want[i]) << c.exp;
    // Arriving opens the Forest Pond popup, and nothing else.
    EXPECT_EQ(m.OpenPopups(), std::vector<int>{5});
    EXPECT_FALSE(big->activeSelf());
  }
}

TEST(SelectMap, TheFishingGuideShowsTheLegendAndMarksThePictures) {
  MapScreen m;
  // The same game is entered three times. The last round, without the guide, proves that the
  // legend and the marked pictures go away again.
  for (bool guide : {false, true, false}) {
    m.Open(10, guide);
    EXPECT_EQ(m.hub->referenceToMapSelectionScreen_FishLegend->activeSelf(), guide);
    // The list holds seven plain pictures followed by the seven marked ones, so popup 3 shows
    // entry 3 without the guide and entry 10 with it.
    ASSERT_EQ(m.hub->listOfMapSelectionPolaroidPopups.size(), 14u);
    for (size_t i = 0; i < 7; ++i) {
      qe::GameObject* picture = m.hub->referenceToMapPopups[i]->GetChild(0).get();
      EXPECT_EQ(picture->GetComponent<qe::UIImage>()->sprite,
                m.hub->listOfMapSelectionPolaroidPopups[guide ? i + 7 : i])
          << i;
    }
  }
}

TEST(SelectMap, OpenMapPopupShowsOneAndIgnoresNumbersWithoutAPopup) {
  MapScreen m;
  m.Open(30);
  m.hub->OpenMapPopup(2);
  EXPECT_EQ(m.OpenPopups(), std::vector<int>{2});
  // Opening a popup restarts the click wait from 0.
  EXPECT_EQ(m.hub->clickDelay, 0);
  const int n = static_cast<int>(m.hub->referenceToMapPopups.size());
  EXPECT_EQ(n, 10);  // seven maps and three caves
  // The value 40 is a marker: a refused number must not restart the wait, so it has to survive
  // each call below.
  m.hub->clickDelay = 40;
  for (int outside : {-1, n, n + 5}) {
    m.hub->OpenMapPopup(outside);
    EXPECT_EQ(m.OpenPopups(), std::vector<int>{2}) << outside;
    EXPECT_EQ(m.hub->clickDelay, 40) << outside;
  }
  m.hub->CloseAllMapPopups();
  EXPECT_TRUE(m.OpenPopups().empty());
}

TEST(SelectMap, TheBackgroundLoopHoldsEachFrameForNineSteps) {
  MapScreen m;
  m.Open(0);
  ASSERT_EQ(m.hub->mapSelectBGSprites.size(), 4u);
  // Zeroing counter and frame makes the first change fall exactly on the ninth step from here.
  m.hub->mapSelectAnimationCounter = 0;
  m.hub->mapSelectAnimationFrame = 0;
  auto shown = [&] { return m.hub->referenceToMapSelect->GetComponent<qe::UIImage>()->sprite; };
  // The physics step runs it while the map screen is up: frames 1, 2, 3, then back to 0.
  for (int frame : {1, 2, 3, 0}) {
    // Eight steps must leave the earlier frame up and the ninth must change it, so a full loop of
    // four frames takes 36 steps.
    m.Step(8);
    EXPECT_NE(m.hub->mapSelectAnimationFrame, frame);
    m.Step(1);
    EXPECT_EQ(m.hub->mapSelectAnimationFrame, frame);
    EXPECT_EQ(shown(), m.hub->mapSelectBGSprites[static_cast<size_t>(frame)]);
  }
  // Elsewhere it stands still.
  m.hub->ChangeGUIState(gs::TitleScreen);
  const int counter = m.hub->mapSelectAnimationCounter;
  m.Step(20);
  EXPECT_EQ(m.hub->mapSelectAnimationCounter, counter);
}

TEST(SelectMap, ALockedMapOffersNoTravelAndAnOpenOneTakesThePlayerThere) {
  MapScreen m;
  m.Open(12);  // Falls Creek open, Rocky Canyon (15) not yet
  qe::GameObject* rockyPlace = m.Find(game::MapPlaceName("Rocky Canyon"));
  EXPECT_TRUE(rockyPlace->FindChild(game::kMapPlaceLockName)->activeSelf());
  // Popup 6 is Rocky Canyon. Its button is off by its own flag, while the notice is checked
  // through its parents, so it really is on show.
  m.hub->OpenMapPopup(6);
  EXPECT_FALSE(m.Find(game::MapButtonName("Rocky Canyon"))->activeSelf());
  EXPECT_TRUE(m.Find(game::MapLockedNoticeName("Rocky Canyon"))->activeInHierarchy());

  m.hub->OpenMapPopup(3);
  qe::GameObject* travel = m.Find(game::MapButtonName("Falls Creek"));
  ASSERT_TRUE(travel->activeInHierarchy());
  EXPECT_FALSE(m.Find(game::MapLockedNoticeName("Falls Creek"))->activeSelf());
  // A travel click within ten steps of opening the popup is ignored.
  EXPECT_TRUE(travel->GetComponent<qe::UIButton>()->Click());
  EXPECT_EQ(m.hub->guiState, gs::SelectMapScreen);
  m.Step(11);
  EXPECT_TRUE(travel->GetComponent<qe::UIButton>()->Click());
  EXPECT_EQ(m.hub->guiState, gs::Playing);
  EXPECT_EQ(m.hub->currentLevelNumber, 3);
}

// Every popup and the enlarged licence fit the screen in every shape, with each control and
// label inside the canvas.
TEST(SelectMap, EveryPopupAndTheLicenceFitEveryShape) {
  struct Shape {
    int w, h, ratio;
    float refW, refH;
  };
  // The ratio number goes with the shape, so both 1280x720 and 2340x1080 use 0.
  const Shape shapes[] = {{1280, 720, 0, 800, 600}, {1280, 800, 1, 800, 660},
                          {1024, 768, 3, 800, 800}, {1280, 1024, 2, 800, 850},
                          {1440, 960, 4, 800, 800}, {2340, 1080, 0, 800, 600}};
  for (const Shape& s : shapes) {
    MapScreen m(s.w, s.h);
    m.hub->ratioNumber = s.ratio;
    m.hub->referenceToCanvasScaler->GetComponent<qe::CanvasScaler>()->SetReferenceResolution(
        s.refW, s.refH);
    // With 12 experience some maps are open and others locked, so travel buttons and locked
    // notices both get measured. The guide adds the legend.
    m.Open(12, true);
    qe::GameObject* canvas = m.Find(game::kScreenCanvasName);
    const qe::Vec2 size = canvas->GetComponent<qe::Canvas>()->size();
    // A std::function is used because the lambda has to call itself for the children.
    std::function<void(qe::GameObject&)> check = [&](qe::GameObject& o) {
      // Stopping here skips the whole subtree, since nothing below an inactive object is active in
      // the hierarchy.
      if (!o.activeInHierarchy()) return;
      if (o.GetComponent<qe::UIButton>() || o.GetComponent<qe::UIText>()) {
        qe::Rect r = o.GetComponent<qe::RectTransform>()->CanvasRect();
        // Half a canvas unit is allowed for rounding: a left edge at -0.4 passes and one at -0.6
        // fails.
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= size.x + 0.5f &&
                    r.y + r.h <= size.y + 0.5f)
            << s.w << "x" << s.h << ": " << o.name();
      }
      for (const qe::ObjectRef& c : o.children()) check(*c);
    };
    for (int p = 0; p < 10; ++p) {
      m.hub->OpenMapPopup(p);
      check(*m.hub->SelectMapReference);
    }
    m.hub->OpenFishingLicense();
    check(*m.hub->SelectMapReference);
  }
}

}  // namespace
