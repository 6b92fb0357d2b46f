// The shop and the tackle box in the whole game: buying, the highlighted item's detail, the
// price labels, the boots on the map, the box by the flies owned, its opening and the fly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Timers.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/screens/ShopFields.h"

namespace {

using game::PlayerController;
namespace gs = game::guiStates;

// The owned flag of each item, in shop order.
constexpr bool PlayerController::*kOwned[] = {
    &PlayerController::owned_DryFly,      &PlayerController::owned_Streamer,
    &PlayerController::owned_WetFly,      &PlayerController::owned_WadingBoots,
    &PlayerController::owned_FlyRodLight, &PlayerController::owned_FlyRodMedium,
    &PlayerController::owned_Flashlight,  &PlayerController::owned_Sunglasses,
    &PlayerController::owned_FishIDGuide, &PlayerController::owned_FishingGuide,
    &PlayerController::owned_WinterCoat,  &PlayerController::owned_BoneBracelet,
};
// This table runs parallel to kOwned: item number n is at index n - 1 in both, so the wading
// boots, item 4, are at index 3. A new item must be added at the same place in each.
constexpr qe::ObjectRef PlayerController::*kCostText[] = {
    &PlayerController::DryFly_Cost_Text_Reference,
    &PlayerController::Streamer_Cost_Text_Reference,
    &PlayerController::WetFly_Cost_Text_Reference,
    &PlayerController::WadingBoots_Cost_Text_Reference,
    &PlayerController::FlyRodLight_Cost_Text_Reference,
    &PlayerController::FlyRodMedium_Cost_Text_Reference,
    &PlayerController::Flashlight_Cost_Text_Reference,
    &PlayerController::Sunglasses_Cost_Text_Reference,
    &PlayerController::FishIDGuide_Cost_Text_Reference,
    &PlayerController::FishingGuide_Cost_Text_Reference,
    &PlayerController::WinterCoat_Cost_Text_Reference,
    &PlayerController::BoneBracelet_Cost_Text_Reference,
};

struct Game : gametest::BuiltGame {
  Game() : BuiltGame(21) {
    hub->completedTutorial = true;
    hub->clickDelay = 100;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->StepOnce();
  }
  // The click delay is raised again on each call because play since the last one may have reset
  // it. The thirty steps let the level run before the caller looks at its objects.
  void Enter(const std::string& map) {
    hub->clickDelay = 100;
    hub->SwitchToLevel(map);
    Steps(30);
  }
  // Taking the requests also empties the queue, so a call whose result is dropped serves to
  // discard earlier sounds before the action under test.
  std::vector<qe::SoundRequest> Sounds() { return engine->soundRequests().Take(); }
  static std::string Text(const qe::ObjectRef& r) {
    // A missing object or component gives a text no label holds, so the test fails with a readable
    // mismatch instead of crashing, and the case stays distinct from an empty label.
    auto* t = r ? r->GetComponent<qe::UIText>() : nullptr;
    return t ? t->text : "<no text>";
  }
  static qe::Color TextColor(const qe::ObjectRef& r) {
    return r->GetComponent<qe::UIText>()->color;
  }
  static qe::SpritePtr Picture(const qe::ObjectRef& r) {
    auto* img = r ? r->GetComponent<qe::UIImage>() : nullptr;
    return img ? img->sprite : nullptr;
  }
  // Canvas coordinates are used so that objects under different parents can be compared. A
  // rectangle at x 10 with width 40 has its centre at 30.
  static qe::Vec2 Centre(const qe::ObjectRef& r) {
    qe::Rect c = r->GetComponent<qe::RectTransform>()->CanvasRect();
    return {c.x + c.w / 2, c.y + c.h / 2};
  }
  // Copying all the flags lets a test compare the whole set, which catches an item that was
  // wrongly granted as well as one that was not.
  std::vector<bool> Owned() const {
    std::vector<bool> v;
    for (auto f : kOwned) v.push_back(hub->*f);
    return v;
  }
  qe::ObjectRef Slot(int n) const { return hub->TackleBoxReference->GetChild(n); }
  // What the last save wrote (null when nothing was written since ForgetSave).
  nlohmann::json Saved() const {
    // Reading the file back, rather than the hub's fields, proves that the value reached the disk.
    // Text that is not valid JSON makes parse throw and so fails the test.
    std::optional<std::string> text = qe::Platform::ReadFile(hub->SavePath("0"));
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
  }
  // Deleting the file first means that a file found later can only come from the action in
  // between.
  void ForgetSave() const { qe::Platform::DeleteFile(hub->SavePath("0")); }
};

void ExpectSameCentre(qe::Vec2 a, qe::Vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.01f) << what;
  EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

TEST(Shop, BuyingEachItemWithJustItsPriceOwnsItAndEmptiesThePurse) {
  struct Case {
    int number;
    int PlayerController::*cost;
    // Items 1 and 5 are left out because the player owns them from the start.
    int price;
  } cases[] = {
      {2, &PlayerController::Streamer_Cost, 4},    {3, &PlayerController::WetFly_Cost, 2},
      {4, &PlayerController::WadingBoots_Cost, 8}, {6, &PlayerController::FlyRodMedium_Cost, 10},
      {7, &PlayerController::Flashlight_Cost, 3},  {8, &PlayerController::Sunglasses_Cost, 10},
      {9, &PlayerController::FishIDGuide_Cost, 5}, {10, &PlayerController::FishingGuide_Cost, 5},
      {11, &PlayerController::WinterCoat_Cost, 5}, {12, &PlayerController::BoneBracelet_Cost, 10},
  };
  // One game serves all the cases, so the goods pile up. That is why each round compares with the
  // flags taken just before its own purchase.
  Game g;
  PlayerController& h = *g.hub;
  h.ChangeGUIState(gs::ShopScreen);
  for (const Case& c : cases) {
    const std::string at = "item " + std::to_string(c.number);
    EXPECT_EQ(h.*c.cost, c.price) << at;
    std::vector<bool> owned = g.Owned();
    // The purse holds exactly the price, the smallest sum that must be accepted, and so ends at 0.
    h.gold = c.price;
    // The purchase takes no item number: it acts on whatever is highlighted, so this must come
    // first.
    h.HighlightShopItem(c.number);
    // Sounds from the highlighting or the previous round are dropped here, so that the count of
    // one below belongs to the purchase alone.
    g.Sounds();
    g.ForgetSave();
    h.BuyItemFromShop();

    ASSERT_FALSE(g.Saved().is_null()) << at << ": a purchase is saved";
    EXPECT_EQ(g.Saved()["gold"], 0) << at;
    // Only the bought flag is changed in the expected set. For item 7 that is index 6, and the
    // other eleven must match their old values.
    owned[static_cast<size_t>(c.number - 1)] = true;
    EXPECT_EQ(g.Owned(), owned) << at << ": only this item became owned";
    EXPECT_EQ(h.gold, 0) << at;
    std::vector<qe::SoundRequest> sounds = g.Sounds();
    ASSERT_EQ(sounds.size(), 1u) << at;
    EXPECT_EQ(sounds[0].name, "Buy Item") << at;
    EXPECT_FLOAT_EQ(sounds[0].volume, 1) << at;
    // The detail's price line now reads as owned, while the item's own label on the shelf becomes
    // empty.
    EXPECT_EQ(Game::Text(h.referenceToCostTextInShop), "拥有") << at;
    EXPECT_FALSE(h.BuyFromShopButton_Reference->activeSelf()) << at;
    EXPECT_EQ(Game::Text(h.*kCostText[c.number - 1]), "") << at;
    EXPECT_EQ(Game::Text(h.ShopTotalGoldGUIText), "我的金币 0") << at;
  }
}

TEST(Shop, ARefusedBuyChangesNothingButRefreshesTheLabelsAndSaysWhy) {
  struct Case {
    const char* what;
    int highlighted;
    int gold;
    bool remark;  // an unknown item gets no remark and no sound
  } cases[] = {
      {"one gold short of the medium rod", 6, 9, true},
      {"the dry fly, owned from the start", 1, 50, true},
      {"the light rod, owned from the start", 5, 50, true},
      {"nothing highlighted", 0, 50, false},
      {"past the last item", 13, 50, false},
  };
  // Each case gets a new game so that no remark, sound or purse carries over from the one before.
  for (const Case& c : cases) {
    Game g;
    PlayerController& h = *g.hub;
    h.ChangeGUIState(gs::ShopScreen);
    h.gold = c.gold;
    h.HighlightShopItem(c.highlighted);
    // Every label is spoiled on purpose. A correct text afterwards can then only come from the
    // refused purchase rewriting it, not from the entry into the shop.
    for (auto label : kCostText) (h.*label)->GetComponent<qe::UIText>()->text = "stale";
    const std::vector<bool> owned = g.Owned();
    g.Sounds();
    g.ForgetSave();
    h.BuyItemFromShop();

    ASSERT_FALSE(g.Saved().is_null()) << c.what << ": saved all the same";
    EXPECT_EQ(g.Saved()["gold"], c.gold) << c.what;

    EXPECT_EQ(h.gold, c.gold) << c.what;
    EXPECT_EQ(g.Owned(), owned) << c.what;
    EXPECT_EQ(h.ShopItemHighlighted, c.highlighted) << c.what;
    EXPECT_EQ(Game::Text(h.ShopTotalGoldGUIText), "我的金币 " + std::to_string(c.gold)) << c.what;
    // Two labels stand for the refresh: the unowned medium rod gets its price back, and the owned
    // dry fly gets an empty text.
    EXPECT_EQ(Game::Text(h.FlyRodMedium_Cost_Text_Reference), "10") << c.what;
    EXPECT_EQ(Game::Text(h.DryFly_Cost_Text_Reference), "") << c.what;
    std::vector<qe::SoundRequest> sounds = g.Sounds();
    for (const qe::SoundRequest& s : sounds) EXPECT_NE(s.name, "Buy Item") << c.what;
    if (c.remark) {
      // Exactly one sound is expected, so a refusal must not play the error twice or add a second
      // sound to it.
      ASSERT_EQ(sounds.size(), 1u) << c.what;
      EXPECT_EQ(sounds[0].name, "Errored") << c.what;
      EXPECT_FLOAT_EQ(sounds[0].volume, 0.7f) << c.what;
      EXPECT_NE(Game::Text(h.referenceToShopRemarkText), "") << c.what;
    } else {
      EXPECT_TRUE(sounds.empty()) << c.what;
      EXPECT_EQ(Game::Text(h.referenceToShopRemarkText), "") << c.what;
    }
  }
}

TEST(Shop, TheBootsDropTheShallowWaterBarriersOfTheMapAtOnce) {
  Game g;
  PlayerController& h = *g.hub;
  g.Enter("Forest Pond");
  // This reference is used again after the move to Pine Creek, so the engine has to keep the same
  // Scene object across a level change.
  qe::Scene& scene = g.engine->scene();
  // Without barriers to begin with, finding none after the purchase would prove nothing, so the
  // test stops here if the map has none.
  ASSERT_FALSE(scene.FindActiveWithTag(game::sceneNames::ShallowWaterTag).empty());
  h.gold = 7;
  h.HighlightShopItem(4);
  h.BuyItemFromShop();
  EXPECT_FALSE(h.owned_WadingBoots) << "one gold short";
  EXPECT_FALSE(scene.FindActiveWithTag(game::sceneNames::ShallowWaterTag).empty());

  // The boots are still highlighted after the refusal, so the second attempt needs only the
  // missing coin.
  h.gold = 8;
  h.BuyItemFromShop();
  EXPECT_TRUE(h.owned_WadingBoots);
  EXPECT_TRUE(scene.FindActiveWithTag(game::sceneNames::ShallowWaterTag).empty());
  h.exp = 10;
  g.Enter("Pine Creek");
  EXPECT_TRUE(scene.FindActiveWithTag(game::sceneNames::ShallowWaterTag).empty())
      << "the boots keep the next map's barriers down too";
}

TEST(Shop, TheDetailReadsTheItemsOwnWords) {
  struct Case {
    int number;
    const char* name;
    const char* description;
    const char* price;
    bool buyable;
  } cases[] = {
      {1, "干蝇诱饵", "用来钓离水面较近的鱼。", "拥有", false},
      {4, "飞靴", "穿上舒适的涉水靴，穿过浅水区，保持干燥。不适合深水！", "成本8金币", true},
      {6, "中型飞钓竿", "升级后的飞钓竿，能钓到更好的那些观赏鱼.", "成本10金币", true},
      {10, "松树峡谷钓鱼指南",
       "想知道在哪里有什么鱼?有了这张饱经风霜、破旧不堪的钓鱼地图，我再也不感到迷茫了。",
       "成本5金币", true},
      {12, "鱼骨手环", "戴上这只手环，似乎更有可能成为Quillmere。 ", "成本10金币", true},
  };
  Game g;
  PlayerController& h = *g.hub;
  EXPECT_EQ(h.ShopItemHighlighted, 1) << "start-up highlights the first item";
  h.ChangeGUIState(gs::ShopScreen);
  // The table is indexed by item number minus one, and only the items in the cases have an entry.
  // A new case needs its button filled in here, because using a null member pointer is undefined.
  const qe::ObjectRef PlayerController::*buttons[] = {
      &PlayerController::Shop_DryFly_Reference,
      nullptr,
      nullptr,
      &PlayerController::Shop_WadingBoots_Reference,
      nullptr,
      &PlayerController::Shop_FlyRodMedium_Reference,
      nullptr,
      nullptr,
      nullptr,
      &PlayerController::Shop_FishingGuide_Reference,
      nullptr,
      &PlayerController::Shop_BoneBracelet_Reference,
  };
  for (const Case& c : cases) {
    const std::string at = "item " + std::to_string(c.number);
    h.HighlightShopItem(c.number);
    EXPECT_EQ(h.ShopItemHighlighted, c.number) << at;
    EXPECT_EQ(Game::Text(h.DetailNameDescriptionText_Reference), c.name) << at;
    EXPECT_EQ(Game::Text(h.DetailDescriptionText_Reference), c.description) << at;
    EXPECT_EQ(Game::Text(h.referenceToCostTextInShop), c.price) << at;
    EXPECT_EQ(h.BuyFromShopButton_Reference->activeSelf(), c.buyable) << at;
    ExpectSameCentre(Game::Centre(h.ShopHighlightBox_Reference),
                     Game::Centre(h.*buttons[c.number - 1]), at + ": the frame is on its button");
  }
  // A number outside the shop is kept but shows nothing new.
  const qe::Vec2 frame = Game::Centre(h.ShopHighlightBox_Reference);
  // Zero and 13 lie just outside the valid range of 1 to 12. The last case above was item 12, so
  // its name and frame position are what must remain.
  for (int outside : {0, 13, -4}) {
    h.HighlightShopItem(outside);
    EXPECT_EQ(h.ShopItemHighlighted, outside);
    EXPECT_EQ(Game::Text(h.DetailNameDescriptionText_Reference), "鱼骨手环");
    ExpectSameCentre(Game::Centre(h.ShopHighlightBox_Reference), frame, "the frame stays");
  }
}

TEST(Shop, PriceLabelsAreEmptyForOwnedGoodsAndGreyedWhenThePurseIsShort) {
  Game g;
  PlayerController& h = *g.hub;
  // These texts are read before the shop is opened, so start-up must already have filled them.
  // Items 1 and 5 are empty because they are owned.
  const char* fresh[] = {"", "4", "2", "8", "", "10", "3", "10", "5", "5", "5", "10"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Game::Text(h.*kCostText[i]), fresh[i]) << "item " << i + 1;
  // The purse is set before entering because entry picks the label colours from it.
  h.gold = 5;
  h.ChangeGUIState(gs::ShopScreen);
  // With 5 gold, the wet fly at 2 and the boots at 8 supply one sample of each colour, and the
  // loops below compare the other labels with these.
  const qe::Color canPay = Game::TextColor(h.WetFly_Cost_Text_Reference);
  const qe::Color cannot = Game::TextColor(h.WadingBoots_Cost_Text_Reference);
  // If both colours were the same, the comparisons below would pass without showing anything.
  EXPECT_FALSE(canPay == cannot);
  // These are table indexes, one less than the item numbers. Indexes 8, 9 and 10 cost exactly 5,
  // so a price equal to the purse still counts as affordable.
  for (int i : {1, 2, 6, 8, 9, 10})
    EXPECT_TRUE(Game::TextColor(h.*kCostText[i]) == canPay) << "item " << i + 1 << " costs <= 5";
  // Index 3 costs 8 and the others 10. Indexes 0 and 4 are in neither list because their labels
  // are empty.
  for (int i : {3, 5, 7, 11})
    EXPECT_TRUE(Game::TextColor(h.*kCostText[i]) == cannot) << "item " << i + 1 << " costs > 5";
}

TEST(Shop, ThePurseCountsDownToWhatIsLeftAfterAPurchase) {
  Game g;
  PlayerController& h = *g.hub;
  // The medium rod costs 10, so 12 leaves 2 and gives the label ten counts to show.
  h.gold = 12;
  h.ChangeGUIState(gs::ShopScreen);
  h.HighlightShopItem(6);
  h.BuyItemFromShop();
  EXPECT_EQ(Game::Text(h.ShopTotalGoldGUIText), "我的金币 2") << "the label holds the truth";
  // Four steps at sixty a second are about 0.067 s, which is past the first count at 0.05 s but
  // short of the second at 0.1 s.
  g.Steps(4);  // a count every 0.05 s
  EXPECT_EQ(Game::Text(h.ShopTotalGoldGUIText), "我的金币 11") << "then counts down from 12";
  // The ten counts from 12 to 2 need about half a second, and sixty steps give a full one.
  g.Steps(60);
  EXPECT_EQ(Game::Text(h.ShopTotalGoldGUIText), "我的金币 2");
  // Only the label is animated; the purse itself holds the final sum throughout.
  EXPECT_EQ(h.gold, 2);
}

TEST(TackleBox, EquipTackleTakesOnlyTheThreeFlies) {
  Game g;
  PlayerController& h = *g.hub;
  h.owned_WetFly = h.owned_Streamer = true;
  h.ChangeGUIState(gs::TackleBoxScreen);
  // Thirty steps are half a second, enough for the box to finish opening before any fly is chosen.
  g.Steps(30);
  const qe::ObjectRef slider = h.tensionBarReference->GetChild(0);
  const qe::ObjectRef notes = h.referenceToFlyNotes;
  // The order ends on 1 because the refused numbers below must leave that choice in place. It also
  // makes the choice jump both down and up.
  for (int fly : {2, 0, 1}) {
    g.ForgetSave();
    h.EquipTackle(fly);
    EXPECT_EQ(h.tackleSelected, fly);
    ASSERT_FALSE(g.Saved().is_null()) << fly;
    EXPECT_EQ(g.Saved()["tackleSelected"], fly);
    ExpectSameCentre(Game::Centre(h.selectedBoxTackleReference), Game::Centre(g.Slot(fly)),
                     "the marker on slot " + std::to_string(fly));
    EXPECT_EQ(Game::Picture(slider), h.BaitSpritesForTensionMeter[static_cast<size_t>(fly)]);
    EXPECT_EQ(Game::Picture(h.referenceToTackleBarFlyIcon),
              h.tackleBarFlySprites[static_cast<size_t>(fly)]);
    // Exactly one note may be active, the one at the fly's own index.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(notes->GetChild(i)->activeSelf(), i == fly);
  }
  const qe::Vec2 marker = Game::Centre(h.selectedBoxTackleReference);
  // The values -1 and 3 are the nearest ones outside the range 0 to 2, and 100 is far beyond it.
  for (int notAFly : {-1, 3, 100}) {
    g.ForgetSave();
    h.EquipTackle(notAFly);
    EXPECT_TRUE(g.Saved().is_null()) << notAFly << " is not saved";
    EXPECT_EQ(h.tackleSelected, 1) << notAFly;
    EXPECT_EQ(Game::Picture(slider), h.BaitSpritesForTensionMeter[1]) << notAFly;
    ExpectSameCentre(Game::Centre(h.selectedBoxTackleReference), marker, "ignored");
  }
  // Three different flies on the meter.
  ASSERT_EQ(h.BaitSpritesForTensionMeter.size(), 3u);
  EXPECT_NE(h.BaitSpritesForTensionMeter[0], h.BaitSpritesForTensionMeter[1]);
  EXPECT_NE(h.BaitSpritesForTensionMeter[1], h.BaitSpritesForTensionMeter[2]);
}

TEST(TackleBox, TheBoxTypeFollowsTheFliesOwned) {
  struct Case {
    bool wet, streamer;
    // The type counts the streamer as 1 and the wet fly as 2, so both together give 3. Slot 0 is
    // the dry fly and is there in every case, slot 1 follows the wet fly and slot 2 the streamer.
    int type;
    bool slots[3];
  } cases[] = {
      {false, false, 0, {true, false, false}},
      {false, true, 1, {true, false, true}},
      {true, false, 2, {true, true, false}},
      {true, true, 3, {true, true, true}},
  };
  for (const Case& c : cases) {
    Game g;
    PlayerController& h = *g.hub;
    // The first four pictures are the open boxes by type and the last four the closed ones. Type 2
    // is therefore closed at index 6 and open at index 2.
    ASSERT_EQ(h.tackleBoxSprites.size(), 8u);
    // The flags are set before entering because entry works out the box type and the slots from
    // them.
    h.owned_WetFly = c.wet;
    h.owned_Streamer = c.streamer;
    h.ChangeGUIState(gs::TackleBoxScreen);
    EXPECT_EQ(h.tackleBoxType, c.type);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Slot(i)->activeSelf(), c.slots[i]) << c.type << i;
    EXPECT_EQ(Game::Picture(h.TackleBoxReference),
              h.tackleBoxSprites[static_cast<size_t>(c.type + 4)])
        << "closed first";
    g.Steps(30);
    EXPECT_EQ(Game::Picture(h.TackleBoxReference), h.tackleBoxSprites[static_cast<size_t>(c.type)])
        << "then open";
  }
}

TEST(TackleBox, OpensAfterFortyFiveHundredthsOfASecondWithTheMarkerOnTheSavedFly) {
  Game g;
  PlayerController& h = *g.hub;
  h.owned_Streamer = true;
  h.tackleSelected = 2;
  h.ChangeGUIState(gs::TackleBoxScreen);
  // Owning only the streamer makes the box type 1, hence index 5 for closed and 1 for open.
  const qe::SpritePtr closed = h.tackleBoxSprites[5], open = h.tackleBoxSprites[1];
  EXPECT_FALSE(h.selectedBoxTackleReference->activeSelf());
  ExpectSameCentre(Game::Centre(h.selectedBoxTackleReference), Game::Centre(g.Slot(2)),
                   "the marker waits on the streamer's slot");
  EXPECT_EQ(Game::Picture(h.tensionBarReference->GetChild(0)), h.BaitSpritesForTensionMeter[2]);
  // The five seconds are far longer than the 28 steps run below. If the routine is gone by then it
  // was stopped, and cannot simply have finished. The returned id is what identifies it in the
  // pending list.
  const int phrase = h.InfoTextAfterTime(5.0f, 230);  // a remark still waiting on the hub
  g.Steps(25);                                        // 0.42 s
  EXPECT_EQ(Game::Picture(h.TackleBoxReference), closed);
  EXPECT_FALSE(h.selectedBoxTackleReference->activeSelf());
  g.Steps(3);  // 0.47 s
  EXPECT_EQ(Game::Picture(h.TackleBoxReference), open);
  EXPECT_TRUE(h.selectedBoxTackleReference->activeSelf());
  for (const qe::Timers::Pending& p : g.engine->timers().PendingRoutines())
    EXPECT_NE(p.id, phrase) << "the box's opening stops the hub's other routines";

  // Leaving before the wait is over does not cancel the opening.
  h.ChangeGUIState(gs::TackleBoxScreen);
  // No step is run between entering and leaving, so the whole wait passes while another screen is
  // up.
  h.ChangeGUIState(gs::Playing);
  g.Steps(30);
  EXPECT_EQ(Game::Picture(h.TackleBoxReference), open);
}

TEST(TackleBox, TheReadoutAndAnyBuyAttemptCapExperienceAndGoldAt999) {
  struct Case {
    bool showGold;
    int exp, gold;
    int expAfter, goldAfter;
    const char* readout;
  } cases[] = {
      {false, 1500, 1500, 999, 1500, "经验 999"},
      {true, 1500, 1500, 1500, 999, "金币 999"},
      {false, 998, 2000, 998, 2000, "经验 998"},
  };
  // The cap touches only the figure on display: with experience shown, 1500 experience becomes 999
  // while 1500 gold stays as it is. The last case has 998, just under the cap, which must not
  // change.
  for (const Case& c : cases) {
    Game g;
    PlayerController& h = *g.hub;
    h.ChangeGUIState(gs::TackleBoxScreen);
    if (c.showGold) h.SwitchToDisplayExpOrGold();
    // The amounts are set after entering and after the switch, so the capping seen below comes
    // from the purchase attempt and not from opening the screen.
    h.exp = c.exp;
    h.gold = c.gold;
    // Number 0 highlights nothing, so no price is taken and a change in gold can only be the cap.
    h.HighlightShopItem(0);
    h.BuyItemFromShop();
    EXPECT_EQ(h.exp, c.expAfter) << c.readout;
    EXPECT_EQ(h.gold, c.goldAfter) << c.readout;
    EXPECT_EQ(Game::Text(h.referenceToInventoryGoldText), c.readout);
    // The flag serves as the index: false picks icon 0 and true picks icon 1.
    EXPECT_EQ(Game::Picture(h.referenceToExpGoldReadoutIcon), h.expGoldReadoutIcons[c.showGold])
        << "the star for experience, the coin for gold";
  }
}

}  // namespace
