// The save file on the real game: its exact format, a restart that finds everything again,
// lenient reading of order and unknown or missing keys, strict refusal of damaged files (kept
// aside, never overwritten), counts that cannot overflow, delete and reset, the events that
// save, and a save killed at random moments that always leaves a whole record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "GameTestSupport.h"
#include "engine/console/Console.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/save/SaveFile.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

fs::path FreshDir(const std::string& name) {
  return gametest::FreshDir("save-" + name);
}

// The whole game with its save in dir, started as a player starts it.
struct Game : gametest::BuiltGame {
  explicit Game(const fs::path& dir, uint64_t seed = 3)
      : BuiltGame(gametest::GameOptions(seed).Saves(dir.string()).NotAgreed()) {}
};

std::string Read(const fs::path& p) {
  return qe::Platform::ReadFile(p.string()).value_or("<none>");
}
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
  const ordered_json j = ordered_json::parse(text);
  ASSERT_EQ(j.size(), 77u);
  EXPECT_EQ(j.begin().key(), "agreedToPrivacyPolicyAndTermsOfService");
  EXPECT_EQ((--j.end()).key(), "mayflyIsActive");
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys[4], "tackleSelected");
  EXPECT_EQ(keys[22], "RainbowTrout_BiggestRecordedFishLb");
  EXPECT_EQ(keys[26], "RainbowTroutSize");
  EXPECT_EQ(keys[66], "LakeTroutSize");
  EXPECT_EQ(keys[67], "pickedUp5GoldInRockyCanyonCave");
  EXPECT_TRUE(j["owned_DryFly"].is_boolean());
  EXPECT_TRUE(j["exp"].is_number_integer());
  EXPECT_NE(text.find("\"gold\":-3,"), std::string::npos);
}

TEST(SaveFile, ARestartFindsEverythingAgain) {
  fs::path d = FreshDir("restart");
  {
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
      {"wrong_types.json", true, 0},      // "gold":"5"
      {"number_for_bool.json", false, 5},  // the agreement as 1
      {"beyond_32_bits.json", true, 0},   // gold 2^32
      {"fraction.json", false, 0},        // gold 2.5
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
    EXPECT_NE(Read(SaveIn(d)).find("\"gold\":" + std::to_string(c.gold) + ","),
              std::string::npos);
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
  h.clockCounterSinceMayflyActivated = INT_MAX;
  for (int i = 0; i < 3000; ++i) g.engine->StepOnce();
  EXPECT_GE(h.clockCounterSinceMayflyActivated, 0);
  EXPECT_EQ(game::SaturatingAdd(INT_MAX, 1), game::kMaxCount);
}

// A save as the disk fills: the file may not grow past a few bytes.
void SaveOnAFullDisk(game::PlayerController& hub) {
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  tiny.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  hub.DoSaveGlobalGameInformation("0");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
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

// Permissions do not bind root, so these two run where the suite runs as a plain user.
TEST(SaveFile, AnUnreadableFileIsKeptAsideAndAReadOnlyFolderOnlyFailsTheWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes whatever the modes say";
  {
    fs::path d = FreshDir("unreadable");
    std::ofstream(SaveIn(d)) << R"({"gold":4})";
    fs::permissions(SaveIn(d), fs::perms::none);
    Game g(d);
    EXPECT_EQ(g.hub->damagedSaveKeptAs, SaveIn(d).string() + ".bad-1");
    EXPECT_TRUE(fs::exists(SaveIn(d).string() + ".bad-1"));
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
  EXPECT_EQ(Read(SaveIn(d)), before);
  EXPECT_EQ(g.hub->gold, 6);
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
  h.EquipTackle(2);  // the streamer on the meter (and saved)
  h.DeleteGlobalGameInformation("0");
  EXPECT_FALSE(fs::exists(SaveIn(d))) << "nothing is written until the next save";
  auto* meterFly = h.tensionBarReference->GetChild(0)->GetComponent<qe::UIImage>();
  ASSERT_TRUE(meterFly && !h.BaitSpritesForTensionMeter.empty());
  EXPECT_EQ(meterFly->sprite, h.BaitSpritesForTensionMeter[0]) << "the dry fly is shown again";
  EXPECT_TRUE(h.agreedToPrivacyPolicyAndTermsOfService && h.audioMuted && h.vibrationMuted);
  EXPECT_FALSE(h.completedTutorial || h.owned_Flashlight || h.pickedUp5GoldInRockyCanyonCave);
  EXPECT_TRUE(h.owned_DryFly && h.owned_FlyRodLight);
  EXPECT_EQ(h.exp + h.gold + h.tackleSelected + h.BrookTrout_BiggestRecordedFishLb, 0);
  EXPECT_EQ(h.BrookTroutSize, 5);
  EXPECT_TRUE(h.mayflyIsActive);
  EXPECT_EQ(h.clockCounterSinceMayflyActivated, 77);
}

TEST(SaveFile, TheEventsThatChangeProgressSave) {
  struct Case {
    const char* what;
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
  Game g(d);
  g.hub->agreedToPrivacyPolicyAndTermsOfService = true;
  for (const auto& c : cases) {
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
  const struct {
    std::string name;
    bool stays;
  } cases[] = {
      {tmp + std::to_string(dead) + "-0", false},
      {tmp + std::to_string(::getpid()) + "-99999", false},  // a dead writer's number came back
      {tmp + std::to_string(::getppid()) + "-3", true},      // a writer still running
      {tmp + "notes", true},
      {save + ".bad-1", true},
  };
  for (const auto& c : cases) std::ofstream(c.name) << R"({"gold":)";
  Game g(d);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(c.name), c.stays) << c.name;
  EXPECT_TRUE(g.hub->damagedSaveKeptAs.empty());
}

}  // namespace
