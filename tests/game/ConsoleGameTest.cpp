// The console's inspection commands on the real game, through the real binary: what the
// title screen holds, the angler's animation, shallow-water tags from the map files, and a
// timed routine the game starts.
#include <gtest/gtest.h>

#include "GameTestSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts the built game binary without a window on a short console script and checks what it
// printed, its error text and its exit status. RunScript stores the script in a temporary folder,
// runs the program through the shell and hands everything back in a ScriptRun. The tests then read
// the output by position, mostly as one JSON value per line, so adding a printing command to a
// script shifts the index of the replies after it. Each run is a new process with empty save data,
// so no state passes from one script to the next.
struct ScriptRun {
  int status = -1;
  std::vector<std::string> lines;  // standard output
  std::string errors;
};

// The folder name carries the process id, so test processes running side by side do not share
// files, while calls within one process reuse the folder one after another. The status stays -1
// when the program could not be started or did not exit normally.
ScriptRun RunScript(const std::string& script) {
  fs::path dir =
      fs::temp_directory_path() / ("quillmere-console-game-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::remove_all(dir / "data");  // every script is a new player: no save from the last one
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the program below opens it. Opening it also empties the script left by the call
  // before.
  std::ofstream(dir / "script.txt") << script;
  // The seed is the same on every run, so random choices in the game repeat. The pipe carries only
  // standard output, so error text is sent to a file and read back afterwards.
  std::string cmd = std::string(QUILLMERE_BINARY) + " --headless --seed 4 --data-dir " +
                    (dir / "data").string() + " --script " + (dir / "script.txt").string() + " 2>" +
                    (dir / "errors.txt").string();
  ScriptRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::string output;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
  // The output has been read to its end by now, so the program cannot hang on a full pipe while
  // pclose waits for it. The result is a wait status, not an exit code, and has to be taken apart
  // first.
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(output);
  // A newline at the very end adds no empty entry, so the number of entries equals the number of
  // lines printed.
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  std::ifstream e(dir / "errors.txt");
  r.errors.assign(std::istreambuf_iterator<char>(e), {});
  return r;
}

// How many objects the map files tag as shallow water.
int ShallowWaterTagsInMaps() {
  // Spaces around the colon are allowed, so the count does not depend on how a map file is laid
  // out.
  const std::regex tag(R"re("tag"\s*:\s*"浅水区")re");
  int count = 0;
  for (const auto& entry : fs::directory_iterator(QUILLMERE_TEST_DATA "/../../assets/maps")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream f(entry.path());
    std::string text((std::istreambuf_iterator<char>(f)), {});
    // A default-made regex iterator marks the end, so the distance is the number of matches. A
    // file with three tagged objects adds three, not one.
    count += static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), tag), std::sregex_iterator()));
  }
  return count;
}

// Thirteen commands run in one process, so later ones see what earlier ones changed: the walk
// animation set by "anim Player play" is what the next "find Player" shows.
TEST(ConsoleGame, InspectsTheTitleScreenTheAnglerAndTimers) {
  ScriptRun run = RunScript(R"(step 5
find @TitleReference
find "Title Panel/Title Buttons/#0"
find "Title Panel/#4"
findtag 浅水区
findtag "No Such Tag"
anim Player
anim Player play "Walk Left"
find Player
call InfoTextAfterTime 2.5 7
timers
step 60
timers
)");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The two step commands print nothing, which leaves eleven lines for thirteen commands. This
  // must be an ASSERT because entries 0 to 10 are read below without another check.
  ASSERT_EQ(run.lines.size(), 11u) << run.errors;
  auto line = [&](size_t i) { return json::parse(run.lines[i]); };

  json title = line(0);
  EXPECT_EQ(title["name"], "Title Panel");
  EXPECT_TRUE(title["activeInHierarchy"]);
  ASSERT_TRUE(title.contains("children")) << title;
  // Children are counted from zero, in the same way as "#4" in a path. The reply to "Title
  // Panel/#4", checked below, has to name this same child.
  EXPECT_EQ(title["children"][4], "Title Buttons");
  EXPECT_EQ(title["rect"].size(), 4u) << "a UI panel has a rectangle";

  json start = line(1);
  EXPECT_EQ(start["name"], "Start Button");
  EXPECT_FALSE(start["activeInHierarchy"]) << "the title buttons wait for the agreement";
  EXPECT_EQ(line(2)["name"], "Title Buttons");

  json shallow = line(3);
  // The expected count comes from the map files themselves, so adding or removing a tagged object
  // there needs no change here. It also shows that findtag lists objects that are switched off.
  EXPECT_EQ(static_cast<int>(shallow.size()), ShallowWaterTagsInMaps());
  for (const json& o : shallow) EXPECT_FALSE(o["activeInHierarchy"]) << o << " on the title";
  // An unknown tag is no error: the reply is an empty list and the script goes on.
  EXPECT_EQ(line(4), json::array());

  json idle = line(5);
  EXPECT_EQ(idle["state"], "Idle Up");
  EXPECT_EQ(idle["parameters"]["isWalking"], false);
  EXPECT_EQ(idle["parameters"]["facingDirection"], 0);
  // This is the reply to the play command itself. No step runs between it and the next find, so
  // both the state and the sprite have to change immediately, not on the next frame.
  EXPECT_EQ(line(6)["state"], "Walk Left");
  EXPECT_EQ(line(6)["normalizedTime"], 0);
  EXPECT_EQ(line(7)["sprite"], "art/angler/angler.pxl#walk_left_0")
      << "the new state shows at once";
  // The camera follows the angler, so the angler stands about the middle of the screen.
  ASSERT_EQ(line(7)["screen"].size(), 2u) << line(7);
  EXPECT_NEAR(line(7)["screen"][0].get<double>(), 640, 200);
  EXPECT_FALSE(line(0).contains("screen")) << "an interface panel has its rect instead";

  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // number after the equals sign is the routine's id, used below to pick it out from other timers.
  ASSERT_EQ(run.lines[8].rfind("InfoTextAfterTime=", 0), 0u) << run.lines[8];
  int id = std::stoi(run.lines[8].substr(std::string("InfoTextAfterTime=").size()));
  // Gives a null value when no routine has the id, so the comparison below fails with a readable
  // message.
  auto routine = [&](const json& list) {
    for (const json& t : list)
      if (t["id"] == id) return t;
    return json();
  };
  json due = routine(line(9));
  // No step has run since the call, so the full 2.5 seconds are still to go.
  EXPECT_EQ(due, (json{{"id", id},
                       {"owner", "PlayerController on Player"},
                       {"remaining", 2.5},
                       {"everyFrame", false}}))
      << run.lines[9];
  json later = routine(line(10));
  ASSERT_TRUE(later.is_object()) << run.lines[10];
  // Sixty steps of 1/60 second take one second off: 2.5 - 1 = 1.5. The tolerance covers rounding
  // from the repeated subtraction.
  EXPECT_NEAR(later["remaining"].get<double>(), 1.5, 1e-3);
}

TEST(ConsoleGame, InspectionErrorsStopTheScript) {
  struct Case {
    const char* command;
    const char* message;
  };
  // Three ways a name can fail to lead anywhere: a field that holds no object, a child that does
  // not exist and an animator state that does not exist.
  const Case cases[] = {
      {"find @titleScreenCounter", "field 'titleScreenCounter' is not an object reference"},
      {"find \"Title Panel/Nope\"", "'Title Panel' has no child named 'Nope'"},
      {"anim Player play Swim", "the Animator on 'Player' has no state 'Swim'"},
  };
  for (const Case& c : cases) {
    ScriptRun run = RunScript(std::string("step\n") + c.command + "\n");
    EXPECT_EQ(run.status, 2) << c.command;
    EXPECT_NE(run.errors.find(std::string("line 2: ") + c.message), std::string::npos)
        << c.command << " -> " << run.errors;
  }
}

}  // namespace

// What a player hears from the title to the first map, as "sounds" reports it.
TEST(ConsoleGame, SoundsFollowThePlayerFromTheTitleOntoAMap) {
  ScriptRun run = RunScript(R"(step 60
sounds
click "Accept Button"
call ChangeGUIState 20
step 60
sounds
key down D
step 3
sounds
key up D
step 3
sounds
)");
  ASSERT_EQ(run.status, 0) << run.errors;
  // Only the four "sounds" commands print here; the click, the call, the key changes and the steps
  // are silent.
  ASSERT_EQ(run.lines.size(), 4u) << run.errors;
  auto line = [&](size_t i) { return json::parse(run.lines[i]); };
  // Returns null when the named source is not playing, which lets the test check for silence as
  // well as for sound.
  auto source = [](const json& report, const std::string& name) {
    for (const json& s : report["playing"])
      if (s["source"] == name) return s;
    return json();
  };

  json title = line(0);
  json music = source(title, "music");
  EXPECT_EQ(music["clip"], "title_music") << title;
  EXPECT_EQ(music["loop"], true);
  EXPECT_NEAR(music["volume"].get<double>(), 0.4, 0.02);
  EXPECT_EQ(source(title, "system")["clip"], "startup_sting") << title;
  EXPECT_TRUE(source(title, "ambient").is_null());

  // A new player goes from the map button to the tutorial on Falls Creek.
  json map = line(1);
  EXPECT_TRUE(source(map, "music").is_null()) << map;
  json ambient = source(map, "ambient");
  EXPECT_EQ(ambient["clip"], "ambience_3") << map;
  EXPECT_NEAR(ambient["volume"].get<double>(), 0.4, 0.04);
  // An ASSERT, because the next line reads the first entry.
  ASSERT_FALSE(map["requests"].empty()) << map;
  EXPECT_EQ(map["requests"][0]["name"], "Click Interface");

  EXPECT_EQ(source(line(2), "footsteps-grass")["paused"], false) << line(2);
  // After the key is released the loop is still listed under "playing", only with its paused flag
  // set. That is why it can still be looked up by name here.
  json still = source(line(3), "footsteps-grass");
  EXPECT_EQ(still["paused"], true) << line(3) << " a paused loop keeps its place";
  EXPECT_EQ(line(3)["vibrations"], 0);
}

// A whole cast as a player makes it, through the binary: Space to aim and to confirm, six
// mouse strokes, the release, the fly on the water and the line from the rod tip to it.
TEST(ConsoleGame, ACastFromTheShoreOfForestPond) {
  // The shared script has to print nothing of its own: the four lines checked below are the
  // replies to the four queries appended here.
  std::string script = gametest::ShoreCastScript();
  script += R"(step 60
get fishingState
find "Bait In Water"
find DragLine
sounds
)";
  ScriptRun run = RunScript(script);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 4u) << run.errors;
  EXPECT_EQ(run.lines[0], "fishingState=13");
  json fly = json::parse(run.lines[1]);
  // The angler casts from (3.0, 1.4) straight up, so x stays at 3.0 and y becomes 1.4 + 0.6 = 2.0.
  EXPECT_NEAR(fly["x"].get<double>(), 3.0, 1e-3);
  EXPECT_NEAR(fly["y"].get<double>(), 2.0, 1e-3) << "six strokes throw 0.6 ahead";
  json line = json::parse(run.lines[2]);
  EXPECT_TRUE(line["active"]);
  ASSERT_EQ(line["points"].size(), 2u);
  // The first point is the angler's position plus the offset of the rod tip: (3.0 + 0.2352, 1.4 +
  // 0.3518) = (3.2352, 1.7518).
  EXPECT_NEAR(line["points"][0][0].get<double>(), 3.0 + 0.2352, 1e-3) << "from the rod tip";
  EXPECT_NEAR(line["points"][0][1].get<double>(), 1.4 + 0.3518, 1e-3);
  EXPECT_NEAR(line["points"][1][1].get<double>(), 2.0, 1e-3) << "to the fly";
  const json heard = json::parse(run.lines[3]);
  std::vector<std::string> names;
  for (const json& r : heard["requests"]) names.push_back(r["name"].get<std::string>());
  // Only the presence of the two sounds is tested, so other requests may come before, between or
  // after them.
  EXPECT_NE(std::find(names.begin(), names.end(), "Flycasting Launch"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Random Small Splash"), names.end());
}

namespace {

// Lists read by name, list entries reached by index, and what find and sounds add.
TEST(ConsoleGame, ReadsListsAndTheirEntries) {
  // The last command fails on purpose, so a status of 0 is not expected. The five replies printed
  // before it are still there to be checked.
  ScriptRun run = RunScript(R"(step 2
get titleScreenBGSprites
get referenceToMapPopups
find @referenceToMapPopups#0
find "Title Buttons"
call ToggleMutedAudio
sounds
find @referenceToMapPopups#999
)");
  ASSERT_EQ(run.lines.size(), 5u) << run.errors;
  const std::string sprites = "titleScreenBGSprites=";
  ASSERT_EQ(run.lines[0].rfind(sprites, 0), 0u) << run.lines[0];
  // Behind the name and the equals sign the list is plain JSON, so it can be parsed once the
  // prefix is cut off.
  json pictures = json::parse(run.lines[0].substr(sprites.size()));
  ASSERT_EQ(pictures.size(), 6u);
  EXPECT_EQ(pictures[0], "art/ui/title.pxl#backdrop_0");

  const std::string popups = "referenceToMapPopups=";
  ASSERT_EQ(run.lines[1].rfind(popups, 0), 0u) << run.lines[1];
  json names = json::parse(run.lines[1].substr(popups.size()));
  ASSERT_GE(names.size(), 7u);
  // Entry "#0" must lead to the same object that the printed list names first.
  EXPECT_EQ(json::parse(run.lines[2])["name"], names[0]);
  EXPECT_NE(run.errors.find("has no entry 999"), std::string::npos) << run.errors;
  EXPECT_NE(run.status, 0) << "an entry past the end is an error";

  json buttons = json::parse(run.lines[3]);
  EXPECT_EQ(buttons["anchored"].size(), 2u);
  EXPECT_EQ(buttons["scaleX"], 1.0);
  json sounds = json::parse(run.lines[4]);
  EXPECT_EQ(sounds["master"], 0.0) << "muted: the master volume is 0";
  EXPECT_TRUE(sounds["dropped"].is_array());
}

}  // namespace

// What the title asks of the platform: the two agreement links, and the game closing itself
// when the agreement is declined.
TEST(ConsoleGame, PlatformReportsLinksVibrationsAndTheGameClosingItself) {
  ScriptRun run = RunScript(R"(step 60
platform
click "Privacy Policy Link"
click "Terms Of Service Link"
platform
platform
click "Decline Button"
step 5
find Player
)");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 4u) << run.errors;
  json before = json::parse(run.lines[0]);
  EXPECT_EQ(before["opened"], json::array());
  EXPECT_EQ(before["quit"], false);
  json links = json::parse(run.lines[1]);
  // The links are listed in the order of the clicks, privacy policy first.
  ASSERT_EQ(links["opened"].size(), 2u) << links;
  EXPECT_NE(links["opened"][0].get<std::string>().find("/legal/privacy.html"), std::string::npos);
  EXPECT_NE(links["opened"][1].get<std::string>().find("/legal/terms.html"), std::string::npos);
  EXPECT_EQ(links["refused"], json::array());
  // The report before this one has already handed over both links, so a second request with no
  // click in between returns an empty list.
  EXPECT_EQ(json::parse(run.lines[2])["opened"], json::array()) << "only what is new";
  EXPECT_EQ(run.lines[3], "quit: the game closed itself at line 7") << "nothing runs after it";
}

// Once the tutorial has begun, the guide duck is reachable like the fish: counted, its fields
// and picture lists read, its methods called; a bare name it shares with the hub still means
// the hub's.
TEST(ConsoleGame, TheGuideDuckIsRegisteredWithItsFieldsListsAndMethods) {
  // The "#0" picks the first registered object of the type. Only the count and the four get
  // commands print, so the call and the set are checked through the values read after them.
  ScriptRun run = RunScript(R"(step 3
click "Accept Button"
step 100
click "Start Button"
step 3
count TutorialDuckAI
get TutorialDuckAI#0.movementSpeed
get TutorialDuckAI#0.duckIconSprites
call TutorialDuckAI#0.Remark "嘎！"
get TutorialDuckAI#0.remarkText
set TutorialDuckAI#0.facingDirection 3
get facingDirection
)");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 5u) << run.errors;
  EXPECT_EQ(run.lines[0], "count=1");
  EXPECT_EQ(run.lines[1], "TutorialDuckAI#0.movementSpeed=4");
  EXPECT_NE(run.lines[2].find("art/ui/tutorial.pxl#duck_portrait_5"), std::string::npos);
  EXPECT_EQ(run.lines[3], "TutorialDuckAI#0.remarkText=\"嘎！\"");
  // The duck was just set to 3. If the bare name led to the duck, this line would read 3 as well.
  EXPECT_NE(run.lines[4], "facingDirection=3") << "the angler's, not the duck's";
}

TEST(ConsoleGame, SortingOrdersAnimatorsByInstanceTheSlackLineAndTheFrameRate) {
  ScriptRun run = RunScript(R"(step 3
click "Accept Button"
set completedTutorial true
call SwitchToLevel "Forest Pond"
move Player 3.0 1.4
step 5
find Player
anim PositionRendererSorter#0
anim NoSuchType#0
)");
  // The last command names an unknown type on purpose, so the run ends with status 2 after the
  // replies to find and anim have been printed.
  ASSERT_EQ(run.status, 2) << run.errors;
  ASSERT_EQ(run.lines.size(), 2u) << run.errors;
  json player = json::parse(run.lines[0]);
  // The angler was moved to y 1.4, and 1.4 times -100 is -140.
  EXPECT_EQ(player["sortingOrder"], -140) << "the angler is sorted by its height";
  json anim = json::parse(run.lines[1]);
  EXPECT_TRUE(anim.contains("state")) << "the angler's animator, reached through its sorter";
  EXPECT_NE(run.errors.find("NoSuchType"), std::string::npos) << run.errors;

  // A second process, so nothing of the first run, such as the finished tutorial, carries over.
  run = RunScript(R"(step 3
call ParticleClass#0.SetLineInfo 1.5 100 (4.5, 3) (1.5, 3)
step 2
get ParticleClass#0.lengthOfPointArray
find "Slack Line"
key down F3
step 1
key up F3
step 90
find "FPS Readout"
)");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 3u) << run.errors;
  EXPECT_EQ(run.lines[0], "ParticleClass#0.lengthOfPointArray=100");
  // The call asked for 100 points, and the drawn line must hold as many as the field reports.
  EXPECT_EQ(json::parse(run.lines[1])["points"].size(), 100u);
  EXPECT_EQ(json::parse(run.lines[2])["text"], "FPS: 60");
}
