// The fish art as shipped: every species and size has a controller whose states show that
// fish's own frames at its length, aiState and onHookState lead to their states, a leap plays
// once, and every catch picture is there.
#include <gtest/gtest.h>

#include "ArtTestSupport.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"

namespace {

// In fishTypes order.
const char* const kSpecies[] = {"rainbow_trout", "cutthroat_trout", "brown_trout",
                                "brook_trout",   "golden_trout",    "grayling",
                                "white_sucker",  "whitefish",       "lake_trout"};

// The length a fish of each size class reads at in the water, in pixels.
struct SizeClass {
  const char* name;
  // Both bounds are inclusive.
  int minLength, maxLength;
};
// The ranges leave gaps between them, so a frame drawn for a neighbouring size class fails the
// length check.
const SizeClass kSizes[] = {
    {"small", 10, 12}, {"medium", 16, 18}, {"large", 22, 26}, {"trophy", 32, 36}};

class FishArtTest : public arttest::ArtTest {
 protected:
  // Joins species and size into the asset's file name: "brook_trout" and "medium" give
  // art/fish/brook_trout_medium.controller.json.
  std::shared_ptr<const qe::AnimatorController> Load(const std::string& species,
                                                     const std::string& size) {
    return Controller("art/fish/" + species + "_" + size + ".controller.json");
  }
};

TEST_F(FishArtTest, EveryControllerShowsItsOwnFishAtItsLength) {
  const std::vector<std::string> kStates = {
      "Appear", "Idle",   "Swim", "Turn",       "Jump",        "After Jump",       "Spooked",
      "Strike", "Thrash", "Run",  "Head Shake", "Hooked Leap", "After Hooked Leap"};
  for (const char* species : kSpecies) {
    // Nine species in four sizes make 36 controllers, each loaded from its own file.
    for (const SizeClass& size : kSizes) {
      const std::string fish = std::string(species) + "_" + size.name;
      SCOPED_TRACE(fish);
      std::shared_ptr<const qe::AnimatorController> c;
      // A controller that fails to load throws. Stopping the test here keeps the null pointer from
      // being used below.
      ASSERT_NO_THROW(c = Load(species, size.name));
      EXPECT_EQ(c->states()[static_cast<size_t>(c->defaultState())].name, "Appear");
      for (const std::string& name : kStates) {
        int i = c->FindState(name);
        // FindState gives a negative index for a missing name, which would become a huge one after
        // the cast.
        ASSERT_GE(i, 0) << name;
        const qe::AnimationState& s = c->states()[static_cast<size_t>(i)];
        // Two frames are the least that can show movement, so a single still picture fails.
        ASSERT_GE(s.frames.size(), 2u) << name;
        for (const qe::SpritePtr& f : s.frames) {
          ASSERT_TRUE(f && f->valid()) << name;
          // The prefix includes species, size and the closing underscore, for example
          // "grayling_small_", so a frame borrowed from another fish or size is caught.
          EXPECT_TRUE(f->name.starts_with(fish + "_")) << name << " shows " << f->name;
        }
      }
      // Pointing up, so a swimming fish's height is its length.
      const qe::AnimationState& swim = c->states()[static_cast<size_t>(c->FindState("Swim"))];
      for (const qe::SpritePtr& f : swim.frames) {
        EXPECT_GE(f->rect.h, size.minLength) << f->name;
        EXPECT_LE(f->rect.h, size.maxLength) << f->name;
        // Holds for a fish pointing up; a frame drawn sideways would be wider than it is high.
        EXPECT_LT(f->rect.w, f->rect.h) << f->name;
      }
    }
  }
}

TEST_F(FishArtTest, TheFishStateFollowsAiStateAndOnHookState) {
  struct Move {
    // Both values are written on each move, so a row gives the full input and nothing carries over
    // from the row before.
    int aiState, onHookState;
    float seconds;
    const char* state;
  };
  struct Scenario {
    const char* name;
    std::vector<Move> moves;
  };
  // Three scenarios open with a full second at 0, 0 to get past Appear, which still shows after
  // 0.3 s. In the leap scenario, holding aiState at 25 ends in After Jump and stays there; only
  // going to 10 and back to 25 starts another Jump. On the hook, 3 and 4 both mean a leap:
  // changing 3 to 4 does not restart it, but going through 2 does.
  const Scenario scenarios[] = {
      {"a new fish fades in before it swims",
       {{10, 0, 0.3f, "Appear"}, {10, 0, 0.6f, "Swim"}, {0, 0, 0, "Idle"}}},
      {"roaming and the approach to the fly",
       {{0, 0, 1, "Idle"},
        {20, 0, 0, "Turn"},
        {40, 0, 0, "Swim"},
        {50, 0, 0, "Swim"},
        {60, 0, 0, "Swim"},
        {30, 0, 0, "Spooked"},
        {70, 0, 0, "Strike"}}},
      {"a leap plays once, however long the fish stays in it",
       {{0, 0, 1, "Idle"},
        {25, 0, 0.3f, "Jump"},
        {25, 0, 0.6f, "After Jump"},
        {25, 0, 2, "After Jump"},
        {10, 0, 0, "Swim"},
        {25, 0, 0, "Jump"}}},
      {"a hooked fish thrashes, shakes its head, runs and leaps",
       {{0, 0, 1, "Idle"},
        {100, 0, 0, "Thrash"},
        {100, 1, 0, "Head Shake"},
        {100, 2, 0, "Run"},
        {100, 3, 0.3f, "Hooked Leap"},
        {100, 3, 1, "After Hooked Leap"},
        {100, 4, 0, "After Hooked Leap"},
        {100, 2, 0, "Run"},
        {100, 4, 0, "Hooked Leap"},
        {10, 0, 1, "Swim"}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    engine.scene().DestroyAll();
    auto obj = engine.scene().CreateObject("fish");
    // One species and size stands in for the rest here; the other controllers are checked for
    // their states and frames, not played.
    qe::Animator& a = obj->AddComponent<qe::Animator>(Load("brook_trout", "medium"));
    // Lets the animator enter its default state before the first move sets any parameter.
    engine.Frame(1.0f / 60);
    for (const Move& m : s.moves) {
      a.SetInteger("aiState", m.aiState);
      a.SetInteger("onHookState", m.onHookState);
      // At least one frame runs, so a move of 0 s still gives the animator the chance to change
      // state.
      int frames = std::max(1, static_cast<int>(m.seconds * 60 + 0.5f));
      for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60);
      EXPECT_EQ(a.currentStateName(), m.state)
          << "aiState " << m.aiState << ", onHookState " << m.onHookState;
    }
  }
}

TEST_F(FishArtTest, EveryCatchPictureIsThereAndGrowsWithTheSize) {
  for (const char* species : kSpecies) {
    SCOPED_TRACE(species);
    // Starts over for each species. Zero makes the small picture pass with any positive width, and
    // the next two must each beat the one before.
    int lastWidth = 0;
    // Catch pictures are asked for in three sizes; trophy, the fourth fish size, is not among
    // them.
    for (const char* size : {"small", "medium", "large"}) {
      std::string error;
      // TryGet hands back its reason in error rather than throwing, so the assertion can print it
      // with the size.
      qe::SpritePtr p = engine.renderer().sprites().TryGet(
          std::string("art/fish/catch.pxl#") + species + "_" + size, &error);
      ASSERT_TRUE(p && p->valid()) << size << ": " << error;
      EXPECT_GT(p->rect.w, lastWidth) << size;
      EXPECT_GT(p->rect.w, 2 * p->rect.h) << size;  // a side view, head to tail
      lastWidth = p->rect.w;
    }
    // The widths have been rising, so lastWidth is now the large picture's, and one check bounds
    // all three sizes at 100 pixels.
    EXPECT_LE(lastWidth, 100);
  }
}

}  // namespace
