// The wildlife's animator controllers as shipped: the picture each pair of parameters the
// animals' behaviour sets leads to, and every animal standing on one ground point.
#include <gtest/gtest.h>

#include "ArtTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"

namespace {

// Loads the shipped animal controllers into the shared headless engine, sets integer parameters on
// an animator and checks which state and pictures result. The animated tests keep one order: make
// the animal, run a frame so it enters its default state, set parameters, then let it settle
// before reading the state. The ground point test needs no frames, as it only compares the pivots
// of the sprites on each animal's sheet.
struct Setting {
  const char* param;
  int value;
};

struct Case {
  const char* controller;
  // May be empty, which checks the state the controller starts in.
  std::vector<Setting> set;
  const char* state;
  // Checked besides the state's name, since a state can be named correctly and still hold the
  // wrong pictures.
  const char* firstFrame;
};

class WildlifeAnimationTest : public arttest::ArtTest {
 protected:
  qe::Animator& Make(const std::string& file) {
    auto controller = Controller(file);
    auto obj = engine.scene().CreateObject("animal");
    return obj->AddComponent<qe::Animator>(controller);
  }
  // Cuts down to whole frames with no minimum: 0.05 s runs 3 frames, but anything under a sixtieth
  // of a second would run none.
  void Settle(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.0f / 60);
  }
  // Finds the playing state's record by its name, to get at its frames. The animator must have run
  // a frame, because its state name is empty until then.
  const qe::AnimationState& Current(const qe::Animator& a) {
    for (const qe::AnimationState& s : a.controller()->states())
      if (s.name == a.currentStateName()) return s;
    // Records a failure without stopping, then returns the first state so that the caller still
    // has a valid reference.
    ADD_FAILURE() << "no state " << a.currentStateName();
    return a.controller()->states().front();
  }
};

const char* const kControllers[] = {
    "art/wildlife/beaver.controller.json",   "art/wildlife/mallard_duck.controller.json",
    "art/wildlife/squirrel.controller.json", "art/wildlife/rabbit.controller.json",
    "art/wildlife/elk.controller.json",      "world/bigfoot.controller.json"};

TEST_F(WildlifeAnimationTest, ParametersPickTheirPictures) {
  // For the land animals movingType picks the activity (0 moves, 5 stands or sits, 10 feeds) and
  // facingDirection the side. The beaver and the duck have only facingDirection set, where 5 means
  // diving and, for the beaver, 10 means under water.
  const Case cases[] = {
      {"art/wildlife/beaver.controller.json", {{"facingDirection", 2}}, "Swim Left", "swim_left_0"},
      {"art/wildlife/beaver.controller.json", {{"facingDirection", 5}}, "Dive", "dive_0"},
      {"art/wildlife/beaver.controller.json", {{"facingDirection", 10}}, "Under", "under_0"},
      {"art/wildlife/mallard_duck.controller.json",
       {{"facingDirection", 1}},
       "Swim Down",
       "swim_down_0"},
      {"art/wildlife/mallard_duck.controller.json", {{"facingDirection", 5}}, "Dive", "dive_0"},
      {"art/wildlife/squirrel.controller.json",
       {{"movingType", 0}, {"facingDirection", 3}},
       "Run Right",
       "walk_right_0"},
      {"art/wildlife/squirrel.controller.json",
       {{"movingType", 5}, {"facingDirection", 2}},
       "Sit Left",
       "sit_left"},
      {"art/wildlife/squirrel.controller.json",
       {{"movingType", 10}, {"facingDirection", 1}},
       "Nibble Down",
       "nibble_down_0"},
      {"art/wildlife/rabbit.controller.json",
       {{"movingType", 0}, {"facingDirection", 0}},
       "Hop Up",
       "hop_up_0"},
      {"art/wildlife/elk.controller.json",
       {{"movingType", 0}, {"facingDirection", 2}},
       "Walk Left",
       "walk_left_0"},
      {"art/wildlife/elk.controller.json",
       {{"movingType", 5}, {"facingDirection", 0}},
       "Stand Up",
       "stand_up"},
      {"art/wildlife/elk.controller.json",
       {{"movingType", 10}, {"facingDirection", 3}},
       "Graze Right",
       "graze_right_0"},
      // A bigfoot starts watching, facing right; it watches facing us whatever its course.
      {"world/bigfoot.controller.json", {}, "Watch Right", "stand"},
      {"world/bigfoot.controller.json", {{"facingDirection", 0}}, "Watch Up", "stand"},
      {"world/bigfoot.controller.json",
       {{"movingType", 0}, {"facingDirection", 1}},
       "Walk Down",
       "walk_down_0"},
      {"world/bigfoot.controller.json",
       {{"movingType", 5}, {"facingDirection", 3}},
       "Look Right",
       "stand_right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    // Animals from earlier cases stay in the scene, but each check reads only the animator made
    // here.
    qe::Animator& a = Make(c.controller);
    engine.Frame(1.0f / 60);
    for (const Setting& s : c.set) a.SetInteger(s.param, s.value);
    Settle(0.05f);
    EXPECT_EQ(a.currentStateName(), c.state);
    // This is the first frame of the state's list, not the one on show, so the time spent settling
    // does not matter.
    EXPECT_EQ(Current(a).frames.front()->name, c.firstFrame);
  }
}

TEST_F(WildlifeAnimationTest, DiveHoldsItsLastFrameThenTheRippleFollows) {
  qe::Animator& a = Make("art/wildlife/beaver.controller.json");
  engine.Frame(1.0f / 60);
  a.SetInteger("facingDirection", 5);
  Settle(1.0f);  // longer than the 30 steps a dive lasts
  EXPECT_EQ(a.currentStateName(), "Dive");
  // The dive is over by now. It has to rest on its final picture, not wrap round to the first,
  // until the parameter changes.
  EXPECT_EQ(a.currentFrame(), static_cast<int>(Current(a).frames.size()) - 1);
  a.SetInteger("facingDirection", 10);
  Settle(0.05f);
  EXPECT_EQ(a.currentStateName(), "Under");
}

// Each animal's frames share one ground point, so switching clips never makes it jump: the
// same pivot height above the bottom row, and the same distance from one side (the left
// facings may be the right ones mirrored). The whole sheet, as the maps show its stills too.
TEST_F(WildlifeAnimationTest, EveryFrameOfAnAnimalStandsOnOnePoint) {
  for (const char* file : kControllers) {
    SCOPED_TRACE(file);
    // An animator is made only as a way to its controller; no frame is run.
    qe::Animator& a = Make(file);
    const qe::SpritePtr& first = a.controller()->states().front().frames.front();
    // Pivots are fractions of the frame's size, so they are turned into pixels before frames of
    // different sizes are compared.
    float px = first->pivot.x * first->rect.w, py = first->pivot.y * first->rect.h;
    // The part of the reference before '#' names the sheet; the rest names the sprite in it.
    auto sheet = engine.renderer().sprites().Sheet(first->ref.substr(0, first->ref.find('#')));
    ASSERT_TRUE(sheet);
    for (const qe::SpritePtr& f : sheet->sprites) {
      float x = f->pivot.x * f->rect.w, y = f->pivot.y * f->rect.h;
      EXPECT_NEAR(y, py, 0.01f) << f->name;
      // Accepts the same distance from the left edge or from the right. If px is 5, a frame 20
      // wide passes with its pivot at 5, or at 15 when mirrored, as 20 - 15 = 5.
      bool same = std::fabs(x - px) < 0.01f || std::fabs((f->rect.w - x) - px) < 0.01f;
      EXPECT_TRUE(same) << f->name << " pivot x " << x << " vs " << px;
    }
    for (const qe::AnimationState& s : a.controller()->states())
      EXPECT_FALSE(s.frames.empty()) << s.name;
  }
}

}  // namespace
