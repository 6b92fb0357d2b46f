// The headless console: commands, their output, and the exit statuses of a script.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/console/Console.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace {

// A small hub with a field of each kind the scripts read and write: whole number, float, double,
// bool, text, vector and object reference. The tests compare against these starting values, so
// changing one, such as tension 50 or aim (1, 0), breaks expectations further down.
struct TestHub : qe::ComponentOf<TestHub> {
  QE_COMPONENT(TestHub)
  int guiState = 10;
  float tension = 50;
  double clock = 0.5;
  bool agreed = false;
  std::string playerName = "钓鱼人";
  qe::Vec2 aim{1, 0};
  qe::ObjectRef target;
  // Counts fixed updates, which lets a script show that its step command really ran the
  // simulation.
  int steps = 0;
  void FixedUpdate() override { ++steps; }
  int Add(int a, int b) { return a + b; }
  void ChangeGUIState(int s) { guiState = s; }
  qe::Vec2 Swap(qe::Vec2 v) { return {v.y, v.x}; }
  std::string Greet(std::string who) { return "你好 " + who; }
  void Pull(float by) { tension -= by; }

  // The lambda fills the table on the first call and the static keeps it for the whole run, so the
  // pointer given to each test's registry stays valid. A script reaches a member by the string
  // given here, so a new field or method needs its own entry.
  static const qe::TypeInfo* Type() {
    static qe::TypeInfo info = [] {
      qe::TypeInfo t{"TestHub", {}, {}};
      qe::TypeBuilder<TestHub>(t)
          .field("guiState", &TestHub::guiState)
          .field("tension", &TestHub::tension)
          .field("clock", &TestHub::clock)
          .field("agreed", &TestHub::agreed)
          .field("playerName", &TestHub::playerName)
          .field("aim", &TestHub::aim)
          .field("target", &TestHub::target)
          .field("steps", &TestHub::steps)
          .method("Add", &TestHub::Add)
          .method("ChangeGUIState", &TestHub::ChangeGUIState)
          .method("Swap", &TestHub::Swap)
          .method("Greet", &TestHub::Greet)
          .method("Pull", &TestHub::Pull);
      return t;
    }();
    return &info;
  }
};

// Each test gets a fresh engine with an active Player carrying the registered hub and one inactive
// object. Engine state lasts from one Run to the next inside a test, while the captured output
// does not.
struct ConsoleFixture : ::testing::Test {
  ConsoleFixture() : engine(Config()) {
    auto player = engine.scene().CreateObject("Player");
    player->transform().setPosition(qe::Vec2{1.5f, 2.25f});
    auto& hub = player->AddComponent<TestHub>();
    engine.registry().Register(hub.baseRef(), TestHub::Type());
    // Created switched off, so the tests can check that lookups by name also reach inactive
    // objects.
    engine.scene().CreateObject("Bait In Water")->SetActive(false);
  }
  // Static because the constructor calls it to build the engine, before the fixture's other
  // members exist. The asset root is the test data folder, which is where the sprite paths used
  // below are resolved.
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 7;
    c.assetRoot = QUILLMERE_TEST_DATA;
    return c;
  }
  // Runs a script; returns the exit status and leaves the output in out/err.
  int Run(const std::string& script) {
    // Emptied on every call, so out and err hold only the latest script's text; read them before
    // calling Run again.
    out.str("");
    err.str("");
    // A new console for each script, so the exit status starts afresh and an error in one Run does
    // not colour the next.
    qe::Console c(engine, out, err);
    std::istringstream in(script);
    std::string line;
    int n = 0;
    // The number goes up for blank and comment lines too, so an error message points at the real
    // line of the script. A false return ends the loop, whether the cause is quit or a script
    // error.
    while (std::getline(in, line))
      if (!c.RunLine(line, ++n)) break;
    return c.exitStatus();
  }
  qe::Engine engine;
  std::ostringstream out, err;
};

TEST_F(ConsoleFixture, GetSetCallAndExpect) {
  int status = Run(R"(# comments and blank lines are skipped

get guiState
set tension 12.5
get tension
set playerName "老 渔夫"
get playerName
set aim (0.5, -2)
get aim
set target "Bait In Water"
get target
call Add 2 40
call ChangeGUIState 20
expect guiState == 20
call Swap (1, 2)
call Greet "鸭子"
step 3
expect steps >= 3
expect tension < 13
)");
  EXPECT_EQ(status, 0) << err.str();
  // Set, step and a call to a method without a result print nothing. The three ok lines belong to
  // the three expect commands: one after Add=42 for guiState, and two at the end for steps and
  // tension.
  EXPECT_EQ(out.str(),
            "guiState=10\n"
            "tension=12.5\n"
            "playerName=\"老 渔夫\"\n"
            "aim=(0.5, -2)\n"
            "target=\"Bait In Water\"\n"
            "Add=42\n"
            "ok\n"
            "Swap=(2, 1)\n"
            "Greet=\"你好 鸭子\"\n"
            "ok\n"
            "ok\n");
}

TEST_F(ConsoleFixture, FloatsPrintWithNineSignificantDigits) {
  // 0.1 has no exact float: the nearest one is about 0.10000000149, which gives 0.100000001 at
  // nine digits. Nine digits are enough to tell any two floats apart, so printed values can be
  // read back without loss.
  Run("set tension 0.1\nget tension\n");
  EXPECT_EQ(out.str(), "tension=0.100000001\n");
}

TEST_F(ConsoleFixture, FindDumpAndMove) {
  // A name that matches nothing prints null and still leaves status 0, so a script can ask whether
  // an object exists without being stopped.
  EXPECT_EQ(Run("find \"Bait In Water\"\nfind Nobody\nmove Player 3 4\nfind Player\n"), 0);
  // Compared as text, not as parsed JSON, so this also fixes the order of the keys and the way
  // numbers are written, 0.0 and not 0.
  EXPECT_EQ(
      out.str(),
      "{\"name\":\"Bait In Water\",\"active\":false,\"activeInHierarchy\":false,\"x\":0.0,"
      "\"y\":0.0,\"rotation\":0.0,\"localX\":0.0,\"localY\":0.0,\"scaleX\":1.0,\"scaleY\":1.0}\n"
      "null\n"
      "{\"name\":\"Player\",\"active\":true,\"activeInHierarchy\":true,\"x\":3.0,\"y\":4.0,"
      "\"rotation\":0.0,\"localX\":3.0,\"localY\":4.0,\"scaleX\":1.0,\"scaleY\":1.0}\n");
  EXPECT_EQ(Run("dump\n"), 0);
  EXPECT_NE(out.str().find("\"guiState\":10"), std::string::npos);
  EXPECT_NE(out.str().find("\"playerName\":\"钓鱼人\""), std::string::npos);
  std::string dump = out.str();
  // The dump must stay on a single line, so that a reader taking output line by line gets it
  // whole; the one newline is the one that ends it.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 1);
}

TEST_F(ConsoleFixture, FailedExpectationReportsLineAndGoesOn) {
  // A failed expectation gives status 1, is reported on the normal output and lets the next line
  // run. A script error gives status 2, goes to the error stream and stops the script.
  EXPECT_EQ(Run("expect guiState == 11\nget guiState\n"), 1);
  EXPECT_EQ(out.str(), "FAILED: line 1: expected guiState == 11, got 10\nguiState=10\n");
}

TEST_F(ConsoleFixture, ScriptErrorsNameTheLineAndStopWithStatusTwo) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"step\nfly away\nget guiState\n", "line 2: unknown command 'fly'"},
      {"get noSuchField\n", "line 1: unknown field 'noSuchField'"},
      {"call NoSuchMethod 1\n", "line 1: unknown method 'NoSuchMethod'"},
      {"call Add 1\n", "line 1: method 'Add' takes 2 arguments, got 1"},
      {"call Add 1 two\n", "line 1: argument 2 of Add: expected a whole number, got 'two'"},
      {"set agreed maybe\n", "line 1: value for agreed: expected true or false"},
      {"set playerName unquoted\n", "line 1: value for playerName: expected a double-quoted"},
      {"set aim (1, 2\n", "line 1: unterminated vector"},
      {"key down Q\n", "line 1: unknown key 'Q'"},
      {"step -3\n", "line 1: usage: step [N]"},
      {"touch pressed 0 1 1\n", "line 1: usage: touch"},
      {"expect guiState ~ 3\n", "line 1: unknown comparison '~'"},
      {"expect playerName < \"a\"\n", "line 1: '<' needs a number field"},
      {"click NoButton\n", "line 1: no active button named 'NoButton'"},
      {"move Nobody 1 1\n", "line 1: no object named 'Nobody'"},
      {"find\n", "line 1: usage: find NAME"},
      {"findtag\n", "line 1: usage: findtag TAG"},
      {"sounds now\n", "line 1: usage: sounds"},
      {"timers all\n", "line 1: usage: timers"},
      {"anim Player stop Idle\n", "line 1: usage: anim NAME [play STATE]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), 2) << c.script;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " -> " << err.str();
    EXPECT_EQ(out.str(), "") << "a script stops at its first error: " << c.script;
  }
}

// A number no field can hold is refused, not stored: 1e39 read into a float is an infinity,
// and a camera following it turns NaN.
TEST_F(ConsoleFixture, NumbersThatAreNotFiniteInTheFieldAreRefused) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The limits depend on the field's type. The largest float is about 3.4028e38, so 1e39 and -4e38
  // are out of range for tension, while clock is a double and refuses only numbers beyond about
  // 1.8e308, such as 1e309. Vector halves, method arguments and the move, mouse and touch commands
  // are held to the same rule.
  const Case cases[] = {
      {"set tension 1e39", "value for tension: expected a number within a float's range"},
      {"set tension -4e38", "value for tension: expected a number within a float's range"},
      {"set tension inf", "value for tension: expected a finite number, got 'inf'"},
      {"set tension -Infinity", "value for tension: expected a finite number"},
      {"set tension nan", "value for tension: expected a finite number, got 'nan'"},
      {"set clock 1e309", "value for clock: expected a finite number, got '1e309'"},
      {"set clock NaN", "value for clock: expected a finite number"},
      {"set aim (1e39, 0)", "value for aim: expected a number within a float's range"},
      {"set aim (0, nan)", "value for aim: expected a finite number"},
      {"call Pull 1e39", "argument 1 of Pull: expected a number within a float's range"},
      {"call Pull -inf", "argument 1 of Pull: expected a finite number"},
      {"call Swap (inf, 1)", "argument 1 of Swap: expected a finite number"},
      {"expect tension < 1e39", "value for tension: expected a number within a float's range"},
      {"move Player 1e39 1", "usage: move NAME X Y: expected a number within a float's range"},
      {"mouse move 1 nan", "usage: mouse down|move|up X Y: expected a finite number"},
      {"touch began 0 inf 1", "ID X Y: expected a finite number, got 'inf'"},
  };
  for (const Case& c : cases) {
    // The extra get would print a line if the script went on, so empty output shows that the
    // refused command stopped it.
    EXPECT_EQ(Run(std::string(c.line) + "\nget tension\n"), 2) << c.line;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << " -> " << err.str();
    EXPECT_EQ(out.str(), "") << c.line;
  }
  // Nothing was stored, and the largest float and double still go in.
  EXPECT_EQ(Run("get tension\nget clock\nget aim\nset tension 3.4e38\nset clock 1e308\n"
                "get tension\nget clock\n"),
            0)
      << err.str();
  // The aim is still (1, 0) although two cases had one good half and one bad half: a vector is
  // stored whole or not at all. 3.4e38 lies just under the largest float and prints as
  // 3.39999995e+38, its nearest float at nine digits.
  EXPECT_EQ(out.str(), "tension=50\nclock=0.5\naim=(1, 0)\ntension=3.39999995e+38\nclock=1e+308\n");
}

TEST_F(ConsoleFixture, QuitStopsTheScript) {
  // The second line would be an unknown field and give status 2, so status 0 shows it was never
  // run.
  EXPECT_EQ(Run("quit\nget nothing\n"), 0);
}

TEST_F(ConsoleFixture, InputCommandsReachTheInputState) {
  // The step gives the engine a frame after the key command, and the state is read from the engine
  // directly, not through the console.
  Run("key down W\nstep\n");
  EXPECT_TRUE(engine.input().GetKey(qe::Key::W));
  EXPECT_EQ(engine.input().GetAxisRaw("Vertical"), 1);
  // The console is new but the engine is the same, so this releases the key that the first script
  // left held down.
  Run("key up W\nmouse move 10 20\nstep\n");
  EXPECT_FALSE(engine.input().GetKey(qe::Key::W));
  EXPECT_EQ(engine.input().mousePosition(), (qe::Vec2{10, 20}));
}

// Runs one command that must succeed and compares its line of output with expected, as JSON.
#define EXPECT_JSON(fixture, command, expected)                                            \
  do {                                                                                     \
    ASSERT_EQ((fixture).Run(command), 0) << (command) << ": " << (fixture).err.str();      \
    EXPECT_EQ(nlohmann::json::parse((fixture).out.str()), nlohmann::json::parse(expected)) \
        << (command);                                                                      \
  } while (0)

// Script errors of the inspection commands: status 2, the reason on stderr.
void ExpectErrors(ConsoleFixture& f,
                  std::initializer_list<std::pair<const char*, const char*>> cases) {
  // The newline is added here, so a case is written as a bare command. Only part of the error text
  // is compared, and status 2 is required for each one.
  for (auto [script, message] : cases) {
    EXPECT_EQ(f.Run(std::string(script) + "\n"), 2) << script;
    EXPECT_NE(f.err.str().find(message), std::string::npos) << script << " -> " << f.err.str();
  }
}

// A small world and a user interface to look at: a stretched HUD holding a label and an
// icon, and a turned boat carrying a line.
struct ConsoleSceneFixture : ConsoleFixture {
  // The base fixture has already run, so Player and Bait In Water exist before these objects are
  // added.
  ConsoleSceneFixture() {
    qe::Scene& scene = engine.scene();
    auto hud = scene.CreateObject("Hud");
    hud->AddComponent<qe::RectTransform>().Stretch();
    auto label = scene.CreateObject("Label", hud);
    auto& rt = label->AddComponent<qe::RectTransform>();
    // Anchored and pivoted at the top left corner. On the 1280 by 720 screen the top edge lies at
    // 720 - 10 = 710 and the bottom at 710 - 40 = 670, which gives the rect [10, 670, 300, 40]
    // expected below.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.sizeDelta = {300, 40};
    rt.anchoredPosition = {10, -10};
    label->AddComponent<qe::UIText>().text = "Cast here";
    auto icon = scene.CreateObject("Bobber Icon", hud);
    // Keeps the default anchors, which put it in the middle of the screen: 640 - 16 = 624 and 360
    // - 8 = 352 for a picture of 32 by 16.
    icon->AddComponent<qe::RectTransform>().sizeDelta = {32, 16};
    auto& image = icon->AddComponent<qe::UIImage>();
    image.sprite = engine.renderer().sprites().Get("render/bobber.pxl#dip");
    // Disabled on purpose, so that find must report enabled as false and still name the sprite.
    image.SetEnabled(false);

    boat = scene.CreateObject("Boat");
    boat->SetTag("Buoy");
    boat->transform().setPosition(qe::Vec2{2, -1});
    // The quarter turn makes local and world positions differ. The line sits at local (1, 0),
    // which turns into (0, 1) and, added to the boat's (2, -1), lands at world (2, 0).
    boat->transform().setLocalRotation(90);
    boat->AddComponent<qe::SpriteRenderer>().sprite =
        engine.renderer().sprites().Get("render/bobber.pxl#float");
    boat->AddComponent<qe::Rigidbody2D>().SetVelocity({0.5f, -1});
    auto line = scene.CreateObject("Line", boat);
    line->transform().setLocalPosition(qe::Vec3{1, 0, 0});
    line->AddComponent<qe::LineRenderer>().SetPositions({{0, 0, 0}, {1.5f, 2, 0}});

    auto bait = scene.Find("Bait In Water");
    bait->SetTag("Buoy");
    // Active itself but under an inactive parent, so its two active flags differ. It is made after
    // the boat yet listed before it by findtag, because the listing goes through a parent's
    // children before the next top object.
    scene.CreateObject("Hook", bait)->SetTag("Buoy");
  }
  // Kept so that a test can point the hub's target field at the boat without looking it up.
  qe::ObjectRef boat;
};

TEST_F(ConsoleSceneFixture, FindDescribesWhatAnObjectShows) {
  struct Case {
    const char* command;
    const char* json;
  };
  const Case cases[] = {
      {"find Label",
       R"({"name":"Label","active":true,"activeInHierarchy":true,"x":0,"y":0,"rotation":0,
           "localX":0,"localY":0,"scaleX":1,"scaleY":1,"text":"Cast here","rect":[10,670,300,40],"screenRect":[10,670,300,40],
           "anchored":[10,-10]})"},
      {"find \"Bobber Icon\"",
       R"({"name":"Bobber Icon","active":true,"activeInHierarchy":true,"x":0,"y":0,
           "rotation":0,"localX":0,"localY":0,"sprite":"render/bobber.pxl#dip","enabled":false,
           "rect":[624,352,32,16],"screenRect":[624,352,32,16],"anchored":[0,0],"scaleX":1,"scaleY":1})"},
      {"find Boat",
       R"({"name":"Boat","active":true,"activeInHierarchy":true,"x":2,"y":-1,"rotation":90,
           "localX":2,"localY":-1,"vx":0.5,"vy":-1,"sprite":"render/bobber.pxl#float",
           "enabled":true,"flipX":false,"sortingOrder":0,"scaleX":1,"scaleY":1,
           "children":["Line"]})"},
      {"find Line",
       R"({"name":"Line","active":true,"activeInHierarchy":true,"x":2,"y":0,"rotation":90,
           "localX":1,"localY":0,"scaleX":1,"scaleY":1,"points":[[0,0],[1.5,2]]})"},
  };
  // The comparison is on parsed JSON, where key order and 1 against 1.0 make no difference.
  for (const Case& c : cases) EXPECT_JSON(*this, c.command, c.json);
  // The keys every object has come first, in the order find always printed them.
  Run("find Boat\n");
  // Parsed JSON hides the order of keys, so the raw text is checked here. Searching backwards from
  // position 0 can only match at the very start, which makes this a test for a prefix.
  EXPECT_EQ(out.str().rfind(R"({"name":"Boat","active":true,"activeInHierarchy":true,"x":2.0,)", 0),
            0u)
      << out.str();
}

TEST_F(ConsoleSceneFixture, FindFollowsPathsAndReferenceFields) {
  auto& hub = *engine.scene().Find("Player")->GetComponent<TestHub>();
  struct Case {
    const char* command;
    const char* name;
  };
  // Child numbers start at 0 in the order the children were made, so under Hud the label is #0 and
  // the icon #1. The @ form follows a reference field of a registered object, with or without its
  // type name in front.
  const Case cases[] = {
      {"find Hud/#1", "Bobber Icon"}, {"find \"Hud/Bobber Icon\"", "Bobber Icon"},
      {"find Boat/#0", "Line"},       {"find \"Bait In Water/Hook\"", "Hook"},
      {"find @target", "Boat"},       {"find @TestHub.target", "Boat"},
  };
  hub.target = boat;
  for (const Case& c : cases) {
    ASSERT_EQ(Run(std::string(c.command) + "\n"), 0) << c.command << ": " << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str())["name"], c.name) << c.command;
  }
  // An empty reference is a valid answer and prints null with status 0, unlike an unknown field or
  // one that holds no reference, which are errors.
  hub.target = {};
  EXPECT_EQ(Run("find @target\n"), 0);
  EXPECT_EQ(out.str(), "null\n");

  ExpectErrors(*this, {
                          {"find @guiState", "field 'guiState' is not an object reference"},
                          {"find @nothing", "unknown field 'nothing'"},
                          {"find Hud/Nope", "'Hud' has no child named 'Nope'"},
                          {"find Hud/#2", "'Hud' has no child #2 (it has 2)"},
                          {"find Hud/#x", "bad child index '#x'"},
                          {"find Hud/Label/", "'Label' has no child named ''"},
                          {"find Nobody/Line", "no object named 'Nobody'"},
                      });
}

TEST_F(ConsoleSceneFixture, FindTagListsActiveAndInactiveObjects) {
  EXPECT_JSON(*this, "findtag Buoy",
              R"([{"name":"Bait In Water","active":false,"activeInHierarchy":false},
                  {"name":"Hook","active":true,"activeInHierarchy":false},
                  {"name":"Boat","active":true,"activeInHierarchy":true}])");
  // Tags are not inherited: once the parent loses its tag it leaves the list, while its child Hook
  // stays.
  engine.scene().Find("Bait In Water")->SetTag("Untagged");
  EXPECT_JSON(*this, "findtag Buoy",
              R"([{"name":"Hook","active":true,"activeInHierarchy":false},
                  {"name":"Boat","active":true,"activeInHierarchy":true}])");
  EXPECT_JSON(*this, "findtag \"No Such Tag\"", "[]");
}

// Many instances of one registered type, addressed as "TestFish#N".
struct TestFish : qe::ComponentOf<TestFish> {
  QE_COMPONENT(TestFish)
  int weight = 0;
  void Grow(int by) { weight += by; }
  int Weight() { return weight; }

  // The type name in this table is what scripts write before the #, and the count command takes
  // the same name.
  static const qe::TypeInfo* Type() {
    static qe::TypeInfo info = [] {
      qe::TypeInfo t{"TestFish", {}, {}};
      qe::TypeBuilder<TestFish>(t)
          .field("weight", &TestFish::weight)
          .method("Grow", &TestFish::Grow)
          .method("Weight", &TestFish::Weight);
      return t;
    }();
    return &info;
  }
};

// Three fish after an inactive template that is registered first, so counting it would shift
// every number.
struct ConsoleInstancesFixture : ConsoleFixture {
  ConsoleInstancesFixture() {
    templ = Spawn("Fish Template", 100);
    templ->SetActive(false);
    // The order here sets the places the tests rely on: Carp #0, Pike #1, Trout #2. The first pair
    // is spelled out so that its type is known for the plain braces after it.
    for (auto [name, weight] : {std::pair{"Carp", 1}, {"Pike", 2}, {"Trout", 3}})
      Spawn(name, weight);
    // A child of the last fish, to check that a path may go on after an instance address.
    engine.scene().CreateObject("Fin", engine.scene().Find("Trout"));
  }
  qe::ObjectRef Spawn(const char* name, int weight) {
    auto g = engine.scene().CreateObject(name);
    auto& fish = g->AddComponent<TestFish>();
    fish.weight = weight;
    // Objects made by hand are registered by hand; only copies of a registered object are
    // registered for the test by Instantiate.
    engine.registry().Register(fish.baseRef(), TestFish::Type());
    return g;
  }
  // Reads the component directly, so what a script wrote is checked without going through the
  // console again.
  int Weight(qe::ObjectRef g) { return g->GetComponent<TestFish>()->weight; }
  int Weight(const char* name) { return Weight(engine.scene().Find(name)); }
  // Goes through Run and so replaces out; look at earlier output before calling it.
  std::string Count() {
    Run("count TestFish\n");
    return out.str();
  }
  qe::ObjectRef templ;
};

TEST_F(ConsoleInstancesFixture, AddressesOneInstanceByItsPlace) {
  struct Case {
    const char* command;
    const char* output;
  };
  // Negative places count from the end, with the last fish at -1. With three fish, #-3 is place 3
  // - 3 = 0, the Carp of weight 1, and #-2 is place 1, the Pike of weight 2.
  const Case cases[] = {
      {"get TestFish#0.weight", "TestFish#0.weight=1\n"},
      {"get TestFish#2.weight", "TestFish#2.weight=3\n"},
      {"get TestFish#-1.weight", "TestFish#-1.weight=3\n"},
      {"get TestFish#-3.weight", "TestFish#-3.weight=1\n"},
      {"call TestFish#1.Weight", "TestFish#1.Weight=2\n"},
      {"expect TestFish#-2.weight == 2", "ok\n"},
      {"find TestFish#1",
       R"({"name":"Pike","active":true,"activeInHierarchy":true,"x":0.0,)"
       R"("y":0.0,"rotation":0.0,"localX":0.0,"localY":0.0,"scaleX":1.0,"scaleY":1.0})"
       "\n"},
      {"find TestFish#-1/#0",
       R"({"name":"Fin","active":true,"activeInHierarchy":true,"x":0.0,)"
       R"("y":0.0,"rotation":0.0,"localX":0.0,"localY":0.0,"scaleX":1.0,"scaleY":1.0})"
       "\n"},
      {"count TestFish", "count=3\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(std::string(c.command) + "\n"), 0) << c.command << ": " << err.str();
    EXPECT_EQ(out.str(), c.output) << c.command;
  }

  // Each command must touch one fish only: Pike is set to 20, Trout grows from 3 to 3 + 5 = 8, and
  // Carp keeps its weight of 1 and is moved. The template keeps 100.
  ASSERT_EQ(Run("set TestFish#1.weight 20\ncall TestFish#-1.Grow 5\nmove TestFish#0 3 4\n"), 0)
      << err.str();
  EXPECT_EQ(Weight("Carp"), 1);
  EXPECT_EQ(Weight("Pike"), 20);
  EXPECT_EQ(Weight("Trout"), 8);
  EXPECT_EQ(Weight(templ), 100);
  EXPECT_EQ(engine.scene().Find("Carp")->transform().position(), (qe::Vec3{3, 4, 0}));
}

TEST_F(ConsoleInstancesFixture, WrongAddressesNameTheTypeAndItsInstances) {
  const char* three = "there are 3 TestFish instances (#0 to #2, or #-3 to #-1)";
  // An address can fail in several ways, each with its own message: a place out of range, a type
  // that was never registered, a place that is not a number, and a good address followed by an
  // unknown member or child.
  ExpectErrors(*this, {
                          {"get TestFish#3.weight", three},
                          {"set TestFish#-4.weight 1", three},
                          {"call TestFish#5.Grow 1", three},
                          {"expect TestFish#3.weight == 1", three},
                          {"find TestFish#3", three},
                          {"move TestFish#9 0 0", three},
                          {"get Shark#0.weight", "unknown type 'Shark' in 'Shark#0'"},
                          {"find Shark#0/Fin", "unknown type 'Shark' in 'Shark#0'"},
                          {"count Shark", "unknown type 'Shark'"},
                          {"count", "usage: count TYPE"},
                          {"get TestFish#one.weight", "bad instance address 'TestFish#one'"},
                          {"get TestFish#0.length", "unknown field 'TestFish#0.length'"},
                          {"call TestFish#0.Swim", "unknown method 'TestFish#0.Swim'"},
                          {"find TestFish#1/Fin", "'Pike' has no child named 'Fin'"},
                      });
  // With the template counted there would be four instances and #-4 would be the template itself,
  // so its unchanged 100 shows that the refused set did not reach it.
  EXPECT_EQ(Weight(templ), 100);
}

TEST_F(ConsoleInstancesFixture, GoneAndInactiveInstancesAreSkipped) {
  // Destroying only marks the object until the next step, so the first count is taken while Pike
  // is still waiting and must already be 2. Trout has then moved up to #1, which is why its weight
  // 3 is read there.
  engine.scene().Destroy(engine.scene().Find("Pike"));
  // Waiting to be destroyed already counts as gone.
  ASSERT_EQ(Run("count TestFish\nget TestFish#1.weight\nstep\ncount TestFish\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "count=2\nTestFish#1.weight=3\ncount=2\n");
  ExpectErrors(*this, {{"get TestFish#2.weight",
                        "'TestFish#2' is out of range: there are 2 TestFish instances"}});

  // An inactive fish loses its place just as a destroyed one does, so Trout moves on to #0 and is
  // the only one left.
  engine.scene().Find("Carp")->SetActive(false);
  ASSERT_EQ(Run("count TestFish\nget TestFish#0.weight\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "count=1\nTestFish#0.weight=3\n");
  ExpectErrors(*this, {{"get TestFish#-2.weight", "there is 1 TestFish instance (#0 or #-1)"}});

  // Carp is still switched off, so with Trout gone no active fish remains and the count falls to
  // 0.
  engine.scene().Destroy(engine.scene().Find("Trout"));
  Run("step\n");
  EXPECT_EQ(Count(), "count=0\n") << "the type stays known with no instances left";
  ExpectErrors(*this, {{"get TestFish#0.weight", "there are no TestFish instances"}});
}

TEST_F(ConsoleInstancesFixture, CopiesOfARegisteredTemplateAreRegistered) {
  qe::Scene& scene = engine.scene();
  // Made from the switched-off template, the copy is registered at once but not counted until it
  // is switched on: 3 before, 4 after.
  qe::ObjectRef eel = scene.Instantiate(templ);
  EXPECT_EQ(Count(), "count=3\n") << "a copy of an inactive template starts inactive";
  eel->SetName("Eel");
  eel->SetActive(true);
  EXPECT_EQ(Count(), "count=4\n");
  // The new copy takes the last place, so #-1 and #3 are the same fish. It starts with the
  // template's weight of 100, and setting it to 7 must leave the template alone.
  ASSERT_EQ(Run("get TestFish#-1.weight\nset TestFish#3.weight 7\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "TestFish#-1.weight=100\n");
  EXPECT_EQ(Weight(eel), 7);
  EXPECT_EQ(Weight(templ), 100);

  // A copy of a copy, placed as it is made, is registered too; copies of unregistered
  // objects are not.
  qe::ObjectRef loose = scene.CreateObject("Loose Fish");
  loose->AddComponent<TestFish>();
  scene.Instantiate(loose);
  // Copied from an active fish, so it is active and counted straight away: three fish, Eel and Gar
  // make 5. The loose fish and its copy are active too but add nothing.
  qe::ObjectRef gar = scene.Instantiate(eel, qe::Vec3{5, 0, 0});
  gar->SetName("Gar");
  EXPECT_EQ(Count(), "count=5\n");
  ASSERT_EQ(Run("find TestFish#-1\n"), 0) << err.str();
  EXPECT_EQ(nlohmann::json::parse(out.str())["name"], "Gar");
  EXPECT_EQ(nlohmann::json::parse(out.str())["x"], 5);

  scene.Destroy(eel);
  Run("step\n");
  EXPECT_EQ(Count(), "count=4\n");
  // With Eel gone, Gar moves from #4 to #3. It was copied when Eel weighed 7, so growing by 1
  // gives 8.
  ASSERT_EQ(Run("call TestFish#3.Grow 1\n"), 0) << err.str();
  EXPECT_EQ(Weight(gar), 8);
}

// Adds entering and leaving into one number, so a state that was entered and left once shows 2. It
// holds a reference, so the counted variable must live as long as the hook can be called.
struct CountingHook : qe::StateMachineBehaviour {
  explicit CountingHook(int& count) : count(count) {}
  void OnStateEnter(qe::Animator&) override { ++count; }
  void OnStateExit(qe::Animator&) override { ++count; }
  int& count;
};

TEST_F(ConsoleFixture, AnimReportsAndPlaysStates) {
  auto doc = qe::JsonDocument::Parse(R"({
    "parameters": [{"name": "phase", "type": "int", "default": 2},
                   {"name": "moving", "type": "bool"}],
    "states": [{"name": "Idle", "length": 1}, {"name": "Reel In", "length": 0.5, "loop": false}]
  })",
                                     "angler.controller.json");
  auto angler = engine.scene().CreateObject("Angler");
  auto& animator = angler->AddComponent<qe::Animator>(
      qe::AnimatorController::Parse(doc, engine.renderer().sprites(), ""));
  int idleHooks = 0, reelHooks = 0;
  animator.AddBehaviour("Idle", std::make_shared<CountingHook>(idleHooks));
  animator.AddBehaviour("Reel In", std::make_shared<CountingHook>(reelHooks));

  // Before the first step no state has been entered, so the state is null, while the parameters
  // already have their defaults: 2 from the file, and false for the bool that names none.
  EXPECT_JSON(*this, "anim Angler",
              R"({"state":null,"normalizedTime":0,"parameters":{"phase":2,"moving":false}})");
  animator.SetBool("moving", true);
  animator.SetInteger("phase", -4);
  // One step makes the animator enter Idle, the first state in the list; without it there would be
  // no state for the play command to leave.
  Run("step\n");
  EXPECT_JSON(*this, "anim Angler play \"Reel In\"",
              R"({"state":"Reel In","normalizedTime":0,"parameters":{"phase":-4,"moving":true}})");
  EXPECT_EQ(idleHooks, 2) << "Idle entered on the first update and left for Reel In";
  EXPECT_EQ(reelHooks, 1);
  // Fifteen steps of a sixtieth of a second make 0.25 s, half of Reel In's length of 0.5 s, hence
  // a normalized time of 0.5.
  Run("step 15\nanim Angler\n");
  EXPECT_NEAR(nlohmann::json::parse(out.str())["normalizedTime"].get<double>(), 0.5, 1e-3);

  ExpectErrors(*this, {
                          {"anim Player", "'Player' has no Animator"},
                          {"anim Nobody", "no object named 'Nobody'"},
                          {"anim Angler play Swim",
                           "the Animator on 'Angler' has no state 'Swim' (states: Idle, Reel In)"},
                      });
  EXPECT_EQ(animator.currentStateName(), "Reel In") << "an unknown state changes nothing";
  EXPECT_EQ(reelHooks, 1);
}

TEST_F(ConsoleFixture, TimersListsPendingRoutines) {
  qe::Timers& timers = engine.timers();
  auto hub = qe::MakeRef(*engine.scene().Find("Player")->GetComponent<TestHub>());
  auto& idle = engine.scene().Find("Bait In Water")->AddComponent<TestHub>();
  int later = timers.After(hub, 2.5, [] {});
  int next = timers.NextFrame(hub, [] {});
  // Its function returns true and it is still listed after thirty frames, unlike the one-time
  // entry made just before it.
  int each = timers.EveryFrame(hub, [] { return true; });
  timers.After(qe::MakeRef(idle), 1, [] {});  // its object is off: it will never run
  int stopped = timers.After(hub, 1, [] {});
  // A stopped routine must vanish from the list at once, with no step in between.
  timers.Stop(stopped);

  // Builds the entry expected for a routine of the Player's hub. Only a timed routine has time
  // remaining; the next-frame and every-frame ones show 0.
  auto entry = [](int id, double remaining, bool everyFrame) {
    return nlohmann::json{{"id", id},
                          {"owner", "TestHub on Player"},
                          {"remaining", remaining},
                          {"everyFrame", everyFrame}};
  };
  EXPECT_JSON(
      *this, "timers",
      nlohmann::json::array({entry(later, 2.5, false), entry(next, 0, false), entry(each, 0, true)})
          .dump());
  // Thirty steps are half a second: the 2.5 s timer has 2.0 s left, the next-frame routine has run
  // and is gone, and the every-frame one stays. The time is compared with a tolerance because it
  // is the sum of many frame steps.
  ASSERT_EQ(Run("step 30\ntimers\n"), 0) << err.str();
  auto after = nlohmann::json::parse(out.str());
  ASSERT_EQ(after.size(), 2u) << after;
  EXPECT_EQ(after[0]["id"], later);
  EXPECT_NEAR(after[0]["remaining"].get<double>(), 2.0, 1e-3);
  EXPECT_EQ(after[1], entry(each, 0, true));
}

TEST_F(ConsoleFixture, SoundsReportsSourcesRequestsAndVibrations) {
  std::string error;
  ASSERT_TRUE(engine.Open(&error)) << error;
  qe::Scene& scene = engine.scene();
  // 2 * 44100 samples on two channels are 44100 frames, one second of sound at that rate.
  auto clip = [](const char* name) {
    return qe::AudioClip::FromSamples(name, std::vector<float>(2 * 44100, 0.1f), 2);
  };
  // A null clip name leaves the source without a main clip, which is enough for one that plays
  // one-shots only.
  auto addSource = [&](const char* name, qe::ObjectRef parent, const char* clipName) {
    auto& s = scene.CreateObject(name, parent)->AddComponent<qe::AudioSource>();
    if (clipName) s.SetClip(clip(clipName));
    return &s;
  };
  qe::AudioSource* music = addSource("Radio", {}, "river_theme");
  // The label replaces the object's name in the listing. The voice below has none and appears
  // under its path with its parent, Jump 3/voice 0.
  music->SetLabel("music");
  music->SetLoop(true);
  music->SetVolume(0.8f);
  music->Play();
  qe::AudioSource* voice = addSource("voice 0", scene.CreateObject("Jump 3"), "jump_1");
  voice->SetVolume(0.5f);
  voice->Play();
  // A paused source stays in the listing, marked as paused, while one that never played is left
  // out.
  voice->Pause();
  addSource("Quiet", {}, "wind");  // never played
  addSource("Shots", {}, nullptr)->PlayOneShot(clip("splash"));
  qe::AudioSource* pausedShot = addSource("Paused Shots", {}, "creak");
  pausedShot->PlayOneShot(clip("splash"));
  // The source holds a clip and is paused, but only a one-shot was started on it, so it must not
  // be listed as a paused clip.
  pausedShot->Pause();
  engine.soundRequests().Note({"splash", 1.5f, -2, 0.7f});
  engine.platform().Vibrate();
  engine.platform().Vibrate();

  // One console throughout: requests and vibrations count from one "sounds" to the next.
  qe::Console console(engine, out, err);
  auto sounds = [&] {
    out.str("");
    EXPECT_TRUE(console.RunLine("sounds", 1)) << err.str();
    return nlohmann::json::parse(out.str());
  };
  // The volume is compared as a double, so it has to be printed as the short 0.8; the float
  // widened to a double would be 0.800000012 and not match.
  auto playing = nlohmann::json::parse(
      R"([{"source":"music","clip":"river_theme","volume":0.8,"loop":true,"paused":false},
          {"source":"Jump 3/voice 0","clip":"jump_1","volume":0.5,"loop":false,"paused":true}])");
  EXPECT_EQ(
      sounds(),
      (nlohmann::json{
          {"playing", playing},
          {"requests", nlohmann::json::parse(R"([{"name":"splash","x":1.5,"y":-2,"volume":0.7}])")},
          {"vibrations", 2},
          {"dropped", nlohmann::json::array()},
          {"master", 1.0},
          {"muted", false}}));
  // One more vibration after the first listing. The next one must show 1 and not 3, and no
  // requests, while the playing sources are listed again because they are a present state and not
  // a count.
  engine.platform().Vibrate();
  EXPECT_EQ(sounds(), (nlohmann::json{{"playing", playing},
                                      {"requests", nlohmann::json::array()},
                                      {"vibrations", 1},
                                      {"dropped", nlohmann::json::array()},
                                      {"master", 1.0},
                                      {"muted", false}}));
  music->Stop();
  voice->Stop();
  EXPECT_EQ(
      sounds(),
      nlohmann::json::parse(
          R"({"playing":[],"requests":[],"vibrations":0,"dropped":[],"master":1.0,"muted":false})"));
}

// The game binary end to end: options, a script from a file, exit statuses.
struct BinaryRun {
  // The program's own exit code, or -1 when it could not be started or was ended by a signal.
  int status;
  std::string output;
};

BinaryRun RunBinary(const std::string& args, const std::string& script = "") {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time from writing over
  // each other's script and data.
  fs::path dir = fs::temp_directory_path() / ("quillmere-console-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The arguments are pasted into a shell command, so they are split at spaces and a value with a
  // space in it needs its own quotes.
  std::string cmd =
      std::string(QUILLMERE_BINARY) + " --data-dir " + (dir / "data").string() + " " + args;
  if (!script.empty()) {
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // on disk before the program is started.
    std::ofstream(dir / "script.txt") << script;
    cmd += " --script " + (dir / "script.txt").string();
  }
  // The pipe carries standard output only; joining the error stream to it lets the tests find
  // error messages in the same text.
  cmd += " 2>&1";
  BinaryRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  // Called after the output has been read to its end. The result is a wait status and not an exit
  // code, so it has to be taken apart: an exit code of 2 would otherwise not compare equal to 2.
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(ConsoleBinary, OptionsAndExitStatuses) {
  auto help = RunBinary("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* opt : {"--headless", "--seed", "--data-dir", "--platform", "--screen",
                          "--script", "--fps", "--quit-after-first-frame"})
    EXPECT_NE(help.output.find(opt), std::string::npos) << opt;

  struct Case {
    const char* args;
    const char* message;
  };
  // The script option without a value has to be the last argument to count as missing one.
  // RunBinary puts its own data folder option in front and adds no script here, so nothing follows
  // it.
  const Case bad[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--headless --seed banana", "bad value for --seed"},
      {"--headless --platform tablet", "bad value for --platform"},
      {"--headless --screen 12x", "bad value for --screen"},
      {"--headless --script", "needs a value"},
      {"--headless --fps 5", "bad value for --fps"},
  };
  for (const Case& c : bad) {
    auto r = RunBinary(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << " -> " << r.output;
  }
}

// The player's cap holds the set-up's target down, never up.
TEST(Platform, TheFrameRateCapLowersTheTargetOnly) {
  qe::Platform p;
  // With no cap set the target stands as given. A cap of 60 then brings 400 down to 60, and a
  // later target of 30 stays 30 because it is already below the cap.
  p.SetTargetFrameRate(400);
  EXPECT_EQ(p.targetFrameRate(), 400);
  p.SetFrameRateCap(60);
  EXPECT_EQ(p.targetFrameRate(), 60);
  p.SetTargetFrameRate(30);
  EXPECT_EQ(p.targetFrameRate(), 30);
}

TEST(ConsoleBinary, StartUpTimingLeavesAfterTheFirstFrame) {
  // Without the headless option the program opens its window, builds the game and enters the main
  // loop, so this covers the whole normal start.
  auto r = RunBinary("--quit-after-first-frame");  // a window on SDL's dummy video driver
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(ConsoleBinary, ScriptsRunHeadlessWithStatuses) {
  // An object that is not found prints null and is no error, so the program ends with 0.
  auto ok = RunBinary("--headless --seed 3 --screen 640x480", "step 5\nfind Nobody\n");
  EXPECT_EQ(ok.status, 0) << ok.output;
  EXPECT_NE(ok.output.find("null"), std::string::npos);
  // The script's status becomes the program's exit code: the unknown command on the second line
  // stops the script and gives 2.
  auto bad = RunBinary("--headless", "step\nwobble\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("line 2"), std::string::npos) << bad.output;
}

}  // namespace
