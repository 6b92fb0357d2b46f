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

namespace {

// Where a slot's saves go: the file resolved at start-up (through a link), else its own path.
std::string WritePathOf(const PlayerController& hub, const std::string& slot) {
  return slot == "0" && !hub.saveFileTarget.empty() ? hub.saveFileTarget : hub.SavePath(slot);
}

}  // namespace

void PlayerController::DoSaveGlobalGameInformation(std::string saveFileNumber) {
  // Switched off for this run (a file that must not be overwritten, or another copy saving).
  if (savingSwitchedOff != saveOffReasons::None) return;
  GlobalGameInformationToSave r;
#define QUILLMERE_COPY(type, name, init) r.name = name;
  QUILLMERE_SAVE_FIELDS(QUILLMERE_COPY)
#undef QUILLMERE_COPY
  GlobalGameInformationToSave1 = r;
  std::string error;
  if (!qe::Platform::WriteFile(WritePathOf(*this, saveFileNumber), SaveToJson(r), &error))
    std::fprintf(stderr, "quillmere: progress not saved (%s); the next save tries again\n",
                 error.c_str());
}

void PlayerController::DoLoadGlobalGameInformation(std::string saveFileNumber) {
  const std::string path = SavePath(saveFileNumber);
  // One writer per data folder: a second copy of the game plays on without saving.
  std::string lockError;
  switch (engine().platform().LockDataDirectory(&lockError)) {
    case qe::Platform::DataLock::Held:
      break;
    case qe::Platform::DataLock::HeldElsewhere:
      savingSwitchedOff = saveOffReasons::AnotherInstance;
      savingSwitchedOffPath = engine().platform().dataDirectory();
      std::fprintf(stderr,
                   "quillmere: another copy of the game is saving to %s; this one saves "
                   "nothing\n",
                   savingSwitchedOffPath.c_str());
      break;
    case qe::Platform::DataLock::Unavailable:
      std::fprintf(stderr, "quillmere: %s; another copy of the game would not be noticed\n",
                   lockError.c_str());
      break;
  }
  const bool mayWrite = savingSwitchedOff == saveOffReasons::None;
  // A save kept elsewhere through a link is read and written there, so the link stays.
  const std::string target = qe::Platform::WriteTarget(path);
  if (saveFileNumber == "0") saveFileTarget = target;
  // A game killed while saving leaves its temporary behind; each start clears those.
  if (mayWrite) qe::Platform::RemoveStaleTemporaries(target);
  const qe::Platform::SmallFile file = qe::Platform::ReadSmallFile(target);
  if (file.status == qe::Platform::SmallFile::Missing) return;  // the very first start
  if (file.ok() && file.contents.empty()) return;               // an empty file counts as none
  GlobalGameInformationToSave r;
  std::string why = file.why;
  if (!file.ok() || !ParseSave(file.contents, r, &why)) {
    if (!mayWrite) {
      std::fprintf(stderr, "quillmere: the save file %s %s\n", target.c_str(), why.c_str());
      return;
    }
    // Kept aside, never overwritten: the player or a helper can still rescue it. What is
    // kept is the entry itself (a FIFO, a link to a device), never what it leads to.
    std::string error;
    if (std::optional<qe::Platform::KeptAside> aside = qe::Platform::MoveAside(target, &error)) {
      damagedSaveKeptAs = aside->path;
      std::fprintf(stderr, "quillmere: the save file %s %s; it was kept as %s%s\n", target.c_str(),
                   why.c_str(), aside->path.c_str(),
                   aside->originalRemains ? " (the original could not be removed; the next save "
                                            "replaces it)"
                                          : "");
    } else {
      // Nothing could keep it: a save now would destroy the only copy, so this run saves none.
      savingSwitchedOff = saveOffReasons::CouldNotKeepBadFile;
      savingSwitchedOffPath = target;
      std::fprintf(stderr,
                   "quillmere: the save file %s %s, and %s; it is left untouched and "
                   "nothing is saved this run\n",
                   target.c_str(), why.c_str(), error.c_str());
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
  // A file this run must not write is not deleted either; the progress is still reset.
  const std::string path = WritePathOf(*this, saveFileNumber);
  if (savingSwitchedOff == saveOffReasons::None && qe::Platform::FileExists(path) &&
      !qe::Platform::DeleteFile(path))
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
