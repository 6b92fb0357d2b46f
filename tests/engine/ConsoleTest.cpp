// The headless console: commands, their output, and the exit statuses of a script.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/console/Console.h"

namespace {

struct TestHub : qe::ComponentOf<TestHub> {
  QE_COMPONENT(TestHub)
  int guiState = 10;
  float tension = 50;
  bool agreed = false;
  std::string playerName = "钓鱼人";
  qe::Vec2 aim{1, 0};
  qe::ObjectRef target;
  int steps = 0;
  void FixedUpdate() override { ++steps; }
  int Add(int a, int b) { return a + b; }
  void ChangeGUIState(int s) { guiState = s; }
  qe::Vec2 Swap(qe::Vec2 v) { return {v.y, v.x}; }
  std::string Greet(std::string who) { return "你好 " + who; }

  static const qe::TypeInfo* Type() {
    static qe::TypeInfo info = [] {
      qe::TypeInfo t{"TestHub", {}, {}};
      qe::TypeBuilder<TestHub>(t)
          .field("guiState", &TestHub::guiState)
          .field("tension", &TestHub::tension)
          .field("agreed", &TestHub::agreed)
          .field("playerName", &TestHub::playerName)
          .field("aim", &TestHub::aim)
          .field("target", &TestHub::target)
          .field("steps", &TestHub::steps)
          .method("Add", &TestHub::Add)
          .method("ChangeGUIState", &TestHub::ChangeGUIState)
          .method("Swap", &TestHub::Swap)
          .method("Greet", &TestHub::Greet);
      return t;
    }();
    return &info;
  }
};

struct ConsoleFixture : ::testing::Test {
  ConsoleFixture() : engine(Config()) {
    auto player = engine.scene().CreateObject("Player");
    player->transform().setPosition(qe::Vec2{1.5f, 2.25f});
    auto& hub = player->AddComponent<TestHub>();
    engine.registry().Register(hub.baseRef(), TestHub::Type());
    engine.scene().CreateObject("Bait In Water")->SetActive(false);
  }
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 7;
    return c;
  }
  // Runs a script; returns the exit status and leaves the output in out/err.
  int Run(const std::string& script) {
    out.str("");
    err.str("");
    qe::Console c(engine, out, err);
    std::istringstream in(script);
    std::string line;
    int n = 0;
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
  Run("set tension 0.1\nget tension\n");
  EXPECT_EQ(out.str(), "tension=0.100000001\n");
}

TEST_F(ConsoleFixture, FindDumpAndMove) {
  EXPECT_EQ(Run("find \"Bait In Water\"\nfind Nobody\nmove Player 3 4\nfind Player\n"), 0);
  EXPECT_EQ(
      out.str(),
      "{\"name\":\"Bait In Water\",\"active\":false,\"activeInHierarchy\":false,\"x\":0.0,"
      "\"y\":0.0}\n"
      "null\n"
      "{\"name\":\"Player\",\"active\":true,\"activeInHierarchy\":true,\"x\":3.0,\"y\":4.0}\n");
  EXPECT_EQ(Run("dump\n"), 0);
  EXPECT_NE(out.str().find("\"guiState\":10"), std::string::npos);
  EXPECT_NE(out.str().find("\"playerName\":\"钓鱼人\""), std::string::npos);
  std::string dump = out.str();
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 1);
}

TEST_F(ConsoleFixture, FailedExpectationReportsLineAndGoesOn) {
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), 2) << c.script;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " -> " << err.str();
    EXPECT_EQ(out.str(), "") << "a script stops at its first error: " << c.script;
  }
}

TEST_F(ConsoleFixture, QuitStopsTheScript) {
  EXPECT_EQ(Run("quit\nget nothing\n"), 0);
}

TEST_F(ConsoleFixture, InputCommandsReachTheInputState) {
  Run("key down W\nstep\n");
  EXPECT_TRUE(engine.input().GetKey(qe::Key::W));
  EXPECT_EQ(engine.input().GetAxisRaw("Vertical"), 1);
  Run("key up W\nmouse move 10 20\nstep\n");
  EXPECT_FALSE(engine.input().GetKey(qe::Key::W));
  EXPECT_EQ(engine.input().mousePosition(), (qe::Vec2{10, 20}));
}

// The game binary end to end: options, a script from a file, exit statuses.
struct BinaryRun {
  int status;
  std::string output;
};

BinaryRun RunBinary(const std::string& args, const std::string& script = "") {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("quillmere-console-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string cmd =
      std::string(QUILLMERE_BINARY) + " --data-dir " + (dir / "data").string() + " " + args;
  if (!script.empty()) {
    std::ofstream(dir / "script.txt") << script;
    cmd += " --script " + (dir / "script.txt").string();
  }
  cmd += " 2>&1";
  BinaryRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(ConsoleBinary, OptionsAndExitStatuses) {
  auto help = RunBinary("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* opt :
       {"--headless", "--seed", "--data-dir", "--platform", "--screen", "--script"})
    EXPECT_NE(help.output.find(opt), std::string::npos) << opt;

  struct Case {
    const char* args;
    const char* message;
  };
  const Case bad[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--headless --seed banana", "bad value for --seed"},
      {"--headless --platform tablet", "bad value for --platform"},
      {"--headless --screen 12x", "bad value for --screen"},
      {"--headless --script", "needs a value"},
  };
  for (const Case& c : bad) {
    auto r = RunBinary(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << " -> " << r.output;
  }
}

TEST(ConsoleBinary, ScriptsRunHeadlessWithStatuses) {
  auto ok = RunBinary("--headless --seed 3 --screen 640x480", "step 5\nfind Nobody\n");
  EXPECT_EQ(ok.status, 0) << ok.output;
  EXPECT_NE(ok.output.find("null"), std::string::npos);
  auto bad = RunBinary("--headless", "step\nwobble\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("line 2"), std::string::npos) << bad.output;
}

}  // namespace
