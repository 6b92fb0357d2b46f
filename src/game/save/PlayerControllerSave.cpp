// The save file: every event that changes saved progress writes the whole record; start-up
// reads it back. A player never loses progress: the write is atomic, a file that cannot be
// read is kept aside rather than overwritten, and a failed write leaves the old file and the
// game running.
#include <cstdio>

#include "engine/Engine.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/save/SaveFile.h"

namespace game {

std::string PlayerController::SavePath(const std::string& slot) const {
  return engine().platform().dataDirectory() + "GlobalGameInformation_" + slot + ".json";
}

void PlayerController::DoSaveGlobalGameInformation(std::string saveFileNumber) {
  GlobalGameInformationToSave r;
#define QUILLMERE_COPY(type, name, init) r.name = name;
  QUILLMERE_SAVE_FIELDS(QUILLMERE_COPY)
#undef QUILLMERE_COPY
  GlobalGameInformationToSave1 = r;
  std::string error;
  if (!qe::Platform::WriteFile(SavePath(saveFileNumber), SaveToJson(r), &error))
    std::fprintf(stderr, "quillmere: progress not saved (%s); the next save tries again\n",
                 error.c_str());
}

void PlayerController::DoLoadGlobalGameInformation(std::string saveFileNumber) {
  const std::string path = SavePath(saveFileNumber);
  // A game killed while saving leaves its temporary behind; each start clears those.
  qe::Platform::RemoveStaleTemporaries(path);
  std::optional<std::string> text = qe::Platform::ReadFile(path);
  if (!text && !qe::Platform::FileExists(path)) return;  // the very first start
  if (text && text->empty()) return;                     // an empty file counts as none
  GlobalGameInformationToSave r;
  std::string why = "cannot be read";
  if (!text || !ParseSave(*text, r, &why)) {
    // Kept aside, never overwritten: the player or a helper can still rescue it.
    std::string error;
    if (std::optional<std::string> aside = qe::Platform::MoveAside(path, &error)) {
      damagedSaveKeptAs = *aside;
      std::fprintf(stderr, "quillmere: the save file %s %s; it was kept as %s\n", path.c_str(),
                   why.c_str(), aside->c_str());
    } else {
      std::fprintf(stderr, "quillmere: the save file %s %s, and %s\n", path.c_str(), why.c_str(),
                   error.c_str());
      damagedSaveKeptAs = path;
    }
    return;
  }
  ClampLoadedRecord(r);
#define QUILLMERE_COPY(type, name, init) name = r.name;
  QUILLMERE_SAVE_FIELDS(QUILLMERE_COPY)
#undef QUILLMERE_COPY
  SetMayflyState(mayflyIsActive, true);
  AfterLoadEquip();
}

void PlayerController::DeleteGlobalGameInformation(std::string saveFileNumber) {
  const std::string path = SavePath(saveFileNumber);
  if (qe::Platform::FileExists(path) && !qe::Platform::DeleteFile(path))
    std::fprintf(stderr, "quillmere: cannot delete the save file %s\n", path.c_str());
  ResetGameToDefault();
}

void PlayerController::ResetGameToDefault() {
  tackleSelected = exp = gold = totalGoldEverEarned = 0;
  completedTutorial = false;
  owned_DryFly = owned_FlyRodLight = true;
  owned_Streamer = owned_WetFly = owned_WadingBoots = owned_FlyRodMedium = owned_Flashlight =
      owned_Sunglasses = owned_FishIDGuide = owned_FishingGuide = owned_WinterCoat =
          owned_BoneBracelet = false;
  achievements_TotalNumberOfFishCaught = achievements_SpottedBigfoot = 0;
  pickedUp5GoldInRockyCanyonCave = pickedUp3GoldInRedrockCanyonCave =
      pickedUp2GoldInAlpineLakeCave = pickedUp2GoldInAlpineLakeCave2 =
          pickedUp2GoldInAlpineLakeCave3 = pickedUp2GoldInAlpineLakeCave4 =
              pickedUp2GoldInAlpineLakeCave5 = false;
  // The records go; the size classes, the agreement, the mutes and the hatch stay.
#define QUILLMERE_RESET_SPECIES(S)                                                            \
  S##_BiggestRecordedFishLb = S##_BiggestRecordedFishOz = S##_BiggestRecordedLocationCaught = \
      S##_BiggestRecordedQuadrantCaught = 0;
  QUILLMERE_RESET_SPECIES(RainbowTrout)
  QUILLMERE_RESET_SPECIES(CutthroatTrout)
  QUILLMERE_RESET_SPECIES(BrownTrout)
  QUILLMERE_RESET_SPECIES(BrookTrout)
  QUILLMERE_RESET_SPECIES(GoldenTrout)
  QUILLMERE_RESET_SPECIES(Grayling)
  QUILLMERE_RESET_SPECIES(WhiteSucker)
  QUILLMERE_RESET_SPECIES(Whitefish)
  QUILLMERE_RESET_SPECIES(LakeTrout)
#undef QUILLMERE_RESET_SPECIES
  AfterResetShop();
  SetIfLevelsUnlocked();
}

void PlayerController::ShowSaveDamagedNotice() {
  if (damagedSaveKeptAs.empty()) return;
  SetActive(referenceToSaveDamagedNotice, true);
  qe::Ref<qe::Component> self = baseRef();
  engine().timers().After(self, 8.0f, [self] {
    if (auto* hub = static_cast<PlayerController*>(self.get()))
      SetActive(hub->referenceToSaveDamagedNotice, false);
  });
}

void PlayerController::AfterLoadEquip() {
  // Equipping the loaded fly shows it and saves the file again.
  EquipTackle(tackleSelected);
}

void PlayerController::AfterResetShop() {
  for (int item = 1; item <= 12; ++item) HighlightShopItem(item);
  SetAllShopItemCostText();
  // The dry fly is back on the meter, without a save: nothing is written until the next one.
  SetChildImage(tensionBarReference, 0, BaitSpritesForTensionMeter, 0);
}

}  // namespace game
