// The title on the real game: nothing moves before the agreement; the clouds, the backdrop,
// the button group, the birds and the hawk keep their timings; a click brings the buttons up
// early; the sound and vibration settings show on their buttons and survive a restart; the
// vibration button is a phone's only; declining is never saved.
#include <gtest/gtest.h>

#include <unistd.h>
#include "GameTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"

namespace {

namespace fs = std::filesystem;
namespace gs = game::guiStates;
using game::PlayerController;

// The prefix keeps these folders apart from those of other tests. Tests that restart the game keep
// the path and build a second game on it.
fs::path FreshDir(const std::string& name) {
  return gametest::FreshDir("title-" + name);
}

// The whole game with its save in dir, started as a player starts it.
struct Game : gametest::BuiltGame {
  explicit Game(const fs::path& dir, qe::PlatformKind kind = qe::PlatformKind::Desktop,
                bool rendered = false)
      : BuiltGame(rendered
                      ? gametest::GameOptions(9).Saves(dir.string()).On(kind).NotAgreed().Rendered()
                      : gametest::GameOptions(9).Saves(dir.string()).On(kind).NotAgreed()) {
    engine->StepOnce();  // start-up
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->StepOnce();
  }
  qe::SpritePtr Picture(const qe::ObjectRef& r) const {
    auto* img = r ? r->GetComponent<qe::UIImage>() : nullptr;
    return img ? img->sprite : nullptr;
  }
  // The index of r's picture in list, or -1.
  int Frame(const qe::ObjectRef& r, const std::vector<qe::SpritePtr>& list) const {
    qe::SpritePtr p = Picture(r);
    for (size_t i = 0; i < list.size(); ++i)
      if (p && list[i] == p) return static_cast<int>(i);
    return -1;
  }
  static qe::Vec2 At(const qe::ObjectRef& r) {
    return r->GetComponent<qe::RectTransform>()->anchoredPosition;
  }
  bool ButtonsShown() const { return hub->referenceToTitleButtons->activeInHierarchy(); }
  // Presses and releases the left button at the middle of a control, a frame each.
  void Click(const char* name) {
    qe::Rect r = engine->scene().Find(name)->GetComponent<qe::RectTransform>()->ScreenRect();
    qe::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    engine->input().MouseMoveEvent(p);
    engine->input().MouseButtonEvent(true, p);
    engine->StepOnce();
    engine->input().MouseButtonEvent(false, p);
    engine->StepOnce();
  }
};

TEST(Title, NothingMovesBeforeTheAgreement) {
  Game g(FreshDir("still"));
  PlayerController& h = *g.hub;
  ASSERT_TRUE(h.referenceToAgreementPopup->activeSelf());
  const qe::Vec2 bird = Game::At(h.titleBird1Reference), hawk = Game::At(h.titleHawkReference);
  g.Steps(200);
  EXPECT_EQ(h.titleScreenCounter, 0);
  // State 1 means the clouds are still to open; the later tests see -1 once they have.
  EXPECT_EQ(h.titleCloudsAnimationState, 1);
  EXPECT_EQ(g.Frame(h.titleCloudsReference, h.titleCloudsAnimationSprites), 0);
  EXPECT_EQ(g.Frame(h.TitleReference, h.titleScreenBGSprites), 0);
  EXPECT_FALSE(g.ButtonsShown());
  EXPECT_EQ(Game::At(h.titleBird1Reference), bird);
  EXPECT_EQ(Game::At(h.titleHawkReference), hawk);
  // The state change is asked of the hub directly, so the refusal is shown to lie there and not
  // just in the popup covering the buttons.
  h.ChangeGUIState(gs::SelectMapScreen);
  EXPECT_EQ(h.guiState, gs::TitleScreen) << "only the popup works";
}

TEST(Title, CloudsBackdropAndButtonsKeepTheirTimingsAfterAcceptanceAndReEntry) {
  Game g(FreshDir("timings"));
  PlayerController& h = *g.hub;
  g.Click("Accept Button");
  ASSERT_TRUE(h.agreedToPrivacyPolicyAndTermsOfService);
  // The first round follows the acceptance and the second a fresh entry to the title; both must
  // give the same timings.
  for (int entry = 0; entry < 2; ++entry) {
    if (entry == 1) h.ChangeGUIState(gs::TitleScreen);
    const int start = h.titleScreenCounter;
    // The cloud timer keeps what it held when the title was entered.
    const int carried = h.titleCloudsAnimationCounter;
    std::vector<int> clouds, backdrop;
    int buttonsAt = -1;
    // The animation is driven directly instead of through engine steps, so one pass is exactly one
    // count. The end at 130 covers the last backdrop check, at step 125.
    for (int s = start + 1; s <= 130; ++s) {
      h.TitleAnimationStep();
      // Pictures are recorded as list indexes. With nothing carried over, step 12 should give
      // cloud frame 2, and from step 30 on frame 6 stays.
      clouds.push_back(g.Frame(h.titleCloudsReference, h.titleCloudsAnimationSprites));
      backdrop.push_back(g.Frame(h.TitleReference, h.titleScreenBGSprites));
      // Only the first step with the buttons up is kept, since they stay up afterwards.
      if (buttonsAt < 0 && g.ButtonsShown()) buttonsAt = s;
    }
    EXPECT_EQ(buttonsAt, 90) << "entry " << entry;
    // The accepting click came after its frame's physics step: the intro starts from 0.
    ASSERT_EQ(start, 0);
    // One frame more every 5 steps, up to frame 6.
    for (int s = 1; s <= 40; ++s)
      EXPECT_EQ(clouds[static_cast<size_t>(s - 1)], std::min((s + carried) / 5, 6)) << "step " << s;
    EXPECT_EQ(h.titleCloudsAnimationState, -1);
    // The backdrop is still until the buttons come, then loops 1..5, 6 steps a frame.
    const auto bgAt = [&](int s) { return backdrop[static_cast<size_t>(s - start - 1)]; };
    // Steps 89 and 90 pin the change to the very step on which the buttons appear. This first
    // showing of frame 1 is shorter than the rest, ending at step 95.
    EXPECT_EQ(bgAt(89), 0);
    EXPECT_EQ(bgAt(90), 1);
    EXPECT_EQ(bgAt(94), 1);
    // The expected frame starts at 2 and wraps after 5: k = 3 at step 113 gives 5, k = 4 at step
    // 119 would give 6 and so becomes 1, and k = 5 gives 2 again.
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(bgAt(95 + 6 * k), k % 5 + 2 > 5 ? 1 : k % 5 + 2) << "step " << 95 + 6 * k;
  }
}

TEST(Title, BirdsBeatTheirWingsAndComeBackFromFarLeft) {
  Game g(FreshDir("birds"));
  PlayerController& h = *g.hub;
  h.AcceptPrivacyPolicyAndTermsOfService();
  h.ChangeGUIState(gs::TitleScreen);
  // The clouds need about thirty steps to reach their last frame, so 35 is past their opening and
  // only a few steps into the flight.
  for (int s = 0; s < 35; ++s) h.TitleAnimationStep();
  // The clouds have opened: the flock starts again near x = -600.
  ASSERT_EQ(h.titleCloudsAnimationState, -1);
  EXPECT_NEAR(Game::At(h.titleBird1Reference).x, -600, 5);
  EXPECT_NEAR(Game::At(h.titleBird1Reference).y, -170, 5);
  EXPECT_NEAR(Game::At(h.titleBird2Reference).x, -575, 5);
  EXPECT_NEAR(Game::At(h.titleBird3Reference).y, -130, 5);

  // Each bird shows frames 1..8 in turn, 10 steps each, over and over.
  std::vector<int> frames;
  std::vector<int> held;
  std::vector<bool> afterReset;
  int last = g.Frame(h.titleBird2Reference, h.titleBird2AnimationSprites);
  int steps = 0, passes = 0;
  bool reset = false;
  float before = Game::At(h.titleBird1Reference).x;
  // From -600 to 1000 at 2 a step is 800 steps, and from -2100 it is 1550. So 1700 steps hold the
  // first restart but not the second.
  for (int s = 0; s < 1700; ++s) {
    h.TitleAnimationStep();
    ++steps;
    const float x = Game::At(h.titleBird1Reference).x;
    // The flock flies to the right only, so a smaller x can only mean a restart.
    if (x < before) {
      // Bird 1 reached x = 1000 and the flock went back to the far start.
      ++passes;
      reset = true;
      // The restart hides the last position, so it is worked out as one more move of 2, which must
      // land within about a unit of 1000.
      EXPECT_NEAR(before + 2, 1000, 1.01f);
      EXPECT_NEAR(x, -2100, 5);
      // The 2 added to birds 2 and 3 is one move already made within the restarting step. They
      // keep their places 25 ahead of and 25 behind bird 1.
      EXPECT_NEAR(Game::At(h.titleBird2Reference).x, -2075 + 2, 5);
      EXPECT_NEAR(Game::At(h.titleBird3Reference).x, -2125 + 2, 5);
    } else {
      EXPECT_FLOAT_EQ(x - before, 2);
    }
    before = x;
    const int f = g.Frame(h.titleBird2Reference, h.titleBird2AnimationSprites);
    if (f != last) {
      frames.push_back(f);
      // This is how long the previous picture was up, not the new one. The first entry is cut
      // short by where the recording began, so the checks start at index 1.
      held.push_back(steps);
      afterReset.push_back(reset);
      steps = 0;
      reset = false;
      last = f;
    }
  }
  EXPECT_EQ(passes, 1) << "the first pass takes about 800 steps, the next about 1550";
  // This guards the loop below, which would pass without checking anything if the wings never
  // moved.
  ASSERT_GT(frames.size(), 20u);
  // A pass's restart draws a new frame timer and begins the beat again.
  for (size_t i = 1; i < frames.size(); ++i) {
    if (afterReset[i]) continue;
    // The remainder makes the wrap: 7 is followed by 8, and 8 by 1.
    EXPECT_EQ(frames[i], frames[i - 1] % 8 + 1) << i;
    EXPECT_EQ(held[i], 10) << i;
  }
}

// The fliers are drawn where they fly: two units a step to the right on the screen.
TEST(Title, TheFliersAreDrawnWhereTheyFly) {
  Game g(FreshDir("drawn-fliers"), qe::PlatformKind::Desktop, true);
  PlayerController& h = *g.hub;
  h.AcceptPrivacyPolicyAndTermsOfService();
  h.ChangeGUIState(gs::TitleScreen);
  g.Steps(400);  // the clouds open and the flock is well on screen
  const float unit = h.referenceToTitleButtons->GetComponent<qe::RectTransform>()->scaleFactor();
  for (const qe::ObjectRef& flier : {h.titleBird1Reference, h.titleBird3Reference}) {
    const auto before = g.Drawn(flier);
    const float from = Game::At(flier).x;
    g.Steps(20);
    const auto after = g.Drawn(flier);
    ASSERT_TRUE(before && after) << "on screen";
    const float moved = Game::At(flier).x - from;
    ASSERT_GT(moved, 0) << "still flying";
    // Wing beats change the picture's width, so the middles are compared.
    EXPECT_NEAR((after->x + after->w / 2) - (before->x + before->w / 2), moved * unit, 6);
  }
}

TEST(Title, TheHawkSoarsThroughSeventeenFramesFromFarLeft) {
  Game g(FreshDir("hawk"));
  PlayerController& h = *g.hub;
  h.AcceptPrivacyPolicyAndTermsOfService();
  h.ChangeGUIState(gs::TitleScreen);
  EXPECT_NEAR(Game::At(h.titleHawkReference).x, -2400, 5) << "the hawk enters from the far start";
  EXPECT_NEAR(Game::At(h.titleHawkReference).y, -170, 10);
  std::vector<int> frames;
  std::vector<bool> afterReset;
  // The value -2 is one that Frame does not return, so the first step is recorded in any case,
  // even if no picture matches.
  int last = -2, resets = 0;
  bool reset = false;
  float before = Game::At(h.titleHawkReference).x;
  for (int s = 0; s < 1800; ++s) {
    h.TitleAnimationStep();
    const float x = Game::At(h.titleHawkReference).x;
    if (x < before) {
      ++resets;
      reset = true;
      EXPECT_NEAR(x, -2400, 5);
    }
    before = x;
    // The hawk's pictures are looked up in titleBird1AnimationSprites, despite that list's name.
    const int f = g.Frame(h.titleHawkReference, h.titleBird1AnimationSprites);
    if (f != last) {
      frames.push_back(f);
      afterReset.push_back(reset);
      // The mark is cleared only when a frame is recorded, so a restart between two changes is
      // passed on to the next recorded frame.
      reset = false;
    }
    last = f;
  }
  EXPECT_EQ(resets, 1);
  ASSERT_GT(frames.size(), 40u);
  // The first two records are left out as a pair because the opening one is only where the
  // recording began. After that 16 leads to 17 and 17 back to 1.
  for (size_t i = 2; i < frames.size(); ++i)
    if (!afterReset[i]) {
      EXPECT_EQ(frames[i], frames[i - 1] % 17 + 1) << i;
    }
}

TEST(Title, AClickDuringTheIntroBringsTheButtonsUpButTheAcceptingClickDoesNot) {
  Game g(FreshDir("skip"));
  PlayerController& h = *g.hub;
  g.Click("Accept Button");
  // Ten steps are far short of the ninety after which the buttons come by themselves.
  g.Steps(10);
  EXPECT_FALSE(g.ButtonsShown()) << "the click that accepted does not skip the intro";
  g.Click("Title Logo");
  g.Steps(1);
  EXPECT_TRUE(g.ButtonsShown());
  EXPECT_EQ(h.titleCloudsAnimationState, -1) << "the clouds are open too";
  EXPECT_EQ(h.guiState, gs::TitleScreen) << "the skipping click pressed no button";
  // A key does the same after re-entry.
  h.ChangeGUIState(gs::TitleScreen);
  // These steps put the key press clearly after the entry. The total stays so small that the
  // buttons below can only be due to the key.
  g.Steps(2);
  g.engine->input().KeyEvent(qe::Key::Space, true);
  g.Steps(2);
  g.engine->input().KeyEvent(qe::Key::Space, false);
  EXPECT_TRUE(g.ButtonsShown());
}

TEST(Title, TheSettingsShowOnTheirButtonsAndSurviveARestart) {
  // Both games share this folder. The inner block ends the first one before the second is built,
  // so settings can pass between them only through the save.
  const fs::path d = FreshDir("settings");
  {
    Game g(d, qe::PlatformKind::Phone);
    PlayerController& h = *g.hub;
    h.AcceptPrivacyPolicyAndTermsOfService();
    ASSERT_TRUE(h.referenceToVibrationMutingButton->activeSelf()) << "a phone has the button";
    // Picture 0 stands for the setting on and picture 1 for muted.
    EXPECT_EQ(g.Picture(h.referenceToVibrationMutingButton), h.vibrationMutedGraphics[0]);
    h.ToggleMutedVibration();
    h.ToggleMutedAudio();
    EXPECT_EQ(g.Picture(h.referenceToVibrationMutingButton), h.vibrationMutedGraphics[1]);
    EXPECT_EQ(g.Picture(h.referenceToAudioMutingButton), h.audioMutedGraphics[1]);
  }
  Game g(d, qe::PlatformKind::Phone);
  PlayerController& h = *g.hub;
  EXPECT_TRUE(h.vibrationMuted && h.audioMuted);
  // No acceptance is given in this second game, so the closed popup shows that the agreement was
  // saved as well.
  EXPECT_FALSE(h.referenceToAgreementPopup->activeSelf());
  EXPECT_EQ(g.Picture(h.referenceToVibrationMutingButton), h.vibrationMutedGraphics[1]);
  EXPECT_EQ(g.Picture(h.referenceToAudioMutingButton), h.audioMutedGraphics[1]);
  // The saved mute has to reach the engine at start-up, not just the flag and the button's
  // picture.
  EXPECT_FLOAT_EQ(g.engine->audio().masterVolume(), 0.0f);
  h.ToggleMutedVibration();
  EXPECT_EQ(g.Picture(h.referenceToVibrationMutingButton), h.vibrationMutedGraphics[0]);
}

TEST(Title, ADesktopHidesTheVibrationButtonAndStillSavesTheSound) {
  const fs::path d = FreshDir("desktop");
  {
    Game g(d);
    PlayerController& h = *g.hub;
    h.AcceptPrivacyPolicyAndTermsOfService();
    EXPECT_FALSE(h.referenceToVibrationMutingButton->activeSelf());
    EXPECT_FALSE(g.Picture(h.referenceToVibrationMutingButton)) << "its picture is cleared";
    // A hundred steps take the intro past step 90. With the button group up, the vibration
    // button's absence cannot be put down to a hidden parent.
    for (int s = 0; s < 100; ++s) h.TitleAnimationStep();
    ASSERT_TRUE(g.ButtonsShown());
    EXPECT_FALSE(h.referenceToVibrationMutingButton->activeInHierarchy());
    h.ToggleMutedAudio();
  }
  Game g(d);
  EXPECT_TRUE(g.hub->audioMuted);
  EXPECT_FALSE(g.hub->referenceToVibrationMutingButton->activeSelf());
}

TEST(Title, DecliningClosesTheGameAndIsNotSaved) {
  const fs::path d = FreshDir("decline");
  // The name is written out here, so it has to follow any change to the hub's save file name.
  const fs::path save = d / "GlobalGameInformation_0.json";
  {
    Game g(d);
    // The result is optional, so the comparison below covers both cases: a file that was absent
    // stays absent, and one that existed keeps its text.
    const auto before = qe::Platform::ReadFile(save.string());
    g.Click("Decline Button");
    // Quitting is only a request on the platform, which is why the game's fields can still be read
    // after it.
    EXPECT_TRUE(g.engine->platform().quitRequested());
    EXPECT_FALSE(g.hub->agreedToPrivacyPolicyAndTermsOfService);
    EXPECT_EQ(qe::Platform::ReadFile(save.string()), before) << "declining writes nothing";
  }
  Game g(d);
  EXPECT_TRUE(g.hub->referenceToAgreementPopup->activeSelf()) << "asked again on the next start";
}

TEST(Title, TheLinksOpenTheGamesOwnPages) {
  Game g(FreshDir("links"));
  qe::Platform& p = g.engine->platform();
  // The canonical form resolves links and dots in the path, and it throws if the folder does not
  // exist. The expected address therefore needs the real legal folder among the assets.
  const std::string root = fs::canonical(g.engine->AssetPath("legal")).string();
  g.hub->OpenPrivacyPolicyLink();
  EXPECT_EQ(p.lastOpenedUrl(), qe::Platform::FileURL(root + "/privacy.html"));
  g.hub->OpenTermsOfServiceLink();
  EXPECT_EQ(p.lastOpenedUrl(), qe::Platform::FileURL(root + "/terms.html"));
}

}  // namespace
