// The angler's and the fly's animator controllers as shipped: the poses the game's parameters
// lead to, the cast playing through in order, and the fly's splash before its loop.
#include <gtest/gtest.h>

#include "ArtTestSupport.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"

namespace {

// One move of a scenario: set a parameter (bools as 0/1; none for a plain wait), let the
// animator run for some seconds, then expect a state.
struct Move {
  // Null marks a plain wait; Run then leaves the parameters as earlier moves set them.
  const char* param;
  int value;
  // Zero still runs one frame, which is enough for a transition to be taken.
  float seconds;
  const char* state;
};

// Logs every state entered, and plays the game's part that matters here: leaving
// "Cast Start *" moves the fishing state on to 12.
struct Recorder : qe::StateMachineBehaviour {
  Recorder(std::vector<std::string>* log, std::string state, bool castStart)
      : log(log), state(std::move(state)), castStart(castStart) {}
  void OnStateEnter(qe::Animator&) override { log->push_back(state); }
  void OnStateExit(qe::Animator& a) override {
    // Without this write fishingState would stay at the 20 that the cast test set, since no game
    // code runs here to advance it.
    if (castStart) a.SetInteger("fishingState", 12);
  }
  std::vector<std::string>* log;
  std::string state;
  bool castStart;
};

class AnglerAnimationTest : public arttest::ArtTest {
 protected:
  // Hooks a Recorder to each state the controller declares, so the log also catches states that
  // come and go between two checks.
  qe::Animator& Make(const std::string& file) {
    auto controller = Controller(file);
    auto obj = engine.scene().CreateObject("angler");
    qe::Animator& a = obj->AddComponent<qe::Animator>(controller);
    for (const qe::AnimationState& s : controller->states())
      a.AddBehaviour(
          s.name, std::make_shared<Recorder>(&entered, s.name, s.name.starts_with("Cast Start")));
    return a;
  }
  void Run(qe::Animator& a, const std::vector<Move>& moves) {
    // The animator enters its default state on its first frame, so that happens before any
    // parameter is changed.
    engine.Frame(1.0f / 60);
    for (const Move& m : moves) {
      if (m.param) {
        int i = a.controller()->FindParameter(m.param);
        // A negative index must not reach the lookup below. The assertion leaves Run only, so the
        // calling test carries on with its next scenario.
        ASSERT_GE(i, 0) << m.param;
        // The declared type picks the setter, because the animator ignores a bool written to an
        // int parameter.
        if (a.controller()->parameters()[static_cast<size_t>(i)].type ==
            qe::AnimatorParameter::Type::Bool)
          a.SetBool(m.param, m.value != 0);
        else
          a.SetInteger(m.param, m.value);
      }
      // Rounds to whole frames at 60 a second, with one as the least: 0.15 s gives 9.5, cut to 9,
      // while 0 s gives 0.5, cut to 0 and raised to 1.
      int frames = std::max(1, static_cast<int>(m.seconds * 60 + 0.5f));
      for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60);
      EXPECT_EQ(a.currentStateName(), m.state)
          << "after " << (m.param ? m.param : "waiting") << " " << m.value;
    }
  }
  // Names in order of entry, shared by the recorders of all states.
  std::vector<std::string> entered;
};

TEST_F(AnglerAnimationTest, ParametersLeadToTheirPoses) {
  struct Scenario {
    const char* name;
    std::vector<Move> moves;
  };
  // Parameters persist from move to move within a scenario. In the first, isWalking is still 1
  // when fishingState becomes 10, and Ready Up must win over walking. Scenarios that never set
  // facingDirection expect the Down poses. Netting must still show after 42 frames and have given
  // way to Caught 9 frames later.
  const Scenario scenarios[] = {
      {"walking only while not fishing",
       {{"facingDirection", 3, 0, "Idle Right"},
        {"isWalking", 1, 0, "Walk Right"},
        {"facingDirection", 0, 0, "Walk Up"},
        {"fishingState", 10, 0, "Ready Up"},
        {"isWalking", 0, 0, "Ready Up"},
        {"fishingState", 0, 0, "Idle Up"}}},
      {"aim, whip and back to aiming",
       {{"facingDirection", 2, 0, "Idle Left"},
        {"fishingState", 10, 0, "Ready Left"},
        {"fishingState", 20, 0, "Ready Left"},
        {"swiping", 1, 0.5f, "Whip Left"},
        {"swiping", 0, 0, "Ready Left"},
        {"swiping", 1, 0, "Whip Left"},
        {"fishingState", 10, 0, "Ready Left"}}},
      {"the fight follows the rod",
       {{"fishingState", 15, 0, "Fight Level Down"},
        {"rodState", 1, 0.3f, "Fight Up Down"},
        {"rodState", 2, 0, "Fight Down Down"},
        {"fishingState", 16, 0, "Fight Down Down"},
        {"rodState", 0, 0, "Fight Level Down"},
        {"fishingState", 14, 0, "Fight Level Down"},
        {"fishingState", 13, 0, "Waiting Down"},
        {"fishingState", 0, 0, "Idle Down"}}},
      {"netting plays once, then the catch is held up",
       {{"facingDirection", 0, 0, "Idle Up"},
        {"fishingState", 17, 0.7f, "Netting Up"},
        {nullptr, 0, 0.15f, "Caught Up"},
        {"fishingState", 18, 1.5f, "Caught Up"},
        {"fishingState", 19, 0, "Caught Up"},
        {"fishingState", 21, 0, "Waiting Up"},
        {"fishingState", 0, 0, "Idle Up"}}},
      {"a cast cut short",
       {{"fishingState", 20, 0, "Ready Down"},
        {"completedCast", 1, 0.3f, "Cast Release Down"},
        {"fishingState", 10, 0, "Ready Down"}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    // Parameters must not leak between scenarios, so the old angler goes and Make builds one with
    // default values.
    engine.scene().DestroyAll();
    Run(Make("art/angler/angler.controller.json"), s.moves);
  }
}

TEST_F(AnglerAnimationTest, TheCastPlaysThroughInOrder) {
  const std::string facings[] = {"Up", "Down", "Left", "Right"};  // facingDirection 0..3
  for (int n = 0; n < 4; ++n) {
    const std::string& F = facings[n];
    SCOPED_TRACE(F);
    engine.scene().DestroyAll();
    entered.clear();
    qe::Animator& a = Make("art/angler/angler.controller.json");
    // The state names point into temporary strings, which live until this whole statement ends.
    // Run finishes within it; a list of moves stored in a variable first would be left with
    // dangling pointers.
    Run(a, {{"facingDirection", n, 0, ("Idle " + F).c_str()},
            {"fishingState", 20, 0, ("Ready " + F).c_str()},
            {"swiping", 1, 0.4f, ("Whip " + F).c_str()},
            {"completedCast", 1, 0.1f, ("Cast Start " + F).c_str()},
            {nullptr, 0, 0.3f, ("Cast Release " + F).c_str()},
            {nullptr, 0, 0.5f, ("Waiting " + F).c_str()},
            {"fishingState", 13, 1.0f, ("Waiting " + F).c_str()}});
    // The recorder's 12 has to land before the last move writes 13; a later write would show up
    // here.
    EXPECT_EQ(a.GetInteger("fishingState"), 13);
    // After Cast falls between two checks of the moves, so only the log can prove it was passed.
    // Ending on Waiting also shows that nothing new was entered during the final second.
    std::vector<std::string> tail(entered.end() - 4, entered.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Cast Start " + F, "Cast Release " + F,
                                              "After Cast " + F, "Waiting " + F}));
  }
}

TEST_F(AnglerAnimationTest, TheFlySplashesThenFloatsOrSinks) {
  for (int fly : {0, 1, 3}) {
    SCOPED_TRACE(fly);
    engine.scene().DestroyAll();
    qe::Animator& a = Make("art/fishing/fly.controller.json");
    // Set before the first frame, so the value is already there while Land plays; it must not cut
    // the splash short.
    a.SetInteger("flyIndicatorState", fly);
    const char* loop = fly == 0 ? "Dry Fly" : "Wet Fly";
    // Land must still show after 0.2 s and be over by 0.6 s. The last wait checks that the loop
    // then holds.
    Run(a, {{nullptr, 0, 0.2f, "Land"}, {nullptr, 0, 0.4f, loop}, {nullptr, 0, 2.0f, loop}});
  }
}

}  // namespace
