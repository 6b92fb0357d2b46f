// The screen state machine on a small fixture: the fourteen panels and the other controls the
// entry steps touch are plain objects made in code, so each test shows which ones a request
// switches on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "game/core/PlayerController.h"
#include "game/screens/ScreenNames.h"

namespace {

using game::PlayerController;
namespace gs = game::guiStates;
namespace fs = game::fishingStates;

// The seed is fixed so that draws from the engine's random generator repeat from run to run; the
// credits test at the end of the screen-specific steps counts such draws.
qe::EngineConfig Headless() {
  qe::EngineConfig c;
  c.headless = true;
  c.seed = 5;
  return c;
}

// The fourteen panels in the order they are hidden.
constexpr qe::ObjectRef PlayerController::*kPanels[] = {
    &PlayerController::TitleReference,         &PlayerController::TutorialReference,
    &PlayerController::CreditsReference,       &PlayerController::HintsReference,
    &PlayerController::SelectMapReference,     &PlayerController::TackleBoxReference,
    &PlayerController::TackleBoxMenuReference, &PlayerController::ShopReference,
    &PlayerController::TackleBarReference,     &PlayerController::TrophyRoomReference,
    &PlayerController::CaughtFishReference,    &PlayerController::WeatherIconReference,
    &PlayerController::JoyStickReference,      &PlayerController::TackleboxButtonReference,
};

// GoogleTest builds a new fixture for each test, so panels, counters and the agreement flag never
// carry over from one test to the next. The hub pointer refers to a component in the engine's
// scene and is valid only while the engine member lives.
struct Screens : ::testing::Test {
  qe::Engine engine{Headless()};
  PlayerController* hub = nullptr;

  void SetUp() override {
    qe::Scene& s = engine.scene();
    qe::ObjectRef player = s.CreateObject("Player");
    player->SetActive(false);  // the hub's own start-up stays out of these tests
    hub = &player->AddComponent<PlayerController>();
    int n = 0;
    // The object's number is its index in kPanels, so the list returned by ShownPanels can be
    // matched to names: index 7 is the shop panel, named "Panel 7".
    for (auto field : kPanels) hub->*field = Make("Panel " + std::to_string(n++));
    hub->referenceToTutorial_DuckPhrases = Make("Duck Phrases");
    hub->referenceToTackleBoxButton = Make("Second Tackle Box Button");
    hub->referenceToTitleButtons = Make("Title Buttons");
    hub->referenceToCreditsBigfoot = Make("Credits Bigfoot");
    hub->referenceQuitTutorialButton = Make("Quit Tutorial");
    hub->referenceToReleaseFishButton = Make("Release");
    hub->referenceToKeepFishButton = Make("Keep");
    hub->referenceToAgreementPopup = Make("Agreement");
    hub->ShopTotalGoldGUIText = MakeText("Shop Gold");
    hub->referenceToInventoryGoldText = MakeText("Readout");
    // These four need a RectTransform because the title's entry steps may move them. The start
    // position {1, 2} matches none of the positions set for a screen shape, so a control that was
    // left alone can be told from one that was moved.
    for (auto field :
         {&PlayerController::referenceToCreditButton, &PlayerController::referenceToTutorialButton,
          &PlayerController::referenceToMuteButton,
          &PlayerController::referenceToVibrationMutingButton}) {
      hub->*field = Make("Title Control");
      (hub->*field)->AddComponent<qe::RectTransform>().anchoredPosition = {1, 2};
    }
    // Escape is ignored until this count reaches 16, so starting at 100 lets the first key press
    // or map request act at once. Tests of the debounce itself set a lower value.
    hub->clickDelay = 100;
  }

  qe::ObjectRef Make(const std::string& name) {
    qe::ObjectRef o = engine.scene().CreateObject(name);
    return o;
  }
  qe::ObjectRef MakeText(const std::string& name) {
    qe::ObjectRef o = Make(name);
    o->AddComponent<qe::UIText>();
    return o;
  }
  static bool Shown(const qe::ObjectRef& r) { return r->activeSelf(); }
  // The panels that are up, by their index in the hiding order.
  std::vector<int> ShownPanels() const {
    // Indices are collected in ascending order, so callers can compare the result directly with a
    // sorted list such as {8, 11, 12, 13}.
    std::vector<int> out;
    for (int i = 0; i < 14; ++i)
      if ((hub->*kPanels[i])->activeSelf()) out.push_back(i);
    return out;
  }
  void ShowAllPanels() {
    for (auto field : kPanels) (hub->*field)->SetActive(true);
  }
  static std::string Text(const qe::ObjectRef& r) { return r->GetComponent<qe::UIText>()->text; }
  // The key event is followed by a new input frame, so the hub sees the change the next time it
  // reads the key. The key then stays down until this is called with false.
  void HoldEscape(bool down) {
    engine.input().KeyEvent(qe::Key::Escape, down);
    engine.input().BeginFrame(1.0f / 60);
  }
};

TEST_F(Screens, OnlyTheTitleIsAcceptedBeforeTheAgreement) {
  // With everything up beforehand, a refused request that still ran the hiding step would show as
  // fewer than fourteen panels.
  ShowAllPanels();
  hub->guiState = gs::TitleScreen;
  for (int request : {gs::SelectMapScreen, gs::ShopScreen, gs::Playing, gs::Fishing, gs::Nothing,
                      gs::QuitGame, gs::CreditsScreen}) {
    hub->ChangeGUIState(request);
    EXPECT_EQ(hub->guiState, gs::TitleScreen) << request;
    EXPECT_EQ(ShownPanels().size(), 14u) << "a refused request leaves every panel as it was";
  }
  hub->ChangeGUIState(gs::TitleScreen);
  // The accepted request hides the other thirteen panels, which the loop above left up.
  EXPECT_EQ(ShownPanels(), std::vector<int>{0});

  hub->AcceptPrivacyPolicyAndTermsOfService();
  EXPECT_TRUE(hub->agreedToPrivacyPolicyAndTermsOfService);
  EXPECT_FALSE(Shown(hub->referenceToAgreementPopup));
  hub->ChangeGUIState(gs::ShopScreen);
  EXPECT_EQ(hub->guiState, gs::ShopScreen);
}

TEST_F(Screens, AwayFromTheWaterTheFishingScreenOnlyLetsTheRodBePutAway) {
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  hub->ChangeGUIState(gs::Fishing);
  ASSERT_EQ(hub->guiState, gs::Fishing);
  // This snapshot is the reference for the refused requests below: they must leave the panels
  // alone as well as the state. Even a repeated request for Fishing is refused while the angler is
  // out of range.
  std::vector<int> fishingPanels = ShownPanels();

  hub->PlayerInRangeOfWater = false;
  for (int request : {gs::TackleBoxScreen, gs::TitleScreen, gs::SelectMapScreen, gs::Fishing}) {
    hub->ChangeGUIState(request);
    EXPECT_EQ(hub->guiState, gs::Fishing) << request;
    EXPECT_EQ(ShownPanels(), fishingPanels) << request;
  }
  // A current carried the angler off while aiming: Escape still puts the rod away, so the
  // angler can walk again instead of being left aiming for ever.
  hub->fishingState = fs::WaitingToCast1;
  // The debounce count still allows a key press here, since neither entering the fishing screen
  // nor the refused requests brought it below 16.
  HoldEscape(true);
  hub->EscapeKeyStep();
  EXPECT_EQ(hub->guiState, gs::Playing);
  EXPECT_EQ(hub->fishingState, fs::Nothing);
}

TEST_F(Screens, EntryStepsShowThePanelsOfTheirScreen) {
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  hub->PlayerInRangeOfWater = true;  // so Fishing can be left again
  struct Case {
    int state;
    std::vector<int> panels;  // indices in the hiding order
  };
  // The rows run in order on one hub, so each screen is entered from the one in the row above. The
  // map screen has no row because its result depends on completedTutorial; it is tested separately
  // below.
  const Case cases[] = {
      {gs::Playing, {8, 11, 12, 13}},  // tackle bar, weather, joystick, tackle-box button
      {gs::Fishing, {8, 11, 12}},
      {gs::TitleScreen, {0}},
      {gs::HintsScreen, {3}},
      {gs::TutorialScreen, {1}},
      {gs::CreditsScreen, {2}},
      {gs::TackleBoxScreen, {5, 6}},
      {gs::ShopScreen, {7}},
      {gs::TrophyRoomScreen, {9}},
      {gs::CaughtFishScreen, {10}},
      // A value with no entry steps hides everything and is stored as it is.
      {gs::Nothing, {}},
      {gs::QuitGame, {}},
      {77, {}},
  };
  for (const Case& c : cases) {
    // Each pass starts from the opposite of what is expected: all panels and the duck phrases up,
    // the second tackle-box button down. The button can therefore pass for Playing only if the
    // entry steps switch it on.
    ShowAllPanels();
    hub->referenceToTutorial_DuckPhrases->SetActive(true);
    hub->referenceToTackleBoxButton->SetActive(false);
    hub->ChangeGUIState(c.state);
    EXPECT_EQ(hub->guiState, c.state);
    EXPECT_EQ(ShownPanels(), c.panels) << c.state;
    EXPECT_FALSE(Shown(hub->referenceToTutorial_DuckPhrases)) << c.state;
    EXPECT_EQ(Shown(hub->referenceToTackleBoxButton), c.state == gs::Playing) << c.state;
  }
}

TEST_F(Screens, RequestingTheTitleAgainRestartsIt) {
  hub->ChangeGUIState(gs::TitleScreen);
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  // Going 95 steps takes the animation past the point where the buttons appear, so the second
  // title request has both a running count and visible buttons to reset.
  for (int i = 0; i < 95; ++i) hub->TitleAnimationStep();
  EXPECT_TRUE(Shown(hub->referenceToTitleButtons)) << "the buttons come up 90 steps in";
  // Both objects are switched on by hand so that the title request has something to hide.
  hub->referenceQuitTutorialButton->SetActive(true);
  hub->referenceToCreditsBigfoot->SetActive(true);

  hub->ChangeGUIState(gs::TitleScreen);
  EXPECT_EQ(ShownPanels(), std::vector<int>{0});
  EXPECT_FALSE(Shown(hub->referenceToTitleButtons));
  EXPECT_FALSE(Shown(hub->referenceQuitTutorialButton));
  EXPECT_FALSE(Shown(hub->referenceToCreditsBigfoot));
  EXPECT_EQ(hub->titleScreenCounter, 0);
  EXPECT_EQ(hub->titleScreenBGAnimationFrame, 0);
  EXPECT_EQ(hub->titleCloudsAnimationState, 1);
  // Checking both sides of the limit shows that the count restarted from 0: after 89 steps the
  // buttons are still hidden, and the 90th brings them up.
  for (int i = 0; i < 89; ++i) hub->TitleAnimationStep();
  EXPECT_FALSE(Shown(hub->referenceToTitleButtons));
  hub->TitleAnimationStep();
  EXPECT_TRUE(Shown(hub->referenceToTitleButtons));
}

TEST_F(Screens, TitleControlsMoveForTwoScreenShapes) {
  struct Case {
    int ratio;
    qe::Vec2 credit, tutorial, mute, vibration;
  };
  // The row for ratio 0 has to come first. That shape leaves the controls where they are, and
  // nothing moves them back between rows, so after either other row they would no longer be at {1,
  // 2}.
  const Case cases[] = {
      {0, {1, 2}, {1, 2}, {1, 2}, {1, 2}},
      {1, {433.4f, -290.2f}, {-423.6f, -289}, {301.5f, -292.5f}, {226.1f, -292.5f}},
      {4, {496.9f, -362.2f}, {-486, -361}, {365, -364.5f}, {291.8f, -364.5f}},
  };
  auto at = [](const qe::ObjectRef& r) {
    return r->GetComponent<qe::RectTransform>()->anchoredPosition;
  };
  for (const Case& c : cases) {
    hub->ratioNumber = c.ratio;
    hub->ChangeGUIState(gs::TitleScreen);
    EXPECT_EQ(at(hub->referenceToCreditButton), c.credit) << c.ratio;
    EXPECT_EQ(at(hub->referenceToTutorialButton), c.tutorial) << c.ratio;
    EXPECT_EQ(at(hub->referenceToMuteButton), c.mute) << c.ratio;
    EXPECT_EQ(at(hub->referenceToVibrationMutingButton), c.vibration) << c.ratio;
  }
}

TEST_F(Screens, ScreenSpecificEntrySteps) {
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  hub->gold = 42;
  hub->ChangeGUIState(gs::ShopScreen);
  EXPECT_EQ(Text(hub->ShopTotalGoldGUIText), "我的金币 42");

  hub->ChangeGUIState(gs::TutorialScreen);
  EXPECT_TRUE(Shown(hub->referenceQuitTutorialButton));
  // While completedTutorial is false, this request doesn't stop at the map panel: it marks the
  // tutorial done, picks level 3 and ends in Playing, so the panels checked are those of the
  // walking screen.
  hub->ChangeGUIState(gs::SelectMapScreen);  // completedTutorial is false: the tutorial map
  EXPECT_TRUE(hub->completedTutorial);
  EXPECT_EQ(hub->guiState, gs::Playing);
  EXPECT_EQ(hub->currentLevelNumber, 3);
  EXPECT_EQ(ShownPanels(), (std::vector<int>{8, 11, 12, 13}));

  // A new game's first map is not subject to the double-click guard: a quick click still
  // starts the tutorial rather than leaving a blank screen with the tutorial marked done.
  hub->completedTutorial = false;
  hub->clickDelay = 3;
  hub->ChangeGUIState(gs::SelectMapScreen);
  EXPECT_TRUE(hub->completedTutorial);
  EXPECT_EQ(hub->guiState, gs::Playing);
  EXPECT_EQ(hub->currentLevelNumber, 3);
  EXPECT_EQ(hub->tutorialState, 50);
  hub->clickDelay = 100;

  // The keep and release buttons are for catches outside the tutorial only.
  for (int tutorial : {0, 50}) {
    // State 50 is the value that starting the tutorial left above, and 0 stands for a catch
    // outside it.
    hub->tutorialState = tutorial;
    hub->ChangeGUIState(gs::CaughtFishScreen);
    EXPECT_EQ(Shown(hub->referenceToReleaseFishButton), tutorial == 0);
    EXPECT_EQ(Shown(hub->referenceToKeepFishButton), tutorial == 0);
  }

  // The credits' bigfoot turns up on roughly one visit in 99; the title sends it away again.
  int seen = 0;
  // At one visit in 99, 9900 visits give about 100 sightings with a standard deviation near 10, so
  // the limits of 60 and 145 lie at least four deviations away. Passing through the title each
  // time hides the bigfoot, so one sighting can't be counted again on the next visit.
  for (int i = 0; i < 9900; ++i) {
    hub->ChangeGUIState(gs::TitleScreen);
    hub->ChangeGUIState(gs::CreditsScreen);
    seen += Shown(hub->referenceToCreditsBigfoot);
  }
  EXPECT_GT(seen, 60);
  EXPECT_LT(seen, 145);
}

TEST_F(Screens, TheSecondMapRequestShowsTheWorldMapWithLockedMapsMarked) {
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  // With the tutorial already done, the request reaches the world map instead of starting the
  // tutorial level.
  hub->completedTutorial = true;
  hub->exp = 10;  // Forest Pond, Pine Creek, Beaver Pond and Falls Creek are open
  // The map objects are looked up by name, so they must exist before the screen is requested. Each
  // place gets its own child lock, and all the locks share one name.
  for (const game::MapListEntry& m : game::kMapList) {
    qe::ObjectRef place = Make(game::MapPlaceName(m.levelName));
    engine.scene().CreateObject(game::kMapPlaceLockName, place);
    Make(game::MapButtonName(m.levelName));
    Make(game::MapLockedNoticeName(m.levelName));
  }
  hub->ChangeGUIState(gs::SelectMapScreen);
  EXPECT_EQ(ShownPanels(), std::vector<int>{4});
  for (const game::MapListEntry& m : game::kMapList) {
    qe::Scene& s = engine.scene();
    bool open =
        std::string(m.levelName) == "Forest Pond" || std::string(m.levelName) == "Pine Creek" ||
        std::string(m.levelName) == "Beaver Pond" || std::string(m.levelName) == "Falls Creek";
    // Find has to return inactive objects too, since the button of a locked map and the notice of
    // an open one are switched off when they are looked up here.
    EXPECT_EQ(s.Find(game::MapButtonName(m.levelName))->activeSelf(), open) << m.levelName;
    EXPECT_EQ(s.Find(game::MapLockedNoticeName(m.levelName))->activeSelf(), !open) << m.levelName;
    // Because the lock's name is the same for every map, it is reached through its place; a search
    // of the whole scene couldn't tell which map it belonged to.
    EXPECT_EQ(
        s.Find(game::MapPlaceName(m.levelName))->FindChild(game::kMapPlaceLockName)->activeSelf(),
        !open)
        << m.levelName;
  }
}

TEST_F(Screens, EscapeLeadsBackFromEachScreen) {
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  hub->PlayerInRangeOfWater = true;
  struct Case {
    int from;
    int fishing;
    int to;  // the state afterwards; equal to from when Escape is ignored
  };
  // The fishing value matters in the Fishing rows: Escape leaves while the cast is still being
  // prepared, but is ignored in WaitingToBite4.
  const Case cases[] = {
      {gs::Playing, fs::Nothing, gs::TackleBoxScreen},
      {gs::TackleBoxScreen, fs::Nothing, gs::Playing},
      {gs::SelectMapScreen, fs::Nothing, gs::TitleScreen},
      {gs::CreditsScreen, fs::Nothing, gs::TitleScreen},
      {gs::TrophyRoomScreen, fs::Nothing, gs::TitleScreen},
      {gs::TutorialScreen, fs::Nothing, gs::TitleScreen},
      {gs::ShopScreen, fs::Nothing, gs::TackleBoxScreen},
      {gs::Fishing, fs::WaitingToCast1, gs::Playing},
      {gs::Fishing, fs::WaitingToActuallyCast, gs::Playing},
      {gs::Fishing, fs::WaitingToBite4, gs::Fishing},
      {gs::TitleScreen, fs::Nothing, gs::TitleScreen},
      {gs::HintsScreen, fs::Nothing, gs::TitleScreen},  // from the main page
      {gs::CaughtFishScreen, fs::Nothing, gs::CaughtFishScreen},
  };
  HoldEscape(true);
  for (const Case& c : cases) {
    // The state is written directly, without entry steps, so each row tests Escape alone and
    // doesn't depend on how the row before it ended.
    hub->guiState = c.from;
    hub->fishingState = c.fishing;
    // 16 is the lowest count at which Escape acts. An accepted press sets it back to 0 and an
    // ignored one leaves it at 16, which is how the check below tells the two apart.
    hub->clickDelay = 16;
    hub->EscapeKeyStep();
    EXPECT_EQ(hub->guiState, c.to) << c.from << "/" << c.fishing;
    EXPECT_EQ(hub->clickDelay, c.to == c.from ? 16 : 0) << c.from << "/" << c.fishing;
  }

  // Not before the debounce has run out, and not without the key.
  hub->guiState = gs::Playing;
  // One below the limit, with the key still held from the loop above, so only the debounce can
  // stop the change.
  hub->clickDelay = 15;
  hub->EscapeKeyStep();
  EXPECT_EQ(hub->guiState, gs::Playing);
  HoldEscape(false);
  engine.input().BeginFrame(1.0f / 60);
  // The count is now high enough, so only the released key keeps the state from changing.
  hub->clickDelay = 100;
  hub->EscapeKeyStep();
  EXPECT_EQ(hub->guiState, gs::Playing);
}

TEST_F(Screens, HoldingEscapeTogglesTheTackleBoxEverySixteenSteps) {
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  hub->ChangeGUIState(gs::Playing);
  HoldEscape(true);
  std::vector<int> changes;
  int last = hub->guiState;
  for (int step = 1; step <= 40; ++step) {
    // Step 1 raises the count to 101, so Escape acts and resets it to 0. Steps 2 to 17 bring it
    // back to 16, which triggers the next change at 17, and the one after comes at 33. Three
    // toggles starting from Playing end in the tackle box.
    ++hub->clickDelay;  // the physics step counts before anything else
    hub->EscapeKeyStep();
    if (hub->guiState != last) changes.push_back(step);
    last = hub->guiState;
  }
  // clickDelay starts at 100 here, so the first press acts at once.
  EXPECT_EQ(changes, (std::vector<int>{1, 17, 33}));
  EXPECT_EQ(hub->guiState, gs::TackleBoxScreen);
}

TEST_F(Screens, TheReadoutShowsExperienceOrGoldCappedAt999) {
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  hub->gold = 1500;
  hub->exp = 12;
  // Type 1 shows gold and 0 shows experience. Starting on gold proves that entering the screen
  // resets the choice.
  hub->tackleScreenShowExporGoldType = 1;
  hub->ChangeGUIState(gs::TackleBoxScreen);
  EXPECT_EQ(hub->tackleScreenShowExporGoldType, 0) << "the box opens on experience";
  EXPECT_EQ(Text(hub->referenceToInventoryGoldText), "经验 12");
  EXPECT_EQ(hub->gold, 1500) << "gold is only capped once it is shown";

  // Showing a value caps the stored number as well as the text: 1500 gold becomes 999 for good,
  // and the same happens to experience below.
  hub->SwitchToDisplayExpOrGold();
  EXPECT_EQ(Text(hub->referenceToInventoryGoldText), "金币 999");
  EXPECT_EQ(hub->gold, 999);

  hub->exp = 4000;
  hub->SwitchToDisplayExpOrGold();
  EXPECT_EQ(Text(hub->referenceToInventoryGoldText), "经验 999");
  EXPECT_EQ(hub->exp, 999);

  // This moves the readout to gold first, so that the reset has a change to undo.
  hub->SwitchToDisplayExpOrGold();
  hub->ResetDisplayExpOrGold();
  EXPECT_EQ(hub->tackleScreenShowExporGoldType, 0);
  EXPECT_EQ(Text(hub->referenceToInventoryGoldText), "经验 999");

  // Any other readout type is left alone by all three.
  hub->tackleScreenShowExporGoldType = 7;
  // Gold is raised above the cap so that an unwanted update would show twice, as a stored 999 and
  // as new text. Instead the text stays as the reset left it.
  hub->gold = 5000;
  hub->SwitchToDisplayExpOrGold();
  hub->UpdateDisplayExpOrGold();
  EXPECT_EQ(hub->tackleScreenShowExporGoldType, 7);
  EXPECT_EQ(hub->gold, 5000);
  EXPECT_EQ(Text(hub->referenceToInventoryGoldText), "经验 999");
}

TEST_F(Screens, QuitAndDeclineCloseTheGameOnlyWhenTheyShould) {
  // With link opening turned off, these calls can't launch a browser on the machine running the
  // tests.
  engine.platform().SetOpenUrlEnabled(false);
  hub->QuitGame();
  EXPECT_FALSE(engine.platform().quitRequested()) << "quitting waits for the agreement";
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  hub->QuitGame();
  EXPECT_TRUE(engine.platform().quitRequested());

  // The first engine has already recorded a quit request, so declining is tested on a second
  // engine whose flag is still clear. This hub has none of its panel or popup references set, so
  // declining must also work without them.
  qe::Engine other(Headless());
  qe::ObjectRef player = other.scene().CreateObject("Player");
  player->SetActive(false);
  auto& h = player->AddComponent<PlayerController>();
  // The flag starts as true so that the check below shows declining withdraws an agreement given
  // earlier.
  h.agreedToPrivacyPolicyAndTermsOfService = true;
  h.DeclinePrivacyPolicyAndTermsOfService();
  EXPECT_FALSE(h.agreedToPrivacyPolicyAndTermsOfService);
  EXPECT_TRUE(other.platform().quitRequested());
}

}  // namespace
