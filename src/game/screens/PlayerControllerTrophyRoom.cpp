// The trophy room: the wall of record fish and achievement plaques filled from the hub's
// records on every visit, and the enlarged card a click on the wall opens.
#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/fish/LiveFish.h"

namespace game {

namespace {

using P = PlayerController;

// Where each species' record lives and which wall child shows it.
struct TrophyCard {
  // Pointers to hub members, so one loop can read any species' record as this->*t.lb and so on.
  int P::*lb;
  int P::*oz;
  int P::*location;
  int P::*quadrant;
  int P::*size;
  // Child index on the wall, which differs from the species index once the plaques come in
  // between.
  int card;
};

// Pastes the species name into the five hub member names, so a species added here needs all five
// members under exactly that spelling.
#define QUILLMERE_TROPHY(S, card)                                                                  \
  TrophyCard {                                                                                     \
    &P::S##_BiggestRecordedFishLb, &P::S##_BiggestRecordedFishOz,                                  \
        &P::S##_BiggestRecordedLocationCaught, &P::S##_BiggestRecordedQuadrantCaught, &P::S##Size, \
        card                                                                                       \
  }
// The position in this list is the species index, which FillTrophyWall also uses for the names and
// the fish pictures, so the order must match theirs. Lake trout is species 8 but sits on card 10,
// because cards 8 and 9 are plaques. Fewer entries than kFishTypeCount would still compile and
// leave null member pointers at the end.
const std::array<TrophyCard, kFishTypeCount> kTrophyCards = {
    QUILLMERE_TROPHY(RainbowTrout, 0), QUILLMERE_TROPHY(CutthroatTrout, 1),
    QUILLMERE_TROPHY(BrownTrout, 2),   QUILLMERE_TROPHY(BrookTrout, 3),
    QUILLMERE_TROPHY(GoldenTrout, 4),  QUILLMERE_TROPHY(Grayling, 5),
    QUILLMERE_TROPHY(WhiteSucker, 6),  QUILLMERE_TROPHY(Whitefish, 7),
    QUILLMERE_TROPHY(LakeTrout, 10)};
#undef QUILLMERE_TROPHY

// Nine species cards and three plaques.
constexpr int kWallCards = 12;
constexpr int kFishCaughtPlaque = 8;
constexpr int kAllSpeciesPlaque = 9;
constexpr int kLakeTroutCard = 10;
constexpr int kBigfootPlaque = 11;
// Species photos take eight table entries per location, so locations 0 to 6 fill entries 0 to 55
// and the plaque pictures follow.
constexpr size_t kBigfootBackground = 56;
constexpr size_t kFishCaughtBackground = 57;
constexpr size_t kAllSpeciesBackground = 58;

// A card's children.
constexpr int kBackground = 0;
// The enlarged card is read with these same child indices, so both layouts must keep the same
// order.
constexpr int kFishPicture = 2;
constexpr int kCaption = 3;

// Gives an empty reference for a missing parent or an index out of range, so lookups can be nested
// and checked once at the end.
qe::ObjectRef Child(const qe::ObjectRef& parent, int index) {
  qe::GameObject* p = parent.get();
  if (!p || index < 0 || index >= p->childCount()) return {};
  return p->GetChild(index);
}

qe::UIImage* ImageOf(const qe::ObjectRef& r) {
  qe::GameObject* g = r.get();
  return g ? g->GetComponent<qe::UIImage>() : nullptr;
}

qe::RectTransform* RectOf(const qe::ObjectRef& r) {
  qe::GameObject* g = r.get();
  return g ? g->GetComponent<qe::RectTransform>() : nullptr;
}

// A missing object or label reads as an empty caption, which clickedOnPolaroid treats as a card
// without a fish.
std::string TextOf(const qe::ObjectRef& r) {
  qe::GameObject* g = r.get();
  auto* t = g ? g->GetComponent<qe::UIText>() : nullptr;
  return t ? t->text : std::string();
}

// Thresholds are tested from the highest down, so 10000 gives "Quillmere" and 9999 falls through
// to the last title.
std::string RankTitle(int fishCaught) {
  if (fishCaught >= 1000000) return "Compleat Angler";
  if (fishCaught >= 100000) return "Fly Guy";
  if (fishCaught >= 10000) return "Quillmere";
  return "真钓鱼者";
}

}  // namespace

// Has to run before the first background is replaced, since FillTrophyWall overwrites the very
// sprites kept here. The resize makes the list non-empty even when a card has no image, so the
// capture happens once and such cards keep a null entry.
void PlayerController::RememberTrophyWallBackgrounds() {
  if (!trophyWallSceneBackgrounds.empty()) return;
  trophyWallSceneBackgrounds.resize(kWallCards);
  for (int i = 0; i < kWallCards; ++i)
    if (qe::UIImage* img = ImageOf(Child(Child(TrophyRoomReference, i), kBackground)))
      trophyWallSceneBackgrounds[i] = img->sprite;
}

// With fromTable false the index is ignored and callers pass 0. When neither the table nor the
// remembered photo has a sprite, the image stays as it is.
void PlayerController::SetTrophyCardBackground(int card, size_t index, bool fromTable) {
  qe::UIImage* img = ImageOf(Child(Child(TrophyRoomReference, card), kBackground));
  if (!img) return;
  // A place outside the table (a save edited by hand) keeps the card's own empty photo.
  if (fromTable && index < PolaroidBGSprites.size() && PolaroidBGSprites[index])
    img->sprite = PolaroidBGSprites[index];
  else if (static_cast<size_t>(card) < trophyWallSceneBackgrounds.size() &&
           trophyWallSceneBackgrounds[card])
    img->sprite = trophyWallSceneBackgrounds[card];
}

void PlayerController::FillTrophyWall() {
  RememberTrophyWallBackgrounds();
  const bool guide = owned_FishIDGuide;
  int recorded = 0;
  for (int species = 0; species < kFishTypeCount; ++species) {
    const TrophyCard& t = kTrophyCards[species];
    const qe::ObjectRef card = Child(TrophyRoomReference, t.card);
    const qe::ObjectRef fish = Child(card, kFishPicture);
    const std::string name = static_cast<size_t>(species) < speciesChineseNames.size()
                                 ? speciesChineseNames[species]
                                 : AddSpacesToSentence(kFishTypeNames[species]);
    const int lb = this->*t.lb, oz = this->*t.oz;
    // A record needs only one of the two values: 0 lb 5 oz counts, 0 lb 0 oz does not.
    if (lb < 1 && oz < 1) {
      SetActive(fish, false);
      SetTrophyCardBackground(t.card, 0, false);
      SetText(Child(card, kCaption),
              !guide ? "???" : (t.card == kLakeTroutCard ? "?Quillmere?" : name));
      continue;
    }
    ++recorded;
    SetActive(card, true);
    SetActive(fish, true);
    const int location = this->*t.location, quadrant = this->*t.quadrant;
    // Only the quadrant has an upper limit here; an index past the table's end is caught in
    // SetTrophyCardBackground. Location 3 with quadrant 5 gives 3 * 8 + 5 = 29.
    const bool placed = location >= 0 && quadrant >= 0 && quadrant < 8;
    SetTrophyCardBackground(t.card, placed ? static_cast<size_t>(location) * 8 + quadrant : 0,
                            placed);
    const int size = this->*t.size;
    // Stays null for a size that matches none of the three, and the fish then keeps its present
    // picture. The lake trout test comes last, so that species uses the large pictures whatever
    // its stored size.
    const std::vector<qe::SpritePtr>* pictures = nullptr;
    if (size == fishSizes::Small) pictures = &smallFishGUISpritesArray;
    if (size == fishSizes::Medium) pictures = &mediumFishGUISpritesArray;
    if (size == fishSizes::Large || t.card == kLakeTroutCard) pictures = &largeFishGUISpritesArray;
    if (pictures) SetImage(fish, *pictures, static_cast<size_t>(species));
    // clickedOnPolaroid looks for "oz" in this caption to tell a recorded fish from an empty card,
    // so rewording it would hide the enlarged fish.
    SetText(Child(card, kCaption),
            name + "\n" + std::to_string(lb) + " lbs " + std::to_string(oz) + " oz");
  }

  // Each plaque: earned shows its title on its own picture; unearned shows the title only to
  // a player with the guide, on the empty photo.
  auto plaque = [&](int n, bool earned, const std::string& title, const std::string& earnedText,
                    size_t background) {
    const qe::ObjectRef p = Child(TrophyRoomReference, n);
    if (earned) {
      SetActive(p, true);
      SetText(Child(p, kCaption), earnedText);
      SetTrophyCardBackground(n, background, true);
    } else {
      SetActive(Child(p, kFishPicture), false);
      SetText(Child(p, kCaption), guide ? title : "???");
      SetTrophyCardBackground(n, 0, false);
    }
  };
  const int caught = achievements_TotalNumberOfFishCaught;
  // 12000 fish give "Quillmere" above "12000 Fish Caught!"; below 50 the earned text is built but
  // not shown.
  plaque(kFishCaughtPlaque, caught >= 50, "真钓鱼者",
         RankTitle(caught) + "\n" + std::to_string(caught) + " Fish Caught!",
         kFishCaughtBackground);
  // Relies on the species loop above having finished counting.
  plaque(kAllSpeciesPlaque, recorded == kFishTypeCount, "Multispecies King", "Multispecies King",
         kAllSpeciesBackground);
  plaque(kBigfootPlaque, achievements_SpottedBigfoot == 1, "Sasquatch Sighting!",
         "Sasquatch Sighting!", kBigfootBackground);
}

// Copies what the wall card shows at that moment instead of reading the records again, so the wall
// must be filled first.
void PlayerController::clickedOnPolaroid(int polaroidNumber) {
  const int n = polaroidNumber;
  if (n == currentPolaroidActive) return;
  qe::GameObject* wall = TrophyRoomReference.get();
  if (!wall || n < 0 || n >= kWallCards || n >= wall->childCount()) return;
  const qe::ObjectRef card = Child(TrophyRoomReference, n);
  const qe::ObjectRef big = referenceToBigPolaroid;
  SetActive(big, true);
  const std::string caption = TextOf(Child(card, kCaption));
  SetText(Child(big, kCaption), caption);
  qe::UIImage* cardBackground = ImageOf(Child(card, kBackground));
  if (cardBackground) SetImage(Child(big, kBackground), cardBackground->sprite);

  const qe::ObjectRef fish = Child(card, kFishPicture);
  const qe::ObjectRef bigFish = Child(big, kFishPicture);
  if (qe::UIImage* img = ImageOf(bigFish)) {
    // Cards 0 to 7 and 10 hold fish; on plaques 8, 9 and 11 the enlarged fish image is switched
    // off and its sprite cleared.
    const bool species = n < kFishCaughtPlaque || n == kLakeTroutCard;
    img->SetEnabled(species);
    qe::UIImage* cardFish = ImageOf(fish);
    img->sprite = species && cardFish ? cardFish->sprite : nullptr;
  }
  // Unrecorded species have a caption without a weight, so their fish stays hidden here too.
  SetActive(bigFish, caption.find("oz") != std::string::npos);

  // The enlarged card is the wall card drawn larger: the fish sits where it sits on the wall,
  // in the enlarged card's measure.
  qe::RectTransform* from = RectOf(fish);
  qe::RectTransform* to = RectOf(bigFish);
  qe::RectTransform* cardRect = RectOf(card);
  qe::RectTransform* bigRect = RectOf(big);
  if (from && to) {
    // The ratio of the widths scales both axes, which keeps the fish's proportions. A card 200
    // wide enlarged to 500 gives 2.5, so a fish 80 wide at x 10 becomes 200 wide at x 25. It stays
    // 1 when either width is unknown or not positive.
    float k = 1;
    if (cardRect && bigRect && cardRect->sizeDelta.x > 0 && bigRect->sizeDelta.x > 0)
      k = bigRect->sizeDelta.x / cardRect->sizeDelta.x;
    to->anchoredPosition = from->anchoredPosition * k;
    to->sizeDelta = from->sizeDelta * k;
  }
  // The scale is copied without k, because the size above already carries the enlargement.
  if (qe::GameObject* f = fish.get())
    if (qe::GameObject* b = bigFish.get())
      b->transform().setLocalScale(f->transform().localScale());

  currentPolaroidActive = n;
  PlaySFXAtPlayer("Turn Page");
}

void PlayerController::closeBigPolaroid() {
  SetActive(referenceToBigPolaroid, false);
  // Without this reset, clickedOnPolaroid would ignore a click on the card that was just closed.
  currentPolaroidActive = -1;
}

void RegisterTrophyRoomFields(qe::TypeBuilder<PlayerController>& b) {
  b.field("referenceToBigPolaroid", &P::referenceToBigPolaroid)
      .field("currentPolaroidActive", &P::currentPolaroidActive);
  b.method("clickedOnPolaroid", &P::clickedOnPolaroid)
      .method("closeBigPolaroid", &P::closeBigPolaroid)
      .method("FillTrophyWall", &P::FillTrophyWall);
  RegisterHubSpriteList("PolaroidBGSprites", &P::PolaroidBGSprites);
}

}  // namespace game
