// The save file on the real game: its exact format, a restart that finds everything again,
// lenient reading of order and unknown or missing keys, strict refusal of damaged files (kept
// aside, never overwritten), counts that cannot overflow, delete and reset, the events that
// save, and a save killed at random moments that always leaves a whole record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/AsNobody.h"
#include "../engine/FullDisk.h"
#include "GameTestSupport.h"
#include "engine/console/Console.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/save/SaveFile.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Runs the whole game on a save folder of its own and checks what reaches the disk and what a
// later start reads back. The hub's fields are the live record, and they reach the file when a
// save is made. Loading is part of building a Game, so a prepared file must be in place before one
// is constructed. Damaged files are moved to numbered names beside the save, and damagedSaveKeptAs
// tells where. Two tests fork child processes to imitate writers that die.
fs::path FreshDir(const std::string& name) {
  return gametest::FreshDir("save-" + name);
}

// The whole game with its save in dir, started as a player starts it.
struct Game : gametest::BuiltGame {
  // NotAgreed starts the game with the agreement unaccepted, so a true flag right after the start
  // can only have come from the file.
  explicit Game(const fs::path& dir, uint64_t seed = 3)
      : BuiltGame(gametest::GameOptions(seed).Saves(dir.string()).NotAgreed()) {}
};

// A missing or unreadable file becomes a marker text, so a comparison with real content fails with
// a readable message instead of throwing.
std::string Read(const fs::path& p) {
  return qe::Platform::ReadFile(p.string()).value_or("<none>");
}
// The 0 in the name matches the "0" passed to the save and delete calls.
fs::path SaveIn(const fs::path& dir) {
  return dir / "GlobalGameInformation_0.json";
}

TEST(SaveFile, OneLineOfTheRecordsKeysInOrder) {
  fs::path d = FreshDir("format");
  Game g(d);
  g.hub->gold = -3;  // written as it stands, sign and all
  g.hub->DoSaveGlobalGameInformation("0");
  const std::string text = Read(SaveIn(d));
  EXPECT_EQ(text.find_first_of(" \n\r\t"), std::string::npos) << text;
  // The ordered type keeps the keys as the file has them; plain nlohmann::json sorts them, and the
  // position checks below would mean nothing.
  const ordered_json j = ordered_json::parse(text);
  ASSERT_EQ(j.size(), 77u);
  EXPECT_EQ(j.begin().key(), "agreedToPrivacyPolicyAndTermsOfService");
  EXPECT_EQ((--j.end()).key(), "mayflyIsActive");
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // These positions pin the layout. A fish takes five keys, 22 to 26 for the first, and 22 to 66
  // holds 45 keys, or nine such blocks. A key inserted anywhere before the end shifts the later
  // ones.
  EXPECT_EQ(keys[4], "tackleSelected");
  EXPECT_EQ(keys[22], "RainbowTrout_BiggestRecordedFishLb");
  EXPECT_EQ(keys[26], "RainbowTroutSize");
  EXPECT_EQ(keys[66], "LakeTroutSize");
  EXPECT_EQ(keys[67], "pickedUp5GoldInRockyCanyonCave");
  // Flags must be real JSON booleans, because loading refuses a number where a flag belongs.
  EXPECT_TRUE(j["owned_DryFly"].is_boolean());
  EXPECT_TRUE(j["exp"].is_number_integer());
  EXPECT_NE(text.find("\"gold\":-3,"), std::string::npos);
}

TEST(SaveFile, ARestartFindsEverythingAgain) {
  fs::path d = FreshDir("restart");
  {
    // The inner scope destroys the first game before the second is built, so only the file can
    // carry values across.
    Game g(d);
    auto& h = *g.hub;
    h.agreedToPrivacyPolicyAndTermsOfService = h.completedTutorial = h.vibrationMuted = true;
    h.tackleSelected = 2;
    h.exp = 31;
    h.gold = 17;
    h.totalGoldEverEarned = 40;
    h.owned_Streamer = h.owned_WadingBoots = h.owned_FlyRodMedium = h.owned_BoneBracelet = true;
    h.achievements_TotalNumberOfFishCaught = 9;
    h.achievements_SpottedBigfoot = 1;
    h.LakeTrout_BiggestRecordedFishLb = 23;
    h.LakeTrout_BiggestRecordedFishOz = 7;
    h.LakeTrout_BiggestRecordedLocationCaught = 1;
    h.LakeTrout_BiggestRecordedQuadrantCaught = 4;
    h.LakeTroutSize = 10;
    h.pickedUp2GoldInAlpineLakeCave4 = true;
    h.mayflyIsActive = true;
    h.clockCounterSinceMayflyActivated = 1234;
    h.DoSaveGlobalGameInformation("0");
  }
  Game g(d);
  auto& h = *g.hub;
  EXPECT_TRUE(h.agreedToPrivacyPolicyAndTermsOfService && h.completedTutorial && h.vibrationMuted);
  // Left alone while its neighbour vibrationMuted was set, so a mix-up of the two keys would show.
  EXPECT_FALSE(h.audioMuted);
  EXPECT_EQ(h.tackleSelected, 2);
  EXPECT_EQ(h.exp, 31);
  EXPECT_EQ(h.gold, 17);
  EXPECT_EQ(h.totalGoldEverEarned, 40);
  EXPECT_TRUE(h.owned_Streamer && h.owned_WadingBoots && h.owned_FlyRodMedium &&
              h.owned_BoneBracelet && h.owned_DryFly);
  EXPECT_FALSE(h.owned_WetFly);
  EXPECT_EQ(h.achievements_TotalNumberOfFishCaught, 9);
  EXPECT_EQ(h.achievements_SpottedBigfoot, 1);
  EXPECT_EQ(h.LakeTrout_BiggestRecordedFishLb, 23);
  EXPECT_EQ(h.LakeTrout_BiggestRecordedFishOz, 7);
  EXPECT_EQ(h.LakeTrout_BiggestRecordedQuadrantCaught, 4);
  EXPECT_EQ(h.LakeTroutSize, 10);
  EXPECT_TRUE(h.pickedUp2GoldInAlpineLakeCave4);
  EXPECT_TRUE(h.mayflyIsActive);
  EXPECT_EQ(h.clockCounterSinceMayflyActivated, 1234) << "the hatch clock carries on";
  // With the hatch active the new length is 4 to 5 minutes; the next test, with it inactive,
  // expects 15 to 20.
  EXPECT_GE(h.lengthOfMayFlyInMinutes, 4) << "a hatch's length is drawn afresh";
  EXPECT_LE(h.lengthOfMayFlyInMinutes, 5);
  EXPECT_TRUE(h.damagedSaveKeptAs.empty());
}

TEST(SaveFile, AnyKeyOrderUnknownKeysAndMissingKeysLoad) {
  fs::path d = FreshDir("lenient");
  std::ofstream(SaveIn(d))
      << R"({"extra":{"a":[1,2]},"mayflyIsActive":false,)"
         R"("lengthOfMayFlyInMinutes":20,"gold":8,)"
         R"("agreedToPrivacyPolicyAndTermsOfService":true,"owned_WetFly":true})";
  Game g(d);
  EXPECT_EQ(g.hub->gold, 8);
  EXPECT_TRUE(g.hub->owned_WetFly);
  EXPECT_TRUE(g.hub->owned_DryFly) << "missing: the record's own starting value";
  EXPECT_EQ(g.hub->exp, 0);
  EXPECT_TRUE(g.hub->damagedSaveKeptAs.empty());
  // Loading rewrites the file at once, with the freshly drawn hatch length.
  // A newer version's key goes back out as it came, after the record's own.
  const ordered_json j = ordered_json::parse(Read(SaveIn(d)));
  EXPECT_EQ(j.size(), 78u);
  EXPECT_EQ((--j.end()).key(), "extra");
  EXPECT_EQ(j["extra"], ordered_json::parse(R"({"a":[1,2]})"));
  g.hub->DeleteGlobalGameInformation("0");
  g.hub->DoSaveGlobalGameInformation("0");
  EXPECT_FALSE(ordered_json::parse(Read(SaveIn(d))).contains("extra")) << "gone with the save";
  EXPECT_GE(j["lengthOfMayFlyInMinutes"].get<int>(), 15);
  EXPECT_LE(j["lengthOfMayFlyInMinutes"].get<int>(), 20);
}

TEST(SaveFile, AnEmptyFileIsNoFile) {
  fs::path d = FreshDir("empty");
  // Opening the stream is enough to create the file with no bytes in it.
  std::ofstream(SaveIn(d)).flush();
  Game g(d);
  EXPECT_TRUE(g.hub->damagedSaveKeptAs.empty());
  EXPECT_FALSE(fs::exists(SaveIn(d).string() + ".bad-1"));
  EXPECT_FALSE(g.hub->agreedToPrivacyPolicyAndTermsOfService);
}

TEST(SaveFile, ADamagedFileIsKeptAsideAndThePlayerTold) {
  const char* fixtures[] = {"truncated.json", "binary.json", "not_an_object.json",
                            "deep_nesting.json"};
  for (const char* f : fixtures) {
    SCOPED_TRACE(f);
    fs::path d = FreshDir("bad");
    std::ofstream(SaveIn(d).string() + ".bad-1") << "an earlier damaged copy";
    const fs::path fixture = fs::path(QUILLMERE_TEST_DATA) / "saves" / f;
    fs::copy_file(fixture, SaveIn(d));
    Game g(d);
    EXPECT_EQ(g.hub->damagedSaveKeptAs, SaveIn(d).string() + ".bad-2");
    EXPECT_EQ(Read(SaveIn(d).string() + ".bad-2"), Read(fixture)) << "kept as it was";
    EXPECT_EQ(Read(SaveIn(d).string() + ".bad-1"), "an earlier damaged copy");
    EXPECT_EQ(g.hub->gold, 0) << "nothing of a bad file is taken";
    EXPECT_FALSE(g.hub->agreedToPrivacyPolicyAndTermsOfService);
    EXPECT_EQ(g.hub->saveNoticeShowing, game::saveNotices::Damaged);
    EXPECT_TRUE(g.hub->referenceToSaveNotice->activeInHierarchy());
  }
}

// One value that cannot be taken costs that value, not the record: the rest loads, the file
// is kept aside as it was, and the player is told.
TEST(SaveFile, AValueThatCannotBeReadTakesItsStartingValueAndTheRestLoads) {
  struct Case {
    const char* fixture;
    bool agreed;
    int gold;
  } cases[] = {
      {"wrong_types.json", true, 0},       // "gold":"5"
      {"number_for_bool.json", false, 5},  // the agreement as 1
      {"beyond_32_bits.json", true, 0},    // gold 2^32
      {"fraction.json", false, 0},         // gold 2.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    fs::path d = FreshDir("partly");
    const fs::path fixture = fs::path(QUILLMERE_TEST_DATA) / "saves" / c.fixture;
    fs::copy_file(fixture, SaveIn(d));
    Game g(d);
    EXPECT_EQ(g.hub->agreedToPrivacyPolicyAndTermsOfService, c.agreed);
    EXPECT_EQ(g.hub->gold, c.gold);
    EXPECT_EQ(g.hub->damagedSaveKeptAs, SaveIn(d).string() + ".bad-1");
    EXPECT_EQ(Read(SaveIn(d).string() + ".bad-1"), Read(fixture)) << "kept as it was";
    EXPECT_EQ(g.hub->saveNoticeShowing, game::saveNotices::PartlyRead);
    // What was read is on disk again at once, so a kill now loses none of it.
    EXPECT_NE(Read(SaveIn(d)).find("\"gold\":" + std::to_string(c.gold) + ","), std::string::npos);
  }
  // Whole numbers written as floats are those numbers, and no notice.
  fs::path d = FreshDir("floats");
  std::ofstream(SaveIn(d)) << R"({"gold":1e2,"exp":100.0,"tackleSelected":-0.0})";
  Game g(d);
  EXPECT_EQ(g.hub->gold, 100);
  EXPECT_EQ(g.hub->exp, 100);
  EXPECT_TRUE(g.hub->damagedSaveKeptAs.empty());
  EXPECT_EQ(g.hub->saveNoticeShowing, game::saveNotices::None);
}

TEST(SaveFile, CountsComeBackWithinWhatTheGameCanCount) {
  fs::path d = FreshDir("limits");
  // These values all fit in 32 bits, so the file is accepted and each count is corrected by
  // itself: too much gold goes to the cap, negative experience to 0 and 99 ounces to 15, the most
  // below a full pound. A number beyond 32 bits is treated as damage instead.
  std::ofstream(SaveIn(d)) << R"({"gold":2147483647,"exp":-5,"tackleSelected":7,)"
                              R"("clockCounterSinceMayflyActivated":2147483647,)"
                              R"("RainbowTrout_BiggestRecordedFishOz":99})";
  Game g(d);
  auto& h = *g.hub;
  EXPECT_EQ(h.gold, game::kMaxCount);
  EXPECT_EQ(h.exp, 0);
  EXPECT_EQ(h.tackleSelected, 0) << "an unknown fly is the dry fly";
  EXPECT_EQ(h.RainbowTrout_BiggestRecordedFishOz, 15);
  // A catch kept and a minute of steps add to them without wrapping round (UBSan watches).
  h.FishOnHookGoldValue = 5;
  h.fishingState = game::fishingStates::CaughtFishScreen;
  h.KeepFish();
  EXPECT_EQ(h.gold, game::kMaxCount);
  // Set directly, past the limit that loading applies, so the very next count would overflow a
  // plain int.
  h.clockCounterSinceMayflyActivated = INT_MAX;
  for (int i = 0; i < 3000; ++i) g.engine->StepOnce();
  // A counter that wrapped round would be negative.
  EXPECT_GE(h.clockCounterSinceMayflyActivated, 0);
  EXPECT_EQ(game::SaturatingAdd(INT_MAX, 1), game::kMaxCount);
}

void SaveOnAFullDisk(game::PlayerController& hub) {
  testsupport::OnAFullDisk([&] { hub.DoSaveGlobalGameInformation("0"); });
}

TEST(SaveFile, AFailedWriteKeepsTheOldFileAndTheGameRunningAndThePlayerIsTold) {
  fs::path d = FreshDir("failed");
  Game g(d);
  g.hub->gold = 5;
  g.hub->DoSaveGlobalGameInformation("0");
  const std::string before = Read(SaveIn(d));
  g.hub->gold = 6;
  SaveOnAFullDisk(*g.hub);
  EXPECT_EQ(Read(SaveIn(d)), before);
  EXPECT_EQ(g.hub->gold, 6) << "the game runs on with what it has";
  EXPECT_EQ(g.hub->saveNoticeShowing, game::saveNotices::SaveFailed);
  g.hub->DoSaveGlobalGameInformation("0");  // and the next save tries again
  EXPECT_NE(Read(SaveIn(d)).find("\"gold\":6"), std::string::npos);
  EXPECT_EQ(g.hub->saveNoticeShowing, game::saveNotices::SavedAgain) << "the news follows";
}

// The word about a failed save is on screen, names the folder, stays until dismissed, comes
// once for a run of failures and again after a save that landed.
TEST(SaveFile, TheWordAboutAFailedSaveIsDrawnUntilDismissed) {
  fs::path d = FreshDir("failed-notice");
  gametest::BuiltGame g(gametest::GameOptions(3).Saves(d.string()).Rendered());
  auto& h = *g.hub;
  h.ChangeGUIState(game::guiStates::Playing);
  g.engine->StepOnce();
  EXPECT_FALSE(g.Drawn(h.referenceToSaveNotice)) << "nothing to say yet";
  SaveOnAFullDisk(h);
  g.engine->StepOnce();
  const std::optional<qe::Rect> shown = g.Drawn(h.referenceToSaveNotice);
  ASSERT_TRUE(shown);
  EXPECT_GT(shown->y + shown->h, 720 - 40) << "at the top of the window";
  EXPECT_NEAR(shown->x + shown->w / 2, 640, 4) << "in the middle";
  EXPECT_GT(shown->w, 600);
  EXPECT_NE(h.referenceToSaveNoticeFolder->GetComponent<qe::UIText>()->text.find(d.string()),
            std::string::npos);
  for (int i = 0; i < 50 * 12; ++i) g.engine->StepOnce();
  EXPECT_TRUE(g.Drawn(h.referenceToSaveNotice)) << "still there after twelve seconds";
  std::ostringstream out, err;
  qe::Console console(*g.engine, out, err);
  ASSERT_TRUE(console.RunLine("click \"Save Notice Button\"", 1)) << err.str();
  g.engine->StepOnce();
  SaveOnAFullDisk(h);
  g.engine->StepOnce();
  EXPECT_FALSE(g.Drawn(h.referenceToSaveNotice)) << "told once for a run of failures";
  h.DoSaveGlobalGameInformation("0");
  SaveOnAFullDisk(h);
  g.engine->StepOnce();
  EXPECT_TRUE(g.Drawn(h.referenceToSaveNotice)) << "told again after a save that landed";
  EXPECT_EQ(h.saveNoticeShowing, game::saveNotices::SaveFailed);
}

// Permissions do not bind root, so these two run as a plain user (under root, in a child
// that becomes one).
TEST(SaveFile, AnUnreadableFileIsKeptAsideAndAReadOnlyFolderOnlyFailsTheWrite) {
  auto play = []() -> std::string {
    testsupport::ChildChecks t;
    {
      fs::path d = FreshDir("unreadable");
      std::ofstream(SaveIn(d)) << R"({"gold":4})";
      fs::permissions(SaveIn(d), fs::perms::none);
      Game g(d);
      t.Check(g.hub->damagedSaveKeptAs == SaveIn(d).string() + ".bad-1",
              "kept as " + g.hub->damagedSaveKeptAs);
      t.Check(fs::exists(SaveIn(d).string() + ".bad-1"), "the copy is there");
    }
    fs::path d = FreshDir("readonly");
    Game g(d);
    g.hub->gold = 5;
    g.hub->DoSaveGlobalGameInformation("0");
    const std::string before = Read(SaveIn(d));
    fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
    g.hub->gold = 6;
    g.hub->DoSaveGlobalGameInformation("0");
    fs::permissions(d, fs::perms::owner_all);
    t.Check(Read(SaveIn(d)) == before, "the old save stays");
    t.Check(g.hub->gold == 6, "the game runs on");
    t.Check(g.hub->savingSwitchedOff == game::saveOffReasons::None, "the next save tries again");
    return t.failures;
  };
  EXPECT_EQ(::geteuid() == 0 ? testsupport::AsNobody(play) : play(), "");
}

TEST(SaveFile, DeleteAndResetKeepTheSettingsAndTheHatch) {
  fs::path d = FreshDir("delete");
  Game g(d);
  auto& h = *g.hub;
  h.agreedToPrivacyPolicyAndTermsOfService = h.audioMuted = h.vibrationMuted = true;
  h.completedTutorial = h.owned_Flashlight = h.pickedUp5GoldInRockyCanyonCave = true;
  h.exp = 50;
  h.gold = 9;
  h.tackleSelected = 1;
  h.BrookTrout_BiggestRecordedFishLb = 3;
  h.BrookTroutSize = 5;
  h.mayflyIsActive = true;
  h.clockCounterSinceMayflyActivated = 77;
  // This saves too, so there is a file for the delete to remove, and it puts a fly other than the
  // first on the meter.
  h.EquipTackle(2);  // the streamer on the meter (and saved)
  h.DeleteGlobalGameInformation("0");
  EXPECT_FALSE(fs::exists(SaveIn(d))) << "nothing is written until the next save";
  auto* meterFly = h.tensionBarReference->GetChild(0)->GetComponent<qe::UIImage>();
  // Guards both the null pointer and the index 0 used next.
  ASSERT_TRUE(meterFly && !h.BaitSpritesForTensionMeter.empty());
  EXPECT_EQ(meterFly->sprite, h.BaitSpritesForTensionMeter[0]) << "the dry fly is shown again";
  EXPECT_TRUE(h.agreedToPrivacyPolicyAndTermsOfService && h.audioMuted && h.vibrationMuted);
  EXPECT_FALSE(h.completedTutorial || h.owned_Flashlight || h.pickedUp5GoldInRockyCanyonCave);
  // Reset goes back to the record's starting values, not to all false: the dry fly and the light
  // rod are owned from the start.
  EXPECT_TRUE(h.owned_DryFly && h.owned_FlyRodLight);
  EXPECT_EQ(h.exp + h.gold + h.tackleSelected + h.BrookTrout_BiggestRecordedFishLb, 0);
  // The fish's size stays although its recorded weight is cleared, as do the hatch flag and its
  // clock.
  EXPECT_EQ(h.BrookTroutSize, 5);
  EXPECT_TRUE(h.mayflyIsActive);
  EXPECT_EQ(h.clockCounterSinceMayflyActivated, 77);
}

TEST(SaveFile, TheEventsThatChangeProgressSave) {
  struct Case {
    const char* what;
    // A plain function pointer, which only lambdas without captures convert to; that is why the
    // hub is passed in.
    void (*act)(game::PlayerController&);
  } cases[] = {
      {"accepting the agreement",
       [](game::PlayerController& h) { h.AcceptPrivacyPolicyAndTermsOfService(); }},
      {"muting the sound", [](game::PlayerController& h) { h.ToggleMutedAudio(); }},
      {"opening the map screen",
       [](game::PlayerController& h) {
         h.completedTutorial = true;
         h.ChangeGUIState(game::guiStates::SelectMapScreen);
       }},
      {"keeping a fish",
       [](game::PlayerController& h) {
         // KeepFish and ReleaseFish are called as if from the caught-fish screen, so the state is
         // set first in both cases.
         h.fishingState = game::fishingStates::CaughtFishScreen;
         h.KeepFish();
       }},
      {"releasing a fish",
       [](game::PlayerController& h) {
         h.fishingState = game::fishingStates::CaughtFishScreen;
         h.ReleaseFish();
       }},
  };
  fs::path d = FreshDir("events");
  // One game serves all the cases in turn, so state set by one, such as the finished tutorial,
  // carries into the next.
  Game g(d);
  g.hub->agreedToPrivacyPolicyAndTermsOfService = true;
  for (const auto& c : cases) {
    // Removing the file first means that only the action under test can have made the one found
    // afterwards.
    fs::remove(SaveIn(d));
    c.act(*g.hub);
    EXPECT_TRUE(fs::exists(SaveIn(d))) << c.what;
  }
}

// A save killed at any moment leaves the old record or the new one, whole.
TEST(SaveFile, AKilledSaveLeavesAWholeRecord) {
  fs::path d = FreshDir("kill");
  const std::string path = SaveIn(d).string();
  std::mt19937 rng(7);
  int survived = 0;
  for (int round = 0; round < 30; ++round) {
    // The writer says when its first save is whole, so a busy machine cannot make the kill
    // land before any save and leave nothing to check.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      game::GlobalGameInformationToSave r;
      for (int i = 0;; ++i) {
        r.gold = i;
        r.exp = i * 3;
        qe::Platform::WriteFile(path, game::SaveToJson(r), nullptr);
        if (i == 0) {
          const char one = 1;
          (void)!::write(ready[1], &one, 1);
        }
      }
    }
    ::close(ready[1]);
    char got = 0;
    (void)!::read(ready[0], &got, 1);
    ::close(ready[0]);
    ::usleep(std::uniform_int_distribution<int>(200, 20000)(rng));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::optional<std::string> text = qe::Platform::ReadFile(path);
    EXPECT_TRUE(text) << "the first save was whole before the kill";
    if (!text) continue;
    game::GlobalGameInformationToSave r;
    std::string why;
    EXPECT_TRUE(game::ParseSave(*text, r, &why)) << why << ": " << *text;
    EXPECT_EQ(r.exp, r.gold * 3) << "one record, not parts of two";
    ++survived;
  }
  EXPECT_EQ(survived, 30);
}

// A game killed mid-save leaves its temporary; the next start clears it, so a thousand kills
// do not leave a thousand files. A running writer's temporary and other names stay.
TEST(SaveFile, AStartClearsTheTemporariesOfKilledWriters) {
  fs::path d = FreshDir("stale");
  const pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string save = SaveIn(d).string();
  const std::string tmp = save + ".tmp-";
  const std::string running = std::to_string(::getppid());
  const auto started = qe::Platform::ProcessStartTime(::getppid());
  ASSERT_TRUE(started);
  const std::string startedThen = "-s" + std::to_string(*started) + "-";
  const std::string startedOther = "-s" + std::to_string(*started + 1) + "-";
  const struct {
    std::string name;
    bool folder, stays;
  } cases[] = {
      {tmp + std::to_string(dead) + "-0", false, false},
      {tmp + std::to_string(::getpid()) + "-99999", false, false},  // a dead writer's number
      {tmp + running + "-3", false, true},                          // a writer still running
      {tmp + running + startedThen + "0", false, true},
      // The number now belongs to a process that started at another time than the writer.
      {tmp + running + startedOther + "0", false, false},
      {tmp + std::to_string(dead) + startedThen + "1", false, false},
      {tmp + running + "-r0123abcd-2", false, true},  // a running writer without start times
      {tmp + std::to_string(dead) + startedOther + "2", true, false},  // an empty folder
      {tmp + std::to_string(dead) + startedOther + "3", true, true},   // a folder with things
      {tmp + "notes", false, true},
      {save + ".bad-1", false, true},
  };
  for (const auto& c : cases) {
    if (!c.folder) std::ofstream(c.name) << R"({"gold":)";
    if (c.folder) fs::create_directory(c.name);
    if (c.folder && c.stays) std::ofstream(c.name + "/a-file") << "x";
  }
  Game g(d);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(c.name), c.stays) << c.name;
  EXPECT_TRUE(g.hub->damagedSaveKeptAs.empty());
  g.hub->gold = 4;
  g.hub->DoSaveGlobalGameInformation("0");
  EXPECT_NE(Read(SaveIn(d)).find("\"gold\":4"), std::string::npos);
}

// A save that is a FIFO, a link to a FIFO or to a device, a folder or a huge file: the game
// starts at once, fresh, with the entry itself kept aside (never what a link leads to) and the
// next save a whole regular file again.
TEST(SaveFile, ASaveThatIsNoFileOrTooBigIsKeptAsideAtOnce) {
  const struct {
    const char* what;
    void (*make)(const fs::path& save);
    const char* keptKind;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "fifo"},
      {"a link to a FIFO",
       [](const fs::path& p) {
         ASSERT_EQ(::mkfifo((p.string() + "-fifo").c_str(), 0644), 0);
         fs::create_symlink(p.string() + "-fifo", p);
       },
       "link"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "link"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "folder"},
      {"a 100 MB file",
       [](const fs::path& p) {
         std::ofstream(p) << R"({"gold":77,)";
         fs::resize_file(p, 100 << 20);
       },
       "file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path d = FreshDir("not-a-file");
    c.make(SaveIn(d));
    Game g(d);  // a start that waited on the FIFO would never get past this
    const std::string kept = SaveIn(d).string() + ".bad-1";
    EXPECT_EQ(g.hub->damagedSaveKeptAs, kept);
    EXPECT_EQ(g.hub->savingSwitchedOff, game::saveOffReasons::None);
    EXPECT_EQ(g.hub->gold, 0);
    struct stat st;
    ASSERT_EQ(::lstat(kept.c_str(), &st), 0);
    const std::string kind = S_ISLNK(st.st_mode)    ? "link"
                             : S_ISFIFO(st.st_mode) ? "fifo"
                             : S_ISDIR(st.st_mode)  ? "folder"
                                                    : "file";
    EXPECT_EQ(kind, c.keptKind);
    g.hub->gold = 3;
    g.hub->DoSaveGlobalGameInformation("0");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SaveIn(d))));
    EXPECT_NE(Read(SaveIn(d)).find("\"gold\":3"), std::string::npos);
    ASSERT_EQ(::stat("/dev/zero", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "what a link leads to is never moved";
  }
}

// A save kept in another folder (a synced one) through a link: read there, written there
// atomically, and the link stays a link; a dangling link's first save makes its file.
TEST(SaveFile, ALinkedSaveIsWrittenThroughAndStaysALink) {
  for (bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    const fs::path d = FreshDir("linked"), synced = FreshDir("linked-synced");
    const fs::path target = synced / "quillmere-save.json";
    if (!dangling) std::ofstream(target) << R"({"gold":7,"exp":2})";
    fs::create_symlink(target, SaveIn(d));
    Game g(d);
    EXPECT_EQ(g.hub->gold, dangling ? 0 : 7);
    EXPECT_TRUE(g.hub->damagedSaveKeptAs.empty());
    EXPECT_EQ(g.hub->saveFileTarget, target.string());
    g.hub->gold = 9;
    g.hub->DoSaveGlobalGameInformation("0");
    EXPECT_TRUE(fs::is_symlink(SaveIn(d)));
    EXPECT_EQ(fs::read_symlink(SaveIn(d)), target);
    EXPECT_NE(Read(target).find("\"gold\":9"), std::string::npos);
    // The temporary went beside the target and was renamed over it: nothing else is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(synced), fs::directory_iterator{}), 1);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".lock", "GlobalGameInformation_0.json"}));
  }
}

// A second copy of the game on the same folder plays on without saving (it would write over
// what the first saved) and deletes nothing; once the first is gone, the next start saves.
TEST(SaveFile, ASecondCopyOfTheGameOnTheFolderSavesNothing) {
  const fs::path d = FreshDir("second");
  auto first = std::make_unique<Game>(d);
  first->hub->gold = 5;
  first->hub->DoSaveGlobalGameInformation("0");
  {
    Game second(d);
    EXPECT_EQ(first->hub->savingSwitchedOff, game::saveOffReasons::None);
    EXPECT_EQ(second.hub->savingSwitchedOff, game::saveOffReasons::AnotherInstance);
    EXPECT_EQ(second.hub->savingSwitchedOffPath, d.string() + "/");
    EXPECT_EQ(second.hub->gold, 5) << "it plays with what was saved";
    EXPECT_EQ(second.hub->saveNoticeShowing, game::saveNotices::AnotherInstance);
    EXPECT_EQ(first->hub->saveNoticeShowing, game::saveNotices::None);
    second.hub->gold = 99;
    second.hub->DoSaveGlobalGameInformation("0");
    second.hub->DeleteGlobalGameInformation("0");
    EXPECT_NE(Read(SaveIn(d)).find("\"gold\":5"), std::string::npos);
    first->hub->gold = 6;
    first->hub->DoSaveGlobalGameInformation("0");
    EXPECT_NE(Read(SaveIn(d)).find("\"gold\":6"), std::string::npos);
  }
  first.reset();
  Game later(d);
  EXPECT_EQ(later.hub->savingSwitchedOff, game::saveOffReasons::None);
  EXPECT_EQ(later.hub->gold, 6);
  later.hub->gold = 8;
  later.hub->DoSaveGlobalGameInformation("0");
  EXPECT_NE(Read(SaveIn(d)).find("\"gold\":8"), std::string::npos);
}

// A save the player cannot read (another user's, mode 0600): kept aside by a rename where a
// hard link is refused, never replaced. Where nothing can keep it (a shared sticky folder, a
// read-only one), the game plays on with saving switched off and the file untouched.
TEST(SaveFile, ASaveNothingCanKeepIsNeverWrittenOver) {
  using testsupport::kNobody;
  const bool root = ::geteuid() == 0;
  const struct {
    const char* what;
    bool needsRoot;
    uid_t folderOwner;
    fs::perms folderModes, fileModes;
    bool keptAside;
  } cases[] = {
      {"another user's private save in the player's folder", true, kNobody, fs::perms::owner_all,
       fs::perms::owner_read | fs::perms::owner_write, true},
      {"another user's private save in a shared sticky folder", true, 0,
       fs::perms::all | fs::perms::sticky_bit, fs::perms::owner_read | fs::perms::owner_write,
       false},
      {"an unreadable save in a read-only folder", false, kNobody,
       fs::perms::owner_read | fs::perms::owner_exec, fs::perms::none, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;  // needs a second user to set up
    const fs::path d = FreshDir("unkeepable");
    const std::string original = R"({"gold":55,"exp":12})";
    std::ofstream(SaveIn(d)) << original;
    if (root) {
      ASSERT_EQ(::chown(d.c_str(), c.folderOwner, c.folderOwner), 0);
    }
    fs::permissions(SaveIn(d), c.fileModes);
    // The engine's own headless folder is not used: the game's folder is d.
    auto play = [&]() -> std::string {
      testsupport::ChildChecks t;
      Game g(d);
      if (!g.hub) return "no game";
      const std::string kept = SaveIn(d).string() + ".bad-1";
      t.Check(g.hub->gold == 0, "nothing of it is taken");
      if (c.keptAside) {
        t.Check(g.hub->damagedSaveKeptAs == kept, "kept as " + g.hub->damagedSaveKeptAs);
        t.Check(g.hub->savingSwitchedOff == game::saveOffReasons::None, "saving stays on");
      } else {
        t.Check(g.hub->damagedSaveKeptAs.empty(), "no copy is claimed");
        t.Check(g.hub->savingSwitchedOff == game::saveOffReasons::CouldNotKeepBadFile,
                "saving switched off: " + std::to_string(g.hub->savingSwitchedOff));
        t.Check(g.hub->savingSwitchedOffPath == SaveIn(d).string(),
                "names the file: " + g.hub->savingSwitchedOffPath);
        t.Check(g.hub->saveNoticeShowing == game::saveNotices::LeftUntouched,
                "the player told it was left untouched");
        const std::string folderLine =
            g.hub->referenceToSaveNoticeFolder->GetComponent<qe::UIText>()->text;
        t.Check(folderLine.find(SaveIn(d).string()) != std::string::npos,
                "the notice names the file: " + folderLine);
      }
      g.hub->gold = 1;
      g.hub->DoSaveGlobalGameInformation("0");
      g.hub->DeleteGlobalGameInformation("0");
      g.hub->gold = 1;
      g.hub->DoSaveGlobalGameInformation("0");
      return t.failures;
    };
    if (!c.needsRoot || root) fs::permissions(d, c.folderModes);
    EXPECT_EQ(root ? testsupport::AsNobody(play) : play(), "");
    fs::permissions(d, fs::perms::owner_all);
    fs::permissions(SaveIn(d).string() + (c.keptAside ? ".bad-1" : ""), fs::perms::owner_read);
    EXPECT_EQ(Read(SaveIn(d).string() + (c.keptAside ? ".bad-1" : "")), original)
        << "the old save whole";
    if (c.keptAside) {
      EXPECT_NE(Read(SaveIn(d)).find("\"gold\":1"), std::string::npos);
    }
  }
}

}  // namespace
