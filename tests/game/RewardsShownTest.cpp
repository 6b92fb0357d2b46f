// What the player is shown of their rewards, read from what the real game draws: the gold on
// the walking and fishing HUD and in the tackle box, the reward that rises beside the angler
// as the catch screen closes, and the best a new record beat.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/console/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Backend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/fish/LiveFish.h"
#include "game/presentation/HudGivesWay.h"

namespace {

using nlohmann::json;
namespace fs = game::fishingStates;
namespace gs = game::guiStates;

// One console line on the game, its answer parsed when it is JSON.
json Console(qe::Engine& e, const std::string& line) {
  std::ostringstream out, err;
  qe::Console c(e, out, err);
  EXPECT_TRUE(c.RunLine(line, 1)) << line << ": " << err.str();
  const std::string s = out.str();
  if (s.empty() || (s[0] != '{' && s[0] != '[')) return json(s);
  return json::parse(s);
}

struct Box {
  float x, y, w, h;
};
Box RectOf(const json& found) {
  EXPECT_TRUE(found.contains("rect")) << found;
  if (!found.contains("rect")) return {0, 0, 0, 0};
  const json& r = found["rect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}
bool Inside(const Box& in, const Box& out) {
  return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
         in.y + in.h <= out.y + out.h + 0.5f;
}
bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

using gametest::Frame;
using gametest::Grab;

// Pixels of about this colour inside a screen rectangle.
int PixelsNear(const Frame& f, const qe::Rect& r, int R, int G, int B) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(f.h, static_cast<int>(r.y + r.h));
       ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(f.w, static_cast<int>(r.x + r.w));
         ++x) {
      const Frame::Px p = f.At(x, y);
      if (std::abs(p.r - R) < 24 && std::abs(p.g - G) < 24 && std::abs(p.b - B) < 24) ++n;
    }
  return n;
}
qe::Rect ScreenRectOf(qe::Engine& e, const std::string& name) {
  qe::GameObject* g = e.scene().Find(name).get();
  auto* rt = g ? g->GetComponent<qe::RectTransform>() : nullptr;
  return rt ? rt->ScreenRect() : qe::Rect{};
}

// With QUILLMERE_SCREENSHOT_DIR set, the moments these tests look at are saved there as PNGs.
void Shot(qe::Engine& e, const std::string& name) {
  const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR");
  if (!dir) return;
  std::string err;
  EXPECT_TRUE(e.SaveScreenshot(std::string(dir) + "/" + name + ".png", &err)) << err;
}

// Forest Pond, walking, with a fish at (3.0, 2.0) that can be hooked and tired out.
struct Pond : gametest::BuiltGame {
  explicit Pond(const gametest::GameOptions& o) : BuiltGame(o) {
    hub->completedTutorial = true;
    hub->exp = 100;
    hub->clickDelay = 100;
    hub->SwitchToLevel("Forest Pond");
    engine->StepOnce();
    hub->transform().setPosition({3.0f, 1.4f, 0});
    for (int i = 0; i < 5; ++i) engine->StepOnce();
  }
  explicit Pond(uint64_t seed = 31) : Pond(gametest::GameOptions(seed).Rendered()) {}

  // Hooks a fish of this weight and worth, lets the fight tire it out and waits for its
  // screen, as a player's catch comes.
  void Catch(int lb, int oz, int gold, int exp) {
    game::LiveFish* fish = nullptr;
    engine->scene().ForEachObject([&](qe::GameObject& g) {
      if (!fish && g.activeInHierarchy() && !g.pendingDestroy())
        fish = g.GetComponent<game::LiveFish>();
    });
    ASSERT_TRUE(fish);
    hub->tutorialState = 0;
    hub->ChangeGUIState(gs::Fishing);
    hub->ChangeFishingState(fs::WaitingToBite4);
    hub->BaitInWaterReference->transform().setPosition({3.0f, 2.0f, 0});
    fish->gameObject().transform().setPosition({3.0f, 2.0f, 0});
    fish->fishType = game::fishTypes::RainbowTrout;
    fish->fishSize = game::fishSizes::Medium;
    fish->sizeLbs = lb;
    fish->sizeOz = oz;
    fish->goldValue = gold;
    fish->expValue = exp;
    hub->FishOnHook = fish->gameObject().ref();
    hub->SetFishOnHookStoredData();
    hub->ChangeFishingState(fs::RodUp6);
    fish->ChangeAIState(game::aiStates::Hooked);
    fish->fishDifficultyMutliplier = 0;  // no pull: the middle of the gauge tires it
    fish->maxFatigue = 30;
    hub->tension = 50;
    hub->fishFatigue = 29.9f;
    for (int i = 0; i < 600 && hub->guiState != gs::CaughtFishScreen; ++i) engine->StepOnce();
    ASSERT_EQ(hub->guiState, gs::CaughtFishScreen);
    engine->StepOnce();
  }
};

// The gold sits in a HUD cluster that thins while the angler stands under it.
bool UnderAClusterThatGivesWay(qe::GameObject* g) {
  for (; g; g = g->parent().get())
    if (g->GetComponent<game::HudGivesWay>()) return true;
  return false;
}

}  // namespace

TEST(RewardsShown, TheHudGoldIsOnScreenWalkingAndFishingInEveryShape) {
  struct Case {
    qe::PlatformKind platform;
    int w, h;
  } cases[] = {{qe::PlatformKind::Desktop, 1280, 720},
               {qe::PlatformKind::Desktop, 800, 600},
               {qe::PlatformKind::Phone, 844, 390},
               {qe::PlatformKind::Phone, 390, 844}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Pond p(gametest::GameOptions(31).On(c.platform).Size(c.w, c.h).Rendered());
    p.hub->gold = 47;
    for (int state : {gs::Playing, gs::Fishing}) {
      p.hub->PlayerInRangeOfWater = true;
      p.hub->ChangeGUIState(state);
      p.engine->StepOnce();
      p.engine->Render();  // an upright phone's frame is drawn turned a quarter
      const json gold = Console(*p.engine, "find \"HUD Gold Text\"");
      EXPECT_TRUE(gold["activeInHierarchy"]) << state;
      EXPECT_EQ(gold["text"], "47");
      const json icon = Console(*p.engine, "find \"Tackle Bar Gold Icon\"");
      EXPECT_EQ(icon["sprite"], "art/ui/icons.pxl#coin");
      const qe::Vec2 size = p.hub->referenceToCanvasScaler->GetComponent<qe::Canvas>()->size();
      const Box canvas{0, 0, size.x, size.y};
      for (const json& part : {gold, icon})
        EXPECT_TRUE(Inside(RectOf(part), canvas)) << part << " on " << canvas.w << "x" << canvas.h;
      // Clear of the tackle bar's other controls and of the rod's state above the rod button.
      for (const char* other : {"Tackle Bar Fly", "Tackle Bar Box Button", "Fishing Rod Button"})
        EXPECT_FALSE(Overlap(RectOf(gold),
                             RectOf(Console(*p.engine, std::string("find \"") + other + "\""))))
            << other;
    }
    EXPECT_TRUE(UnderAClusterThatGivesWay(p.engine->scene().Find("HUD Gold Text").get()));
  }
  // Drawn: gold lettering inside its rectangle on the frame.
  Pond p;
  p.hub->gold = 88;
  p.hub->ChangeGUIState(gs::Playing);
  p.engine->StepOnce();
  EXPECT_GT(PixelsNear(Grab(*p.engine), ScreenRectOf(*p.engine, "HUD Gold Text"), 0xff, 0xd8, 0x4a),
            20);
}

TEST(RewardsShown, TheGoldShownFollowsKeepingBuyingAndPickingUp) {
  Pond p;
  p.hub->gold = 5;
  p.Catch(1, 2, 3, 1);
  Console(*p.engine, "click \"Keep Fish Button\"");
  p.engine->StepOnce();
  EXPECT_EQ(Console(*p.engine, "find \"HUD Gold Text\"")["text"], "8") << "3 for the fish";

  // In the tackle box, and after a purchase there.
  Console(*p.engine, "click \"Tackle Box Button\"");
  p.engine->StepOnce();
  json box = Console(*p.engine, "find \"Tackle Box Gold Text\"");
  EXPECT_TRUE(box["activeInHierarchy"]);
  EXPECT_EQ(box["text"], "8");
  Console(*p.engine, "click \"Shop Button\"");
  p.hub->clickDelay = 100;
  Console(*p.engine, "call HighlightShopItem 3");  // the wet fly, 2 gold
  Console(*p.engine, "click \"Buy Button\"");
  p.hub->clickDelay = 100;
  Console(*p.engine, "click \"Shop Panel Close Button\"");
  p.engine->StepOnce();
  ASSERT_EQ(p.hub->guiState, gs::TackleBoxScreen);
  box = Console(*p.engine, "find \"Tackle Box Gold Text\"");
  EXPECT_EQ(box["text"], "6");
  p.hub->clickDelay = 100;
  Console(*p.engine, "click \"Resume Button\"");
  p.engine->StepOnce();
  EXPECT_EQ(Console(*p.engine, "find \"HUD Gold Text\"")["text"], "6");

  // A gold pile in a cave, walked into.
  p.hub->owned_Flashlight = true;
  p.hub->clickDelay = 100;
  p.hub->SwitchToLevel("Cave Rocky Canyon");
  for (int i = 0; i < 3; ++i) p.engine->StepOnce();
  qe::GameObject* pile = p.hub->referenceTo5GoldInRockyCanyonCave.get();
  ASSERT_TRUE(pile && pile->activeInHierarchy());
  p.hub->transform().setPosition(pile->transform().position().xy());
  for (int i = 0; i < 3; ++i) p.engine->StepOnce();
  EXPECT_EQ(p.hub->gold, 11);
  EXPECT_EQ(Console(*p.engine, "find \"HUD Gold Text\"")["text"], "11");
}

TEST(RewardsShown, KeepingOrReleasingRaisesWhatItPaidBesideTheAngler) {
  struct Case {
    const char* button;
    const char* text;
    int r, g, b;  // the lettering's colour
    float anglerX;
    bool onRight;  // of the angler: on the left where the screen's edge leaves no room
    const char* shot;
  } cases[] = {{"Keep Fish Button", "+3 金币", 0xff, 0xd8, 0x4a, 3.0f, true, "rising-gold"},
               {"Release Fish Button", "+2 经验", 0xcf, 0xea, 0xf5, 3.0f, true, "rising-exp"},
               {"Keep Fish Button", "+3 金币", 0xff, 0xd8, 0x4a, 6.3f, false, "rising-at-edge"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " at x " + std::to_string(c.anglerX));
    Pond p;
    p.Catch(1, 4, 3, 2);
    p.hub->transform().setPosition({c.anglerX, 1.4f, 0});
    for (int i = 0; i < 5; ++i) p.engine->StepOnce();  // the camera follows
    const json hidden = Console(*p.engine, "find \"Reward Float\"");
    EXPECT_FALSE(hidden["activeInHierarchy"]) << "nothing rises over the catch screen";
    Console(*p.engine, std::string("click \"") + c.button + "\"");
    p.engine->StepOnce();
    const json first = Console(*p.engine, "find \"Reward Float\"");
    ASSERT_TRUE(first["activeInHierarchy"]);
    EXPECT_EQ(first["text"], c.text);
    // Beside the angler's sprite, at about its height, on the screen.
    const json angler = Console(*p.engine, "find Player");
    const qe::Rect at = ScreenRectOf(*p.engine, "Reward Float");
    const float ax = angler["screen"][0].get<float>(), ay = angler["screen"][1].get<float>();
    if (c.onRight) {
      EXPECT_GT(at.x, ax) << "right of the angler";
      EXPECT_LT(at.x, ax + 120);
    } else {
      EXPECT_LT(at.x + at.w, ax) << "left of the angler";
      EXPECT_GT(at.x + at.w, ax - 120);
    }
    EXPECT_NEAR(at.y + at.h / 2, ay, 120);
    EXPECT_TRUE(at.x >= 0 && at.x + at.w <= p.engine->platform().screenWidth());
    EXPECT_GT(PixelsNear(Grab(*p.engine), at, c.r, c.g, c.b), 20) << "drawn in its colour";
    Shot(*p.engine, std::string(c.shot) + "-first-frame");
    // Rising and fading, then gone.
    for (int i = 0; i < 60; ++i) p.engine->StepOnce();
    const json later = Console(*p.engine, "find \"Reward Float\"");
    ASSERT_TRUE(later["activeInHierarchy"]);
    Shot(*p.engine, std::string(c.shot) + "-one-second");
    EXPECT_GT(RectOf(later).y, RectOf(first).y + 20) << "it rises";
    const auto* fade = p.hub->referenceToRewardFloat->GetComponent<qe::CanvasGroup>();
    ASSERT_TRUE(fade);
    EXPECT_LT(fade->alpha, 1) << "it fades";
    for (int i = 0; i < 60; ++i) p.engine->StepOnce();
    EXPECT_FALSE(Console(*p.engine, "find \"Reward Float\"")["activeInHierarchy"]);
  }
}

TEST(RewardsShown, ANewRecordShowsTheBestItBeat) {
  struct Case {
    int recordLb, recordOz, lb, oz;
    bool record;
    const char* before;  // the previous best shown, empty for none
  } cases[] = {
      {0, 0, 1, 2, true, ""},                      // a first catch beats nothing
      {1, 3, 2, 0, true, "之前最佳 1 磅 3 盎司"},  // the best it beat
      {0, 5, 0, 9, true, "之前最佳 0 磅 5 盎司"},  // ounces alone are a record
      {3, 0, 2, 15, false, ""},                    // lighter: no mark at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lb) + " lb " + std::to_string(c.oz) + " oz");
    Pond p;
    p.hub->RainbowTrout_BiggestRecordedFishLb = c.recordLb;
    p.hub->RainbowTrout_BiggestRecordedFishOz = c.recordOz;
    p.Catch(c.lb, c.oz, 1, 1);
    const json mark = Console(*p.engine, "find \"Caught Fish New Record Text\"");
    const json before = Console(*p.engine, "find \"Caught Fish Previous Best Text\"");
    EXPECT_EQ(mark["activeInHierarchy"], c.record);
    if (c.record) {
      EXPECT_EQ(mark["text"], "新记录");
    }
    EXPECT_EQ(before["activeInHierarchy"], std::string(c.before) != "");
    if (c.record && std::string(c.before).empty()) Shot(*p.engine, "record-first");
    if (!before["activeInHierarchy"]) continue;
    EXPECT_EQ(before["text"], c.before);
    Shot(*p.engine, "record-" + std::to_string(c.recordLb) + "-" + std::to_string(c.recordOz));
    // On the sheet beside the mark, clear of the rewards above the keep and release buttons.
    const Box sheet = RectOf(Console(*p.engine, "find \"Caught Fish Panel Sheet\""));
    const Box b = RectOf(before), m = RectOf(mark);
    EXPECT_TRUE(Inside(b, sheet));
    EXPECT_FALSE(Overlap(b, m));
    EXPECT_NEAR(b.x, m.x + m.w, 12) << "beside the mark";
    EXPECT_NEAR(b.y + b.h / 2, m.y + m.h / 2, 4);
    for (const char* button : {"Keep Fish Button", "Release Fish Button",
                               "Caught Fish Exp Amount Text", "Caught Fish Gold Amount Text"})
      EXPECT_FALSE(Overlap(b, RectOf(Console(*p.engine, std::string("find \"") + button + "\""))))
          << button;
    // What the save keeps is the new best.
    EXPECT_EQ(p.hub->RainbowTrout_BiggestRecordedFishLb, c.lb);
    EXPECT_EQ(p.hub->RainbowTrout_BiggestRecordedFishOz, c.oz);
  }
}
