// The animator: parameters, transitions, exit time, hooks and template copies.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Steps an animator by hand in a headless engine and checks its state, its clock, its hooks and
// the sprite it shows. Most tests run the small machine written out below, whose round lengths
// make the expected times easy to work out; the sprite test uses the bobber files in this folder.
// A new animator has no state until its first step, so tests step once before they set parameters.
// Hooks write into a log owned by the test, which is how the order of calls is checked.
const std::string kData = QUILLMERE_TEST_DATA "/render";

// Idle -> Walk while "moving"; any state -> Hurt when "hp" < 1; Walk -> Run when "speed" > 2;
// Cast plays once (0.3 s) and goes back to Idle.
const char* kMachine = R"({
  "parameters": [{"name": "moving", "type": "bool"}, {"name": "hp", "type": "int", "default": 3},
                 {"name": "speed", "type": "int"}, {"name": "cast", "type": "bool"}],
  "states": [{"name": "Idle", "length": 1}, {"name": "Walk", "length": 1},
             {"name": "Run", "length": 1}, {"name": "Hurt", "length": 1},
             {"name": "Cast", "length": 0.3, "loop": false}],
  "transitions": [
    {"from": "any", "to": "Hurt", "conditions": [{"param": "hp", "op": "<", "value": 1}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"param": "moving", "value": true}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"param": "moving", "op": "!=", "value": true}]},
    {"from": "Walk", "to": "Run", "conditions": [{"param": "speed", "op": ">", "value": 2}]},
    {"from": "Run", "to": "Walk", "conditions": [{"param": "speed", "op": "==", "value": 1}]},
    {"from": "Idle", "to": "Cast", "conditions": [{"param": "cast", "value": true}]},
    {"from": "Cast", "to": "Idle", "exitTime": true}]})";

class AnimatorTest : public testing::Test {
 protected:
  AnimatorTest() : engine(Config()) {}
  // Static because the constructor calls it to build the engine, before the fixture's own members
  // exist.
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 1;
    return c;
  }
  std::shared_ptr<const qe::AnimatorController> Controller(const char* json) {
    // The name given here is what the error messages start with, and the bad controller test looks
    // for it.
    return qe::AnimatorController::Parse(qe::JsonDocument::Parse(json, "test.json"),
                                         engine.renderer().sprites(), kData);
  }
  // The object's name matters: it turns up in the hook log and in the animator's warnings.
  qe::Animator& Make(const char* json = kMachine, const std::string& name = "angler") {
    auto obj = engine.scene().CreateObject(name);
    return obj->AddComponent<qe::Animator>(Controller(json));
  }
  // The default is a tenth of the machine's one-second states and a third of Cast.
  void Step(float dt = 0.1f) { engine.Frame(dt); }
  qe::Engine engine;
};

// Writes "name:enter:State" and the like into a shared log.
struct LogHook : qe::StateMachineBehaviour {
  LogHook(std::vector<std::string>* log, std::string state) : log(log), state(std::move(state)) {}
  void OnStateEnter(qe::Animator& a) override { Note(a, "enter"); }
  void OnStateExit(qe::Animator& a) override { Note(a, "exit"); }
  // The name is read when the hook fires, so an object renamed after the hook was attached is
  // logged under its new name.
  void Note(qe::Animator& a, const char* what) {
    log->push_back(a.gameObject().name() + ":" + what + ":" + state);
  }
  std::vector<std::string>* log;
  std::string state;
};

TEST_F(AnimatorTest, IntAndBoolParametersDriveTransitions) {
  qe::Animator& a = Make();
  // No state has been entered before the first step, not even the default one.
  EXPECT_EQ(a.currentStateName(), "");
  Step();
  EXPECT_EQ(a.currentStateName(), "Idle");
  struct Move {
    const char* param;
    int value;  // bools as 0/1
    const char* state;
  };
  // One animator takes all the moves, so values build up. At speed 3 it enters Run; speed 2 no
  // longer satisfies > 2, yet Run stays, because its way out needs exactly 1. Setting hp to 1 does
  // nothing, as the condition is < 1; 0 leads to Hurt from whatever state is current.
  const Move moves[] = {
      {"moving", 1, "Walk"}, {"speed", 2, "Walk"},  // not > 2
      {"speed", 3, "Run"},   {"speed", 2, "Run"},   // Run leaves only at == 1
      {"speed", 1, "Walk"},  {"moving", 0, "Idle"}, {"hp", 1, "Idle"},
      {"hp", 0, "Hurt"},     {"hp", 0, "Hurt"},  // any-state: no restart of itself
  };
  for (const Move& m : moves) {
    // "moving" is the one bool in the table; the other parameters are ints.
    if (std::string(m.param) == "moving")
      a.SetBool(m.param, m.value != 0);
    else
      a.SetInteger(m.param, m.value);
    Step();
    EXPECT_EQ(a.currentStateName(), m.state) << m.param << " = " << m.value;
  }
  EXPECT_EQ(a.GetInteger("hp"), 0);
  EXPECT_FALSE(a.GetBool("moving"));
  // Hurt begins at time 0 on the first hp 0 step and gains 0.1 s of its 1 s length on the second.
  // A restart would read 0.
  EXPECT_NEAR(a.normalizedTime(), 0.1f, 1e-5f);  // Hurt kept running, not restarted
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateToPlayThrough) {
  qe::Animator& a = Make();
  Step();
  a.SetBool("cast", true);
  // Entering Cast uses up this step; its clock is still 0 afterwards.
  Step();
  ASSERT_EQ(a.currentStateName(), "Cast");
  // Cleared while Cast plays, so that Idle has no reason to go straight back into it. Cast itself
  // must not end early because of it.
  a.SetBool("cast", false);
  Step();
  Step();
  EXPECT_EQ(a.currentStateName(), "Cast");
  // Two steps of 0.1 s out of 0.3 s.
  EXPECT_NEAR(a.normalizedTime(), 2 / 3.0f, 1e-4f);
  Step();  // 0.3 s in: played through
  EXPECT_EQ(a.currentStateName(), "Idle");
  // The new state's clock starts at zero; the step that ended Cast does not count towards Idle.
  EXPECT_EQ(a.normalizedTime(), 0);
}

TEST_F(AnimatorTest, SwitchedBackOnItStartsOverFromTheDefaultState) {
  qe::Animator& a = Make();
  Step();
  a.SetBool("cast", true);
  Step();
  ASSERT_EQ(a.currentStateName(), "Cast");
  // With this still true, Idle's own transition could lead back to Cast and hide whether the
  // restart happened.
  a.SetBool("cast", false);
  a.gameObject().SetActive(false);  // mid-cast
  a.gameObject().SetActive(true);
  Step();
  EXPECT_EQ(a.currentStateName(), "Idle");
  // The clock has been reset along with the state.
  EXPECT_EQ(a.normalizedTime(), 0);
}

TEST_F(AnimatorTest, HooksRunOnceEachLeaveBeforeEnter) {
  qe::Animator& a = Make();
  std::vector<std::string> log;
  for (const char* s : {"Idle", "Walk", "Run"})
    a.AddBehaviour(s, std::make_shared<LogHook>(&log, s));
  Step();
  a.SetBool("moving", true);
  Step();
  Step();  // nothing changes: no more calls
  a.SetInteger("speed", 5);
  Step();
  // Play switches at once and runs the same hooks: the log is compared without another step, and
  // already holds Run's exit and Idle's entry.
  a.Play("Idle");
  EXPECT_EQ(log,
            (std::vector<std::string>{"angler:enter:Idle", "angler:exit:Idle", "angler:enter:Walk",
                                      "angler:exit:Walk", "angler:enter:Run", "angler:exit:Run",
                                      "angler:enter:Idle"}));
}

// HookOwner is created without arguments, so it has no other way to reach the running test's log.
// A test sets this before any hook can fire and clears it at the end, since the log is a local
// variable.
std::vector<std::string>* gHookLog = nullptr;

// A component that attaches its own hook when it wakes, as game code would.
struct HookOwner : qe::ComponentOf<HookOwner> {
  QE_COMPONENT(HookOwner)
  void Awake() override {
    // Needs an Animator on the same object; the result of the lookup is used without a null check.
    gameObject().GetComponent<qe::Animator>()->AddBehaviour(
        "Walk", std::make_shared<LogHook>(gHookLog, "Walk"));
  }
};

// A hook that follows its animator into copies, pointing at the copy's object.
struct CopiedHook : qe::StateMachineBehaviour {
  explicit CopiedHook(qe::ObjectRef owner) : owner(owner) {}
  void OnStateEnter(qe::Animator&) override { gHookLog->push_back("copied:" + owner->name()); }
  // Makes the hook that a copied animator will own. The new hook starts with the original's owner,
  // and Remap then swaps that for the matching object in the copy. Without the remap, the copy's
  // hook would report "copied:template".
  std::shared_ptr<qe::StateMachineBehaviour> CloneForCopy(const qe::CloneMap& map) const override {
    auto c = std::make_shared<CopiedHook>(owner);
    map.Remap(c->owner);
    return c;
  }
  qe::ObjectRef owner;
};

TEST_F(AnimatorTest, HooksOfATemplateCopyFireForTheCopyOnly) {
  std::vector<std::string> log;
  gHookLog = &log;
  auto templ = engine.scene().CreateObject("template");
  templ->SetActive(false);  // a template waits, unwoken
  auto& ta = templ->AddComponent<qe::Animator>(Controller(kMachine));
  templ->AddComponent<HookOwner>();
  // Attached directly to the template's animator, unlike HookOwner's hook, which appears only on
  // waking. The two cover both ways a hook can reach a copy.
  ta.AddBehaviour("Walk", std::make_shared<CopiedHook>(templ));

  qe::ObjectRef copy = engine.scene().Instantiate(templ);
  // Renamed before any hook fires, so that log entries tell the copy from its template.
  copy->SetName("copy");
  copy->SetActive(true);  // wakes: HookOwner attaches the copy's own hook
  auto* ca = copy->GetComponent<qe::Animator>();
  // The checks below mean nothing if both pointers lead to the same animator.
  ASSERT_NE(ca, &ta);
  Step();
  ca->SetBool("moving", true);
  Step();
  // One entry from each hook: the cloned one first, as it came with the copy, then the one added
  // on waking. A hook shared with the template would add entries or name the wrong object.
  EXPECT_EQ(log, (std::vector<std::string>{"copied:copy", "copy:enter:Walk"}));
  EXPECT_EQ(ta.currentStateName(), "");  // the template never ran

  // The template's own hooks fire for the template only.
  ca->SetBool("moving", false);
  Step();
  // Going back to Idle has just logged the copy's exit from Walk, which is of no interest here.
  log.clear();
  // The template wakes for the first time, so its HookOwner attaches a hook to the template's
  // animator.
  templ->SetActive(true);
  Step();
  ta.SetBool("moving", true);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"copied:template", "template:enter:Walk"}));
  // Parameters are separate as well: setting moving on the template leaves the copy where it was.
  EXPECT_EQ(ca->currentStateName(), "Idle");
  // The log is about to go out of scope, so the pointer must not outlast it.
  gHookLog = nullptr;
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnored) {
  qe::Animator& a = Make();
  Step();
  testing::internal::CaptureStderr();
  // Written twice so that the check on the number of warnings has something to count.
  a.SetInteger("nope", 4);
  a.SetInteger("nope", 5);
  a.SetBool("hp", true);  // an int parameter
  a.Play("Nowhere");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.GetInteger("nope"), 0);
  // The mistyped write left the default in place.
  EXPECT_EQ(a.GetInteger("hp"), 3);
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_NE(err.find("no parameter \"nope\""), std::string::npos) << err;
  // The first and the last occurrence are the same one, so the name was printed a single time.
  EXPECT_EQ(err.find("nope"), err.rfind("nope"));  // reported once
  EXPECT_NE(err.find("\"hp\""), std::string::npos) << err;
  EXPECT_NE(err.find("angler"), std::string::npos) << err;

  qe::Animator loose;  // not on an object, no controller: still no crash
  // The earlier capture has ended, as it must before another can begin. This one just keeps the
  // expected warnings out of the test output.
  testing::internal::CaptureStderr();
  loose.SetBool("x", true);
  loose.Play("y");
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(loose.GetBool("x"));
}

TEST_F(AnimatorTest, FramesFollowPerFrameDurationsAndDriveTheSpriteRenderer) {
  auto obj = engine.scene().CreateObject("bobber");
  // The animator is never told about this renderer; being on the same object is enough for its
  // frames to arrive here.
  auto& sr = obj->AddComponent<qe::SpriteRenderer>();
  auto& a = obj->AddComponent<qe::Animator>(qe::AnimatorController::LoadFile(
      kData + "/bobber.controller.json", engine.renderer().sprites()));
  // The library has to return the same pointer for the same sprite, because the checks below
  // compare pointers, not pictures.
  qe::SpritePtr fl = engine.renderer().sprites().Get(kData + "/bobber.pxl#float");
  qe::SpritePtr dip = engine.renderer().sprites().Get(kData + "/bobber.pxl#dip");
  // Float: 0.5 s of "float", 0.25 s of "dip", looping.
  const std::pair<float, qe::SpritePtr> timeline[] = {
      {0, fl}, {0.25f, fl}, {0.25f, dip}, {0.125f, dip}, {0.125f, fl}};
  // The steps add up to 0, 0.25, 0.5, 0.625 and 0.75 s. A frame ends exactly at its boundary, so
  // 0.5 already shows dip and 0.75 has wrapped round to float. These fractions are exact in
  // binary, so rounding cannot move a boundary.
  for (auto& [dt, sprite] : timeline) {
    Step(dt);
    EXPECT_EQ(sr.sprite, sprite) << "after " << a.stateTime();
  }
  a.SetBool("bite", true);
  Step(0.01f);
  EXPECT_EQ(a.currentStateName(), "Dip");
  // The new state's first sprite shows in the very step that enters it.
  EXPECT_EQ(sr.sprite, dip);
}

TEST_F(AnimatorTest, BadControllersNameTheFileAndLine) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The line breaks inside the JSON decide which line is expected. In the third case "op" stands
  // alone on the fifth line, and the error must point there, not at the start of the condition on
  // the fourth.
  const Case cases[] = {
      {"{\"states\": [{\"name\": \"A\"}],\n \"transitions\": [{\"from\": \"A\", \"to\": \"B\",\n"
       " \"exitTime\": true}]}",
       "test.json:2: no state \"B\""},
      {"{\"parameters\": [{\"name\": \"n\", \"type\": \"int\"}],\n \"states\": [{\"name\": "
       "\"A\"}],\n"
       " \"transitions\": [{\"from\": \"any\", \"to\": \"A\", \"conditions\": [\n"
       "   {\"param\": \"n\", \"value\": true}]}]}",
       "test.json:4: \"n\" is an int"},
      {"{\"parameters\": [{\"name\": \"b\", \"type\": \"bool\"}],\n \"states\": [{\"name\": "
       "\"A\"}],\n"
       " \"transitions\": [{\"from\": \"A\", \"to\": \"A\", \"conditions\": [\n"
       "   {\"param\": \"b\",\n \"op\": \">\", \"value\": true}]}]}",
       "test.json:5: a bool parameter is compared with == or !="},
      {"{\"states\": [{\"name\": \"A\"}], \"transitions\": [{\"from\": \"A\", \"to\": \"A\"}]}",
       "test.json:1: a transition needs"},
      {"{\"states\": [\n{\"name\": \"A\", \"sprites\": [\n\"bobber.pxl#gone\"]}]}",
       "test.json:3: "},
      {"{\"states\": [\n{\"name\": \"A\", \"sheet\": \"bobber.pxl\", \"frames\": [\"float\"],\n"
       "\"durations\": [0.1, 0.2]}]}",
       "test.json:3: \"durations\" needs one number per frame (1)"},
      {"{\"states\": [{\"name\": \"A\"},\n{\"name\": \"A\"}]}",
       "test.json:2: state \"A\" appears twice"},
      {"{\"states\": [{\"name\": \"A\", \"frameDuraton\": 1}]}", "test.json:1: unknown key"},
      {"{\"states\": []}", "test.json:1: \"states\" must be a non-empty list"},
      {"{\"states\": [{\"name\": \"A\"}],\n\"defaultState\": \"Z\"}",
       "test.json:2: no state \"Z\""},
  };
  for (const Case& c : cases) {
    // If the bad controller loads after all, this text stays and the check fails with a readable
    // message.
    std::string err = "(no error)";
    try {
      Controller(c.json);
    } catch (const qe::AssetError& e) {
      err = e.what();
    }
    // Only a part has to match, so the rest of the wording is free to change.
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // Left empty, so a load that does not throw fails the search below.
  std::string err;
  try {
    qe::AnimatorController::LoadFile(kData + "/missing.controller.json",
                                     engine.renderer().sprites());
  } catch (const qe::AssetError& e) {
    err = e.what();
  }
  EXPECT_NE(err.find("missing.controller.json: cannot read"), std::string::npos) << err;
}

}  // namespace
