// Speech phrases: the countdown, the tutorial's silence, the special rows of the table, the
// delayed remark, the bubble's placement and the phrase file's checks.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/world/PhraseTable.h"
#include "game/world/TextPhrasesOffset.h"

namespace {

using game::PhraseTable;
using worldtest::World;
namespace fs = game::fishingStates;

// Steps the countdown until the bubble clears; the number of steps it stayed up.
int StepsShown(World& w) {
  // The count includes the step that clears the bubble. The cap of 1000 turns a phrase that never
  // clears into a wrong number, not a hang.
  int steps = 0;
  while (w.hub->textPhrasesState != 0 && steps < 1000) {
    w.hub->TextPhrasesCountdownStep();
    ++steps;
  }
  return steps;
}

TEST(WorldPhrasesTest, APhraseStaysUpForItsStepsThenClears) {
  // Each pair is a phrase code and the number of countdown steps it must stay up, so a changed
  // lifetime fails for that code alone.
  const std::pair<int, int> rows[] = {{10, 81}, {1800, 191}, {1801, 161}, {1803, 101}};
  World w;
  for (auto [code, steps] : rows) {
    w.hub->SetTextPhrasesState(code);
    EXPECT_FALSE(w.Bubble().text.empty());
    EXPECT_EQ(w.Bubble().color, (qe::Color{1, 1, 0, 1}));
    EXPECT_EQ(StepsShown(w), steps) << code;
    // Clearing has to empty the text and zero the counter as well as the state, because the next
    // row starts from the same hub.
    EXPECT_EQ(w.Bubble().text, "");
    EXPECT_EQ(w.hub->counterTextPhrases, 0);
  }
}

TEST(WorldPhrasesTest, DuringATutorialEveryCallEmptiesTheBubble) {
  World w;
  w.hub->SetTextPhrasesState(50);
  // The phrase goes up first and the tutorial begins after it, so the next call must take down a
  // text that is already showing, not merely refuse a new one.
  w.hub->tutorialState = 52;
  w.hub->SetTextPhrasesState(1337);
  EXPECT_EQ(w.hub->textPhrasesState, 0);
  EXPECT_EQ(w.Bubble().text, "");
  // Code 230 is a weather icon remark. During the tutorial it must stop before the click is
  // counted.
  w.hub->SetTextPhrasesState(230);
  EXPECT_EQ(w.hub->numberTimesClick1, 0);
}

TEST(WorldPhrasesTest, TableRows) {
  struct Row {
    int code;
    int level;
    bool downpour;
    const char* text;
  };
  // Code 232 depends on both map and downpour: map 1 gives snow, map 11 with a downpour a
  // blizzard, map 12 with a downpour heavy rain, and map 16 plain rain. The code 0 row comes last
  // so that it has a text to erase.
  const Row rows[] = {
      {50, 5, false, "新纪录。"},
      {1500, 5, false, "海狸池塘地图现在可用。"},
      {1506, 5, false, "峡谷溪地图现在可用。"},
      {232, 1, false, "下雪了。"},
      {232, 11, true, "这是一场暴风雪。"},
      {232, 12, true, "这是一场倾盆大雨。"},
      {232, 16, false, "下雨了。"},
      {1800, 1, true, "没有冬衣我呆不了多久！"},
      {1802, 1, false, "天太冷了，不能穿成这样。"},
      {0, 5, false, ""},
  };
  World w;
  for (const Row& r : rows) {
    // The world is shared by the rows, so map and downpour are both set before the call that reads
    // them.
    w.hub->currentLevelNumber = r.level;
    w.hub->isDownPour = r.downpour;
    w.hub->SetTextPhrasesState(r.code);
    EXPECT_EQ(w.Bubble().text, r.text) << r.code << " on map " << r.level;
  }
}

TEST(WorldPhrasesTest, DrawnRowsOnlyGiveTheirOwnTexts) {
  World w;
  std::set<std::string> seen;
  // The text is drawn at random, so the call is repeated until missing one of the three is very
  // unlikely.
  for (int i = 0; i < 200; ++i) {
    w.hub->SetTextPhrasesState(10);
    seen.insert(w.Bubble().text);
  }
  // Comparing whole sets checks both directions: no foreign text turned up, and none of the three
  // was left out.
  EXPECT_EQ(seen, (std::set<std::string>{"鱼断了线！", "那太难了！", "嗯...."}));

  seen.clear();
  for (int i = 0; i < 400; ++i) {
    w.hub->SetTextPhrasesState(305);
    seen.insert(w.Bubble().text);
  }
  // Only these two texts must appear. The other three are merely allowed below, so a rarely drawn
  // one cannot fail the test.
  EXPECT_TRUE(seen.count("又深又黑的小洞..."));
  EXPECT_TRUE(seen.count("这里没有鱼..."));
  for (const std::string& s : seen)
    EXPECT_TRUE(s == "下面有人吗？..." || s == "这是一条很长的路..." || s == "..." ||
                s == "这里没有鱼..." || s == "又深又黑的小洞...")
        << s;
}

TEST(WorldPhrasesTest, CastRemarkByStrokesAndFacing) {
  World w;
  // Two strokes give the remark about gathering strength; from the third on, the text follows the
  // facing, and 2 means left.
  w.hub->totalNumberOfSwipesSincePressingDown = 2;
  w.hub->SetTextPhrasesState(40);
  EXPECT_EQ(w.Bubble().text, "我需要蓄好力！");
  w.hub->totalNumberOfSwipesSincePressingDown = 3;
  w.hub->facingDirection = 2;
  w.hub->SetTextPhrasesState(40);
  EXPECT_EQ(w.Bubble().text, "向左结束投掷！");
  // A facing outside the four keeps the old text but restarts its life.
  w.hub->counterTextPhrases = 50;
  w.hub->facingDirection = 7;
  w.hub->SetTextPhrasesState(40);
  EXPECT_EQ(w.Bubble().text, "向左结束投掷！");
  EXPECT_EQ(StepsShown(w), 81);
}

TEST(WorldPhrasesTest, UnknownCodeRestartsWhateverIsUp) {
  World w;
  w.hub->SetTextPhrasesState(302);
  // The colour is spoiled and the counter moved on, so the checks below can tell a real restart
  // from values that were simply left alone.
  w.Bubble().color = qe::Color::White();
  w.hub->counterTextPhrases = 60;
  w.hub->SetTextPhrasesState(4242);
  // The unknown code is stored as the state even though it has no text, and that nonzero state is
  // what lets the countdown run its full 81 steps.
  EXPECT_EQ(w.hub->textPhrasesState, 4242);
  EXPECT_EQ(w.Bubble().text, "古代岩画？");
  EXPECT_EQ(w.Bubble().color, (qe::Color{1, 1, 0, 1}));
  EXPECT_EQ(StepsShown(w), 81);
}

TEST(WorldPhrasesTest, StalagmiteForestIsNamedOnceUntilTheCaveIsEnteredAgain) {
  World w;
  int warnings = 0;
  // Each call draws either the warning or the naming line, and the naming line sets the flag that
  // ends the loop.
  for (int i = 0; i < 50 && !w.hub->stalagmitePhraseSpoken; ++i) {
    w.hub->SetTextPhrasesState(306);
    if (!w.hub->stalagmitePhraseSpoken) {
      EXPECT_EQ(w.Bubble().text, "我不想落在这些上面...");
      ++warnings;
    }
  }
  ASSERT_TRUE(w.hub->stalagmitePhraseSpoken);
  EXPECT_EQ(w.Bubble().text, "真的！石笋林！");
  // Another phrase goes up first, so that a silent 306 shows as this text staying in place.
  w.hub->SetTextPhrasesState(302);
  for (int i = 0; i < 20; ++i) {
    w.hub->SetTextPhrasesState(306);
    EXPECT_EQ(w.Bubble().text, "古代岩画？");
  }
  w.hub->SwitchToLevel("Enter Alpine Cave");
  EXPECT_FALSE(w.hub->stalagmitePhraseSpoken);
}

TEST(WorldPhrasesTest, DelayedRemarkWaitsThenReplacesOnlyTheRemarksStillWaiting) {
  World w;
  qe::Engine& e = *w.engine;
  e.Frame(1.0f / 60);  // the hub starts
  // These are set after the first frame, once the hub has started. An active tutorial would empty
  // the bubble, and zero strokes fix which text code 40 gives.
  w.hub->tutorialState = 0;
  w.hub->SetTextPhrasesState(0);
  w.hub->totalNumberOfSwipesSincePressingDown = 0;
  bool otherRan = false;
  // Another routine of the hub (a fly about to land, say) and a second remark due later.
  e.timers().After(w.hub->baseRef(), 1.5, [&otherRan] { otherRan = true; });
  w.hub->InfoTextAfterTime(3.0f, 30);
  w.hub->InfoTextAfterTime(0.9f, 40);
  // 50 frames make about 0.83 s, just short of the 0.9 s delay; the ten after them bring it to 1.0
  // s.
  for (int i = 0; i < 50; ++i) e.Frame(1.0f / 60);
  EXPECT_EQ(w.hub->textPhrasesState, 0) << "not before 0.9 s";
  for (int i = 0; i < 10; ++i) e.Frame(1.0f / 60);
  EXPECT_EQ(w.hub->textPhrasesState, 40);
  EXPECT_EQ(w.Bubble().text, "我需要蓄好力！");
  EXPECT_EQ(e.timers().RunningCount(w.hub->baseRef()), 1u) << "only the other routine is left";
  // Another 3.3 s passes both the 1.5 s routine and the moment when remark 30 would have been due.
  for (int i = 0; i < 200; ++i) e.Frame(1.0f / 60);
  EXPECT_TRUE(otherRan);
  EXPECT_NE(w.hub->textPhrasesState, 30) << "the later remark was replaced";
}

TEST(WorldPhrasesTest, BubbleKeepsItsTextOnTheMap) {
  World w;
  game::PlayerController& hub = *w.hub;
  auto at = [&](qe::Vec2 p, int chars) { return game::TextPhrasesOffset::PlaceFor(hub, p, chars); };
  // Half the width of a 12 character bubble, 0.325. On map 5, x is held between this and 6.4 minus
  // this, so 0.1 becomes 0.325 and 6.3 becomes 6.075.
  float w12 = 0.65f * 12 / 24;
  hub.currentLevelNumber = 5;
  EXPECT_FLOAT_EQ(at({0.1f, 2}, 12).x, w12);
  EXPECT_FLOAT_EQ(at({6.3f, 2}, 12).x, 6.4f - w12);
  EXPECT_FLOAT_EQ(at({3, 2}, 12).x, 3);
  EXPECT_FLOAT_EQ(at({3, 4.6f}, 12).y, 4.329f);
  // With this facing and fishing state the bubble drops by 0.2, from 2 to 1.8.
  hub.facingDirection = 1;
  hub.fishingState = fs::WaitingToBite4;
  EXPECT_FLOAT_EQ(at({3, 2}, 12).y, 1.8f);
  hub.currentLevelNumber = 16;  // caves: no clamp and no drop
  EXPECT_FLOAT_EQ(at({0.1f, 2}, 12).x, 0.1f);
  EXPECT_FLOAT_EQ(at({0.1f, 2}, 12).y, 2);
  // Characters are counted, not bytes; in UTF-8 each of these eight takes three bytes.
  EXPECT_EQ(game::SpeechBubble::CharacterCount("我要离水近一点！"), 8);
}

TEST(WorldPhrasesTest, PhraseFileMistakesNameTheFileAndLine) {
  // Only AssetError is turned into text, so a mistake that throws another type fails the test.
  auto error = [](const std::string& text) {
    try {
      PhraseTable::Parse(text, "phrases.json");
    } catch (const qe::AssetError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // A minimal entry for each required code, each on its own line with a comma in front. The cases
  // below can put a faulty entry before it, while the valid file drops the first comma.
  std::string all;
  for (int code : PhraseTable::RequiredCodes())
    all += ",\n{\"code\": " + std::to_string(code) + ", \"texts\": [\"x\"]}";
  const std::string full = "{\"phrases\": [" + all.substr(1) + "]}";
  EXPECT_EQ(error(full), "no error");

  EXPECT_NE(error("{\"phrases\": [{\"code\": 10, \"texts\": [\"a\"]}]}").find("phrases.json:1"),
            std::string::npos);
  EXPECT_NE(error("{\"phrases\": [{\"code\": 10, \"texts\": [\"a\"]}]}").find("0 is missing"),
            std::string::npos);
  std::string dup =
      "{\"phrases\": [{\"code\": 10, \"texts\": [\"a\"]},\n{\"code\": 10, \"texts\": [\"b\"]}" +
      all + "]}";
  EXPECT_NE(error(dup).find("phrases.json:2: phrase 10 is listed twice"), std::string::npos)
      << error(dup);
  std::string typo = "{\"phrases\": [\n\n{\"code\": 10, \"text\": [\"a\"]}" + all + "]}";
  EXPECT_NE(error(typo).find("phrases.json:3"), std::string::npos) << error(typo);
  std::string facing =
      "{\"phrases\": [{\"code\": 41, \"kind\": \"castDirection\",\n \"byFacing\": [\"a\"], "
      "\"weak\": \"b\"}" +
      all + "]}";
  EXPECT_NE(error(facing).find("phrases.json:2: \"byFacing\" must hold 4 strings"),
            std::string::npos)
      << error(facing);
  // Text that breaks off in the middle must also come out as an AssetError naming the file.
  EXPECT_NE(error("{\"phrases\": [").find("phrases.json"), std::string::npos);

  // The shipped table loads and holds the exact lines.
  World w;
  const PhraseTable& t = *w.Bubble().phrases;
  EXPECT_EQ(t.Find(500)->texts.size(), 3u);
  EXPECT_EQ(t.Find(301)->texts[3], "可能值一大笔钱。");
  EXPECT_EQ(t.Find(1337)->savesGame, true);
}

}  // namespace
