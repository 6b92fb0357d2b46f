// The sound player in the whole game: the start-up music, ambience on map switches and back
// on the map screen, footsteps by ground, the refused-map buzz and the mute setting.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "engine/Engine.h"
#include "engine/ui/UIImage.h"
#include "game/audio/AudioScript.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"

namespace {

using game::PlayerController;

// The built game with a shortcut to its sound player. `audio` is taken once from the hub and stays
// null when there is no hub, which is why the first test asserts it before following it.
struct Game : gametest::BuiltGame {
  game::AudioScript* audio = nullptr;

  Game() : BuiltGame(3) { audio = hub ? hub->audio() : nullptr; }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->StepOnce();
  }
  // Gives an empty string for a null reference, a source that is not playing or one without a
  // clip. Comparing the result with a clip name therefore checks in one go that the source sounds
  // and what it sounds.
  std::string ClipOf(const qe::Ref<qe::AudioSource>& s) const {
    return s && s->isPlaying() && s->clip() ? s->clip()->name() : "";
  }
  // The 40 steps let the fades started by the switch run out, so callers see settled sources.
  void Enter(const std::string& map) {
    hub->clickDelay = 100;
    hub->SwitchToLevel(map);
    Steps(40);
  }
};

TEST(AudioGame, TheTitleMusicAndTheOpeningFlourishPlayAtStartUp) {
  Game g;
  ASSERT_TRUE(g.audio);
  g.Steps(60);
  EXPECT_EQ(g.ClipOf(g.audio->musicSource), "title_music");
  EXPECT_NEAR(g.audio->musicSource->volume(), 0.4f, 0.02f);
  EXPECT_FALSE(g.audio->ambientSource->isPlaying());
  qe::GameObject* sys = g.engine->scene().Find("System").get();
  ASSERT_TRUE(sys);
  // Only the clip it holds is checked, not whether it is playing, so the test does not depend on
  // the flourish lasting through the 60 steps.
  auto* flourish = sys->GetComponent<qe::AudioSource>();
  ASSERT_TRUE(flourish && flourish->clip());
  EXPECT_EQ(flourish->clip()->name(), "startup_sting");
}

TEST(AudioGame, EveryMapHasItsOwnAmbienceAndTheMapScreenBringsTheMusicBack) {
  struct Case {
    const char* level;
    const char* clip;
    float volume;
  } cases[] = {
      {"Beaver Pond", "ambience_0", 1},         {"Falls Creek", "ambience_3", 0.4f},
      {"Forest Pond", "ambience_5", 1},         {"Cave Rocky Canyon", "ambience_16", 1},
      {"Enter Redrock Cave", "ambience_12", 1}, {"Enter Alpine Cave", "ambience_11", 1},
      {"Exit Alpine Cave", "ambience_1", 1},    {"Tutorial", "ambience_3", 0.4f},
  };
  // One game serves every case, so each pass after the first enters its map with the title music
  // running and must silence it again.
  Game g;
  g.hub->exp = 10000;  // every map open
  for (const Case& c : cases) {
    g.Enter(c.level);
    EXPECT_EQ(g.ClipOf(g.audio->ambientSource), c.clip) << c.level;
    // A fade can end up to one frame's rise above its top, about 0.033 at 60 frames a second,
    // hence the margin of 0.04.
    EXPECT_NEAR(g.audio->ambientSource->volume(), c.volume, 0.04f) << c.level;
    EXPECT_FALSE(g.audio->musicSource->isPlaying()) << c.level;
    // Set on each pass, so whatever entering the level did to the flag, it is true when the map
    // screen is asked for.
    g.hub->completedTutorial = true;
    g.hub->ChangeGUIState(game::guiStates::SelectMapScreen);
    g.Steps(40);
    EXPECT_EQ(g.ClipOf(g.audio->musicSource), "title_music") << c.level;
    EXPECT_FALSE(g.audio->ambientSource->isPlaying()) << c.level;
  }
}

TEST(AudioGame, ACaveEntranceAndALockedMapAnswerWithTheirSounds) {
  Game g;
  // Throws away what was requested during start-up, so the next Take returns only the sounds of
  // the refused switch.
  g.engine->soundRequests().Take();
  g.hub->exp = 0;
  // Assigned directly instead of through ChangeGUIState, so nothing that call does can add to the
  // two requests counted below.
  g.hub->guiState = game::guiStates::SelectMapScreen;
  g.hub->clickDelay = 100;
  g.hub->SwitchToLevel("Rocky Canyon");  // locked without experience
  auto req = g.engine->soundRequests().Take();
  ASSERT_EQ(req.size(), 2u);
  EXPECT_EQ(req[0].name, "Turn Page");
  EXPECT_FLOAT_EQ(req[0].volume, 0.2f);
  EXPECT_EQ(req[1].name, "Errored");
  EXPECT_FLOAT_EQ(req[1].volume, 0.7f);

  // Experience is still 0 here: the cave entrance lets the angler in where Rocky Canyon refused.
  g.Enter("Cave Rocky Canyon");
  req = g.engine->soundRequests().Take();
  ASSERT_FALSE(req.empty());
  // Only the last request counts, since the switch and its 40 steps may ask for other sounds
  // first.
  EXPECT_EQ(req.back().name, "Rocky Cave");
  EXPECT_FLOAT_EQ(req.back().volume, 0.9f);
  EXPECT_NEAR(req.back().x, 1.35f, 1e-4);  // at the angler's new place
}

TEST(AudioGame, WalkingPlaysTheFootstepsOfTheGround) {
  struct Case {
    const char* level;
    bool wading;
    const char* sounding;
  } cases[] = {{"Forest Pond", false, "footsteps-grass"},
               {"Alpine Lake", false, "footsteps-snow"},
               {"Enter Alpine Cave", false, "footsteps-snow"},
               {"Beaver Pond", true, "footsteps-water"}};
  for (const Case& c : cases) {
    Game g;
    g.hub->exp = 10000;
    g.Enter(c.level);
    g.engine->input().KeyEvent(qe::Key::D, true);
    // Set by hand right before the one fixed step that picks the loop, so the angler need not
    // actually stand in water.
    g.hub->isWalkingOnWater = c.wading;
    g.engine->FixedStep();  // the walk and the footsteps of this step
    g.engine->Frame(1.0f / 60);
    // Labels of all sounding loops are joined, so two loops at once give a longer string and fail
    // the comparison just as silence does.
    std::string sounding;
    for (auto& r : {g.audio->walkingOnGrassSource, g.audio->walkingOnWaterSource,
                    g.audio->walkingOnSnowSource})
      if (r->isPlaying()) sounding += r->label();
    EXPECT_EQ(sounding, c.sounding) << c.level;
    g.engine->input().KeyEvent(qe::Key::D, false);
    g.Steps(3);
    for (auto& r : {g.audio->walkingOnGrassSource, g.audio->walkingOnWaterSource,
                    g.audio->walkingOnSnowSource})
      EXPECT_FALSE(r->isPlaying()) << c.level << " still walking";
  }
}

TEST(AudioGame, MutingSilencesTheMixerAndShowsOnItsButton) {
  Game g;
  auto* image = g.hub->referenceToAudioMutingButton->GetComponent<qe::UIImage>();
  ASSERT_TRUE(image);
  g.hub->ToggleMutedAudio();
  EXPECT_TRUE(g.hub->audioMuted);
  EXPECT_FLOAT_EQ(g.engine->audio().masterVolume(), 0.0f);
  // Graphic 1 stands for muted and graphic 0 for sounding; the second toggle must restore both the
  // picture and the full master volume.
  EXPECT_EQ(image->sprite, g.hub->audioMutedGraphics[1]);
  g.hub->ToggleMutedAudio();
  EXPECT_FLOAT_EQ(g.engine->audio().masterVolume(), 1.0f);
  EXPECT_EQ(image->sprite, g.hub->audioMutedGraphics[0]);
}

}  // namespace
