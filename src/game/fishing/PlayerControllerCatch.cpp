// The catch: what the hub keeps of the fish on the line, netting it (the panel, the species
// record and where it was caught), and keeping it for gold or releasing it for experience.
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioScript.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/fish/LiveFish.h"
#include "game/presentation/RewardFloat.h"
#include "game/save/SaveFile.h"

namespace game {

namespace {

// The five record fields of one species.
struct RecordFields {
  int PlayerController::*lb;
  int PlayerController::*oz;
  int PlayerController::*location;
  int PlayerController::*quadrant;
  int PlayerController::*size;
};

#define QUILLMERE_RECORD(S)                                                                     \
  RecordFields {                                                                                \
    &PlayerController::S##_BiggestRecordedFishLb, &PlayerController::S##_BiggestRecordedFishOz, \
        &PlayerController::S##_BiggestRecordedLocationCaught,                                   \
        &PlayerController::S##_BiggestRecordedQuadrantCaught, &PlayerController::S##Size        \
  }
const std::array<RecordFields, 9> kRecords = {
    QUILLMERE_RECORD(RainbowTrout), QUILLMERE_RECORD(CutthroatTrout), QUILLMERE_RECORD(BrownTrout),
    QUILLMERE_RECORD(BrookTrout),   QUILLMERE_RECORD(GoldenTrout),    QUILLMERE_RECORD(Grayling),
    QUILLMERE_RECORD(WhiteSucker),  QUILLMERE_RECORD(Whitefish),      QUILLMERE_RECORD(LakeTrout)};
#undef QUILLMERE_RECORD

// Weights compare in ounces: 16 to the pound, so 3 lb 0 oz beats 2 lb 15 oz.
int Ounces(int lb, int oz) {
  return lb * 16 + oz;
}

// A weight as the catch screen writes it, pounds then ounces.
std::string WeightText(int lb, int oz) {
  return std::to_string(lb) + " 磅 " + std::to_string(oz) + " 盎司";
}

// The colours of the reward that rises as the catch screen closes: the coin's gold, and the
// pale blue of the water for experience.
constexpr qe::Color kGoldRising = qe::Color::From8(0xff, 0xd8, 0x4a);
constexpr qe::Color kExpRising = qe::Color::From8(0xcf, 0xea, 0xf5);

}  // namespace

void PlayerController::SetFishOnHookStoredData() {
  qe::GameObject* g = FishOnHook.get();
  LiveFish* fish = g ? g->GetComponent<LiveFish>() : nullptr;
  if (!fish) return;
  FishOnHookType = fish->fishType;
  FishOnHookSize = fish->fishSize;
  FishOnHookSizeLbs = fish->sizeLbs;
  FishOnHookSizeOz = fish->sizeOz;
  FishOnHookExpValue = fish->expValue;
  FishOnHookGoldValue = fish->goldValue;
}

void PlayerController::CaughtFish() {
  SetFishOnHookStoredData();
  const bool known = FishOnHookType >= 0 && FishOnHookType < kFishTypeCount;
  // A species the game does not know gets no name and no record rather than a crash.
  SetText(CaughtFishNameGUIText, known ? AddSpacesToSentence(kFishTypeNames[FishOnHookType]) : "");
  SetText(CaughtFishChineseNameGUIText,
          known && static_cast<size_t>(FishOnHookType) < speciesChineseNames.size()
              ? speciesChineseNames[FishOnHookType]
              : "");
  SetText(CaughtFishSizeLbsGUIText, std::to_string(FishOnHookSizeLbs));
  SetText(CaughtFishSizeOzGUIText, std::to_string(FishOnHookSizeOz));
  SetText(CaughtFishExpAmtGUIText, std::to_string(FishOnHookExpValue));
  SetText(CaughtFishGoldAmtGUIText, std::to_string(FishOnHookGoldValue));

  caughtFishIsNewRecord = false;
  std::string previousBest;
  if (known) {
    const RecordFields& r = kRecords[FishOnHookType];
    if (Ounces(FishOnHookSizeLbs, FishOnHookSizeOz) > Ounces(this->*r.lb, this->*r.oz)) {
      // The best it beat, read before it is replaced; a first catch beats nothing.
      if (this->*r.lb > 0 || this->*r.oz > 0)
        previousBest = "之前最佳 " + WeightText(this->*r.lb, this->*r.oz);
      this->*r.lb = FishOnHookSizeLbs;
      this->*r.oz = FishOnHookSizeOz;
      this->*r.location = currentLevelNumber;
      this->*r.quadrant = ReturnQuadrantFishCaught();
      this->*r.size = FishOnHookSize;
      caughtFishIsNewRecord = true;
    }
  }
  SetText(CaughtFishNewRecordGUIText, caughtFishIsNewRecord ? "新记录" : "");
  SetActive(CaughtFishNewRecordGUIText, caughtFishIsNewRecord);
  SetText(CaughtFishPreviousBestGUIText, previousBest);
  SetActive(CaughtFishPreviousBestGUIText, !previousBest.empty());
  achievements_TotalNumberOfFishCaught = SaturatingAdd(achievements_TotalNumberOfFishCaught, 1);

  const std::vector<qe::SpritePtr>* pictures = nullptr;
  if (FishOnHookSize == fishSizes::Small) pictures = &smallFishGUISpritesArray;
  if (FishOnHookSize == fishSizes::Medium) pictures = &mediumFishGUISpritesArray;
  if (FishOnHookSize == fishSizes::Large) pictures = &largeFishGUISpritesArray;
  if (pictures && known) SetImage(CaughtFishImageReference, *pictures, FishOnHookType);

  if (qe::GameObject* g = FishOnHook.get()) {
    // A little splash of joy where the fish comes out of the water.
    if (AudioScript* a = audio()) a->PlaySFX("Fish Netted", g->transform().position(), 1);
    scene().Destroy(FishOnHook);
  }
  FishOnHook = {};
  tensionInDanger = false;
  SetActive(fishFatigueBarReference, false);
  ChangeFishingState(fishingStates::Netting8);
  ChangeGUIState(guiStates::Fishing);
  // The catch and any record it set are progress the moment the fish is in the net: a game
  // closed on the catch screen must not lose them (keeping or releasing saves the reward).
  DoSaveGlobalGameInformation("0");
}

int PlayerController::ReturnQuadrantFishCaught() {
  const qe::Vec2 p = transform().position().xy();
  // Columns 1.6 wide and rows 2.4 high, tried in this order; a border belongs to the first.
  struct Cell {
    int number;
    float x0, y0;
  };
  static constexpr Cell kCells[] = {{0, 0, 0},       {1, 1.6f, 0},   {2, 3.2f, 0},
                                    {3, 4.8f, 0},    {6, 0, 2.4f},   {7, 1.6f, 2.4f},
                                    {4, 3.2f, 2.4f}, {5, 4.8f, 2.4f}};
  for (const Cell& c : kCells)
    if (p.x >= c.x0 && p.x <= c.x0 + 1.6f && p.y >= c.y0 && p.y <= c.y0 + 2.4f) return c.number;
  return 0;
}

std::string PlayerController::AddSpacesToSentence(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (i + 1 < text.size() && std::isupper(static_cast<unsigned char>(text[i + 1])) &&
        text[i] != ' ')
      out += ' ';
  }
  return out;
}

void PlayerController::KeepFish() {
  // The catch pays once, from its own screen; then the angler is back by the water. Shown with
  // nothing to pay, the screen still closes, or the player would be held on it.
  if (fishingState != fishingStates::CaughtFishScreen) return ChangeGUIState(guiStates::Playing);
  // Counts stop at their limit rather than wrap round.
  totalGoldEverEarned = SaturatingAdd(totalGoldEverEarned, FishOnHookGoldValue);
  gold = SaturatingAdd(gold, FishOnHookGoldValue);
  PlaySFXAtPlayer("Find Gold");
  DoSaveGlobalGameInformation("0");
  ChangeFishingState(fishingStates::Nothing);
  ChangeGUIState(guiStates::Playing);
  ShowRewardRising("+" + std::to_string(FishOnHookGoldValue) + " 金币", kGoldRising);
}

void PlayerController::ReleaseFish() {
  if (fishingState != fishingStates::CaughtFishScreen) return ChangeGUIState(guiStates::Playing);
  const int o = exp;
  const int e = SaturatingAdd(o, FishOnHookExpValue);
  exp = e;
  PlaySFXAtPlayer("Random Jump");
  DoSaveGlobalGameInformation("0");
  ChangeFishingState(fishingStates::Nothing);
  ChangeGUIState(guiStates::Playing);
  ShowRewardRising("+" + std::to_string(FishOnHookExpValue) + " 经验", kExpRising);

  // Announce the maps this release opens; each phrase replaces the last, so the bubble
  // shows the highest threshold crossed.
  auto stepE = [&] {
    if (e >= 30) SetTextPhrasesState(1501);
  };
  auto stepD = [&] { SetTextPhrasesState(1502); };
  auto stepC = [&] {
    SetTextPhrasesState(1506);
    if (e >= 20) stepD();
  };
  auto stepB = [&] {
    SetTextPhrasesState(1503);
    if (e >= 15) stepC();
  };
  auto stepA = [&] {
    SetTextPhrasesState(1500);
    if (e >= 10) stepB();
  };
  if (o < 3 && e >= 3) {
    SetTextPhrasesState(1504);
    if (e >= 6) stepA();
  } else if (o < 6 && e >= 6) {
    stepA();
  } else if (o < 10 && e >= 10) {
    stepB();
  } else if (o < 15 && e >= 15) {
    stepC();
  } else if (o < 20 && e >= 20) {
    stepD();
  } else if (o < 30) {
    stepE();
  }
}

void PlayerController::ShowRewardRising(const std::string& text, qe::Color color) {
  qe::GameObject* g = referenceToRewardFloat.get();
  if (RewardFloat* f = g ? g->GetComponent<RewardFloat>() : nullptr) f->Show(text, color);
}

void PlayerController::NewRecordStep() {
  if (!caughtFishIsNewRecord || guiState != guiStates::CaughtFishScreen) return;
  qe::GameObject* g = CaughtFishNewRecordGUIText.get();
  auto* t = g ? g->GetComponent<qe::UIText>() : nullptr;
  if (!t) return;
  // The mark glows from gold to pale and back, once a second.
  const float s = 0.5f + 0.5f * std::sin(static_cast<float>(engine().time().time()) * 6.2832f);
  t->color = qe::Color{1, 0.85f + 0.15f * s, 0.3f + 0.6f * s, 1};
}

}  // namespace game
