// The trophy room in the whole game: the wall filled from a save's records, the plaques, the
// guide's names, the enlarged card, values a hand-edited save can hold, and a reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/screens/TrophyRoomFields.h"

namespace {

namespace fs = std::filesystem;
namespace gs = game::guiStates;

const std::string kPhotos = "art/ui/polaroids.pxl#";

// A save folder holding `save` (a file under tests/data/saves), or none.
std::string SaveFolder(const std::string& save) {
  static int rooms = 0;
  const fs::path dir = gametest::FreshDir("trophy-" + std::to_string(rooms++));
  if (!save.empty())
    fs::copy_file(fs::path(QUILLMERE_TEST_DATA) / "saves" / save,
                  dir / "GlobalGameInformation_0.json");
  return dir.string();
}

// The whole game started with `save` as its save.
struct Room : gametest::BuiltGame {
  explicit Room(const std::string& save = "", bool rendered = false)
      : BuiltGame(rendered ? gametest::GameOptions(5).Saves(SaveFolder(save)).Rendered()
                           : gametest::GameOptions(5).Saves(SaveFolder(save))) {}

  void Enter() {
    hub->ChangeGUIState(gs::TrophyRoomScreen);
    engine->StepOnce();
  }
  qe::GameObject* Card(int n) const { return hub->TrophyRoomReference.get()->GetChild(n).get(); }
  qe::GameObject* Big() const { return hub->referenceToBigPolaroid.get(); }
};

qe::GameObject* Part(qe::GameObject* card, int child) {
  return card->GetChild(child).get();
}
std::string Caption(qe::GameObject* card) {
  return Part(card, 3)->GetComponent<qe::UIText>()->text;
}
std::string Sprite(qe::GameObject* card, int child) {
  const qe::SpritePtr& s = Part(card, child)->GetComponent<qe::UIImage>()->sprite;
  return s ? s->ref : "";
}
bool FishShown(qe::GameObject* card) {
  return Part(card, 2)->activeSelf();
}

TEST(TrophyRoom, AFixtureSaveFillsTheWallWithItsRecordsAndPlaces) {
  Room r("trophy_wall.json");
  r.Enter();
  ASSERT_TRUE(r.hub->TrophyRoomReference.get()->activeInHierarchy());
  struct Case {
    int card;
    std::string caption;
    std::string photo;  // after kPhotos
    std::string fish;   // the catch picture, "" for hidden
  };
  const Case cases[] = {
      // Forest Pond (5), part 2.
      {0, "虹鳟鱼\n3 lbs 7 oz", "photo_42", "art/fish/catch.pxl#rainbow_trout_large"},
      {2, "褐鳟鱼\n0 lbs 5 oz", "photo_22", "art/fish/catch.pxl#brown_trout_small"},
      // Caught in the alpine cave (11): the cave's own photos.
      {7, "白鳟鱼\n1 lbs 2 oz", "photo_91", "art/fish/catch.pxl#whitefish_medium"},
      // The lake trout is always the big picture.
      {10, "湖鳟鱼\n12 lbs 0 oz", "photo_12", "art/fish/catch.pxl#lake_trout_large"},
      // No record: the name (the guide is owned), the empty photo, no fish.
      {1, "切喉鳟", "photo_empty", ""},
      {6, "白亚口鱼", "photo_empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    qe::GameObject* card = r.Card(c.card);
    EXPECT_EQ(Caption(card), c.caption);
    EXPECT_EQ(Sprite(card, 0), kPhotos + c.photo);
    EXPECT_EQ(FishShown(card), !c.fish.empty());
    if (!c.fish.empty()) {
      EXPECT_EQ(Sprite(card, 2), c.fish);
    }
  }
  // 120 fish and the bigfoot seen; not every species yet.
  EXPECT_EQ(Caption(r.Card(8)), "真钓鱼者\n120 Fish Caught!");
  EXPECT_EQ(Sprite(r.Card(8), 0), kPhotos + "plaque_fish_caught");
  EXPECT_EQ(Caption(r.Card(11)), "Sasquatch Sighting!");
  EXPECT_EQ(Sprite(r.Card(11), 0), kPhotos + "plaque_bigfoot");
  EXPECT_EQ(Caption(r.Card(9)), "Multispecies King");
  EXPECT_EQ(Sprite(r.Card(9), 0), kPhotos + "photo_empty");
}

TEST(TrophyRoom, PlacesAndSizesOutsideTheTablesKeepTheCardsOwnPictures) {
  Room r("trophy_wall.json");
  const std::string fishBefore = Sprite(r.Card(5), 2);
  r.Enter();
  // Grayling: map 40 and size 7 from a hand-edited save; golden trout: part 9.
  EXPECT_EQ(Caption(r.Card(5)), "灰鳟鱼\n2 lbs 1 oz");
  EXPECT_EQ(Sprite(r.Card(5), 0), kPhotos + "photo_empty");
  EXPECT_EQ(Sprite(r.Card(5), 2), fishBefore);
  EXPECT_TRUE(FishShown(r.Card(5)));
  EXPECT_EQ(Sprite(r.Card(4), 0), kPhotos + "photo_empty");
  EXPECT_EQ(Sprite(r.Card(4), 2), "art/fish/catch.pxl#golden_trout_medium");
  // A negative place is no place either.
  r.hub->GoldenTrout_BiggestRecordedLocationCaught = -1;
  r.hub->GoldenTrout_BiggestRecordedQuadrantCaught = 7;
  r.Enter();
  EXPECT_EQ(Sprite(r.Card(4), 0), kPhotos + "photo_empty");
}

TEST(TrophyRoom, TheGuideNamesWhatIsStillMissing) {
  const std::string names[12] = {"虹鳟鱼",      "切喉鳟",
                                 "褐鳟鱼",      "河鳟鱼",
                                 "金鳟鱼",      "灰鳟鱼",
                                 "白亚口鱼",    "白鳟鱼",
                                 "真钓鱼者",    "Multispecies King",
                                 "?Quillmere?", "Sasquatch Sighting!"};
  for (bool guide : {false, true}) {
    SCOPED_TRACE(guide);
    Room r;
    r.hub->owned_FishIDGuide = guide;
    r.Enter();
    for (int n = 0; n < 12; ++n) {
      EXPECT_EQ(Caption(r.Card(n)), guide ? names[n] : "???") << n;
      EXPECT_FALSE(FishShown(r.Card(n))) << n;
    }
  }
}

TEST(TrophyRoom, TheFishCaughtPlaqueRanksTheAngler) {
  struct Case {
    int caught;
    bool guide;
    std::string caption;
    bool earned;
  };
  const Case cases[] = {
      {49, true, "真钓鱼者", false},
      {49, false, "???", false},
      {50, false, "真钓鱼者\n50 Fish Caught!", true},
      {9999, true, "真钓鱼者\n9999 Fish Caught!", true},
      {10000, true, "Quillmere\n10000 Fish Caught!", true},
      {100000, true, "Fly Guy\n100000 Fish Caught!", true},
      {1000000, false, "Compleat Angler\n1000000 Fish Caught!", true},
  };
  Room r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caught);
    r.hub->achievements_TotalNumberOfFishCaught = c.caught;
    r.hub->owned_FishIDGuide = c.guide;
    r.Enter();
    EXPECT_EQ(Caption(r.Card(8)), c.caption);
    EXPECT_EQ(Sprite(r.Card(8), 0), kPhotos + (c.earned ? "plaque_fish_caught" : "photo_empty"));
  }
}

TEST(TrophyRoom, EveryRecordEarnsTheAllSpeciesPlaque) {
  Room r("trophy_wall.json");
  r.hub->CutthroatTrout_BiggestRecordedFishOz = 1;
  r.hub->BrookTrout_BiggestRecordedFishLb = 1;
  r.hub->WhiteSucker_BiggestRecordedFishOz = 9;
  r.Enter();
  EXPECT_EQ(Caption(r.Card(9)), "Multispecies King");
  EXPECT_EQ(Sprite(r.Card(9), 0), kPhotos + "plaque_all_species");
  // 0 lbs 0 oz is no record.
  r.hub->BrookTrout_BiggestRecordedFishLb = 0;
  r.Enter();
  EXPECT_EQ(Sprite(r.Card(9), 0), kPhotos + "photo_empty");
  EXPECT_EQ(Caption(r.Card(3)), "河鳟鱼");
}

TEST(TrophyRoom, ClickingACardEnlargesItAndEscapeClosesItFirst) {
  Room r("trophy_wall.json");
  r.Enter();
  qe::GameObject* big = r.Big();
  EXPECT_FALSE(big->activeSelf());
  struct Case {
    int card;
    bool fish;
  };
  // A recorded species, a plaque, a species with no record.
  for (const Case& c : {Case{0, true}, Case{8, false}, Case{1, false}}) {
    SCOPED_TRACE(c.card);
    r.hub->clickedOnPolaroid(c.card);
    EXPECT_TRUE(big->activeSelf());
    EXPECT_EQ(r.hub->currentPolaroidActive, c.card);
    EXPECT_EQ(Caption(big), Caption(r.Card(c.card)));
    EXPECT_EQ(Sprite(big, 0), Sprite(r.Card(c.card), 0));
    EXPECT_EQ(FishShown(big), c.fish);
    if (c.fish) {
      EXPECT_EQ(Sprite(big, 2), Sprite(r.Card(c.card), 2));
    }
  }
  // Numbers that are not cards on the wall leave the enlarged card as it is.
  for (int n : {-2, 12, 14, 1000}) {
    r.hub->clickedOnPolaroid(n);
    EXPECT_EQ(r.hub->currentPolaroidActive, 1) << n;
    EXPECT_EQ(Caption(big), Caption(r.Card(1))) << n;
  }
  // Escape closes the card, then leaves the room.
  r.hub->clickDelay = 100;
  r.engine->input().KeyEvent(qe::Key::Escape, true);
  r.hub->EscapeKeyStep();
  r.engine->input().KeyEvent(qe::Key::Escape, false);
  EXPECT_FALSE(big->activeSelf());
  EXPECT_EQ(r.hub->currentPolaroidActive, -1);
  EXPECT_EQ(r.hub->guiState, gs::TrophyRoomScreen);
  r.hub->clickDelay = 100;
  r.engine->input().KeyEvent(qe::Key::Escape, true);
  r.hub->EscapeKeyStep();
  EXPECT_EQ(r.hub->guiState, gs::TitleScreen);
  // Coming back, the wall is shown with no card enlarged.
  r.hub->clickedOnPolaroid(2);
  r.Enter();
  EXPECT_FALSE(big->activeSelf());
}

// The enlarged card shows the wall card's fish drawn larger, in the same place on the card.
TEST(TrophyRoom, TheEnlargedCardDrawsTheFishLargerWhereItSitsOnTheCard) {
  Room r("trophy_wall.json", true);
  r.Enter();
  qe::GameObject* card = r.Card(0);
  const auto wallCard = r.Drawn(card->ref()), wallFish = r.Drawn(Part(card, 2)->ref());
  ASSERT_TRUE(wallCard && wallFish);
  r.hub->clickedOnPolaroid(0);
  r.engine->StepOnce();
  qe::GameObject* big = r.Big();
  const auto bigCard = r.Drawn(Part(big, 0)->ref()), bigFish = r.Drawn(Part(big, 2)->ref());
  ASSERT_TRUE(bigCard && bigFish);
  const float k = bigCard->w / wallCard->w;
  EXPECT_GT(k, 1.5f) << "enlarged";
  EXPECT_NEAR(bigFish->w / wallFish->w, k, 0.15f * k);
  // Its middle sits as far into the card, in the card's measure.
  const float wallAt = (wallFish->x + wallFish->w / 2 - wallCard->x) / wallCard->w;
  const float bigAt = (bigFish->x + bigFish->w / 2 - bigCard->x) / bigCard->w;
  EXPECT_NEAR(bigAt, wallAt, 0.05f);
}

TEST(TrophyRoom, AResetShowsTheEmptyPhotosAgain) {
  Room r("trophy_wall.json");
  r.Enter();
  ASSERT_EQ(Sprite(r.Card(0), 0), kPhotos + "photo_42");
  r.hub->DeleteGlobalGameInformation("0");
  r.Enter();
  for (int n = 0; n < 12; ++n) {
    EXPECT_EQ(Sprite(r.Card(n), 0), kPhotos + "photo_empty") << n;
    EXPECT_FALSE(FishShown(r.Card(n))) << n;
  }
  EXPECT_EQ(Caption(r.Card(0)), "???");
}

}  // namespace
