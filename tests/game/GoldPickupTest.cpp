// Cave gold: each pile pays once and for ever, and the taking is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/world/GoldPickup.h"

namespace {

using game::GoldPickup;
using game::PlayerController;

// Expected outcome for one pile. The object name finds it in the scene, while foundType is the key
// that GoldPickup::RowFor looks up, so the two must not be swapped.
struct Pile {
  const char* object;
  const char* foundType;
  const char* cave;  // the warp that enters its cave
  int gold;
  int phrase;
};
// The five Alpine Lake piles share a cave, an amount and a phrase, so only object and foundType
// tell them apart. Order matters too: the tests below take kPiles[0] and kPiles[1] by position and
// check the saved flags of those very piles.
constexpr Pile kPiles[] = {
    {"5 Gold Rocky Canyon Cave", "5 Gold", "Cave Rocky Canyon", 5, 250},
    {"3 Gold Redrock Canyon Cave", "3 Gold Redrock", "Enter Redrock Cave", 3, 251},
    {"2 Gold Alpine Lake Cave", "2 Gold Alpine", "Enter Alpine Cave", 2, 252},
    {"2 Gold Alpine Lake Cave 2", "2 Gold Alpine2", "Enter Alpine Cave", 2, 252},
    {"2 Gold Alpine Lake Cave 3", "2 Gold Alpine3", "Enter Alpine Cave", 2, 252},
    {"2 Gold Alpine Lake Cave 4", "2 Gold Alpine4", "Enter Alpine Cave", 2, 252},
    {"2 Gold Alpine Lake Cave 5", "2 Gold Alpine5", "Enter Alpine Cave", 2, 252},
};

// Saves go to the given folder, so a second Cave built on the same folder starts from what the
// first one saved.
struct Cave : gametest::BuiltGame {
  explicit Cave(const std::string& dir) : BuiltGame(gametest::GameOptions(4).Saves(dir)) {
    hub->completedTutorial = true;
    hub->exp = 100000;
    hub->owned_Flashlight = true;
    hub->owned_WinterCoat = true;
    for (int i = 0; i < 11; ++i) engine->StepOnce();
  }
  void Enter(const Pile& p) {
    hub->SwitchToLevel(p.cave);
    for (int i = 0; i < 3; ++i) engine->StepOnce();
  }
  // Finds by name and must also reach a hidden pile, because the restart test asks for one that
  // has already been taken.
  qe::GameObject* PileObject(const Pile& p) { return engine->scene().Find(p.object).get(); }
  // The angler walks onto the pile (placed there, as a step's walk would bring it).
  void StepOnto(const Pile& p) {
    qe::Vec3 at = PileObject(p)->transform().position();
    hub->transform().setPosition(at.xy());
    for (int i = 0; i < 3; ++i) engine->StepOnce();
  }
  // Moves the angler off the pile, so that the next StepOnto is a fresh arrival and not a
  // continued stay.
  void StepAway() {
    hub->transform().setPosition(qe::Vec2{3.2f, 2.4f});
    for (int i = 0; i < 3; ++i) engine->StepOnce();
  }
  // Take empties the request list, so each call counts only the sounds since the last one, and
  // requests with other names are dropped as well.
  int FindGoldSounds() {
    int n = 0;
    for (const qe::SoundRequest& r : engine->soundRequests().Take()) n += r.name == "Find Gold";
    return n;
  }
};

TEST(GoldPickup, EveryPileCarriesItsOwnRowAndPaysItOnceAndForEver) {
  for (const Pile& p : kPiles) {
    // A separate folder for each foundType keeps one pile's saved flag and gold out of the next
    // pile's game.
    const std::string dir = gametest::FreshDir(std::string("gold-") + p.foundType).string();
    Cave c(dir);
    qe::GameObject* pile = c.PileObject(p);
    ASSERT_NE(pile, nullptr) << p.object;
    auto* pickup = pile->GetComponent<GoldPickup>();
    ASSERT_NE(pickup, nullptr) << p.object;
    EXPECT_EQ(pickup->foundType, p.foundType);
    const GoldPickup::Row* row = GoldPickup::RowFor(p.foundType);
    ASSERT_NE(row, nullptr);
    // The row holds a pointer to a PlayerController member, which is applied to the hub here to
    // reach the actual object.
    EXPECT_EQ((c.hub->*row->pickup).get(), pile) << "the row hides this very pile";

    c.Enter(p);
    ASSERT_TRUE(pile->activeInHierarchy()) << p.object << " shows in its cave";
    const int before = c.hub->gold;
    // Discards the sounds of starting and entering, so that the count below covers only the step
    // onto the pile.
    c.engine->soundRequests().Take();
    c.StepOnto(p);
    EXPECT_EQ(c.hub->gold, before + p.gold) << p.object;
    EXPECT_TRUE(c.hub->*row->taken);
    EXPECT_FALSE(pile->activeSelf()) << "taken piles are hidden";
    EXPECT_EQ(c.hub->textPhrasesState, p.phrase);
    EXPECT_EQ(c.FindGoldSounds(), 1);
    EXPECT_NE(c.engine->scene().Find("Gold Float"), nullptr) << "the +N rises";

    // Walking back over the spot, or the pile somehow shown again, pays nothing more.
    c.StepAway();
    // Shown again by force, so the check proves that the taken flag stops a second payment and not
    // merely the hiding.
    pile->SetActive(true);
    c.StepOnto(p);
    EXPECT_EQ(c.hub->gold, before + p.gold) << p.object;
    EXPECT_EQ(c.FindGoldSounds(), 0);
    std::filesystem::remove_all(dir);
  }
}

TEST(GoldPickup, ATakenPileStaysTakenAfterARestart) {
  const std::string dir = gametest::FreshDir("gold-restart").string();
  const Pile& p = kPiles[1];
  int paid = 0;
  {
    // The inner scope destroys the first game before another one opens the same folder.
    Cave c(dir);
    c.Enter(p);
    const int before = c.hub->gold;
    c.StepOnto(p);
    paid = c.hub->gold;
    ASSERT_EQ(paid, before + p.gold);
  }
  Cave again(dir);
  EXPECT_TRUE(again.hub->pickedUp3GoldInRedrockCanyonCave);
  EXPECT_EQ(again.hub->gold, paid) << "the gold was saved with the flag";
  again.Enter(p);
  EXPECT_FALSE(again.PileObject(p)->activeSelf()) << "a taken pile is not shown again";
  again.PileObject(p)->SetActive(true);
  again.StepOnto(p);
  EXPECT_EQ(again.hub->gold, paid);
  std::filesystem::remove_all(dir);
}

TEST(GoldPickup, AnUnknownPileGivesNothing) {
  const std::string dir = gametest::FreshDir("gold-unknown").string();
  Cave c(dir);
  const Pile& p = kPiles[0];
  c.Enter(p);
  // Only the key changes; the pile stays in place and is walked onto as usual. This shows that
  // payment follows foundType and not the object's name.
  c.PileObject(p)->GetComponent<GoldPickup>()->foundType = "6 Gold";
  const int before = c.hub->gold;
  c.StepOnto(p);
  EXPECT_EQ(c.hub->gold, before);
  EXPECT_FALSE(c.hub->pickedUp5GoldInRockyCanyonCave);
  EXPECT_TRUE(c.PileObject(p)->activeSelf());
  std::filesystem::remove_all(dir);
}

}  // namespace
