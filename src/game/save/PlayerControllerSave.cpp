// The save file: every event that changes saved progress writes the whole record; start-up
// reads it back. A player never loses progress: the write is atomic, a file that cannot be
// read is kept aside rather than overwritten, and a failed write leaves the old file and the
// game running.
#include <algorithm>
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
  r.carriedKeys = carriedSaveKeys;
  GlobalGameInformationToSave1 = r;
  std::string error;
  if (!qe::Platform::WriteFile(WritePathOf(*this, saveFileNumber), SaveToJson(r), &error)) {
    std::fprintf(stderr, "quillmere: progress not saved (%s); the next save tries again\n",
                 error.c_str());
    // Told once per run of failures: a save on every step of a fight must not stack words.
    if (!lastSaveFailed) ShowSaveNotice(saveNotices::SaveFailed);
    lastSaveFailed = true;
    return;
  }
  if (lastSaveFailed) {
    lastSaveFailed = false;
    // The failure still waiting to be told is no longer true; one on screen becomes the news.
    std::erase(saveNoticesWaiting, saveNotices::SaveFailed);
    if (saveNoticeShowing == saveNotices::SaveFailed) {
      saveNoticeShowing = saveNotices::None;
      ShowSaveNotice(saveNotices::SavedAgain);
    }
  }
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
      ShowSaveNotice(saveNotices::AnotherInstance);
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
  std::vector<std::string> notRead;
  const bool parsed = file.ok() && ParseSave(file.contents, r, &why, &notRead);
  if (!parsed || !notRead.empty()) {
    if (parsed) why = "has values that cannot be read (" + notRead.front() + "...)";
    if (!mayWrite) {
      // Another copy saves here: this one leaves the file alone, and plays on what it read.
      std::fprintf(stderr, "quillmere: the save file %s %s\n", target.c_str(), why.c_str());
      if (!parsed) return;
    } else {
      // Kept aside, never overwritten: the player or a helper can still rescue it. A file read
      // in part is kept too, since the values it lost are in there. What is kept is the entry
      // itself (a FIFO, a link to a device), never what it leads to.
      std::string error;
      if (std::optional<qe::Platform::KeptAside> aside = qe::Platform::MoveAside(target, &error)) {
        damagedSaveKeptAs = aside->path;
        std::fprintf(stderr, "quillmere: the save file %s %s; it was kept as %s%s\n",
                     target.c_str(), why.c_str(), aside->path.c_str(),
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
      ShowSaveNotice(savingSwitchedOff == saveOffReasons::CouldNotKeepBadFile
                         ? saveNotices::LeftUntouched
                     : parsed ? saveNotices::PartlyRead
                              : saveNotices::Damaged);
      if (!parsed) return;
    }
  }
  ClampLoadedRecord(r);
#define QUILLMERE_COPY(type, name, init) name = r.name;
  QUILLMERE_SAVE_FIELDS(QUILLMERE_COPY)
#undef QUILLMERE_COPY
  carriedSaveKeys = r.carriedKeys;
  SetMayflyState(mayflyIsActive, true);
  AfterLoadEquip();
}

void PlayerController::DeleteGlobalGameInformation(std::string saveFileNumber) {
  // A file this run must not write is not deleted either; the progress is still reset.
  const std::string path = WritePathOf(*this, saveFileNumber);
  if (savingSwitchedOff == saveOffReasons::None && qe::Platform::FileExists(path) &&
      !qe::Platform::DeleteFile(path))
    std::fprintf(stderr, "quillmere: cannot delete the save file %s\n", path.c_str());
  carriedSaveKeys.clear();  // a deleted save starts over wholly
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

namespace {

// What each word about the save says, and what the line under it names.
struct SaveNoticeWords {
  const char* message;
  const char* place;
};
SaveNoticeWords WordsFor(int notice) {
  switch (notice) {
    case saveNotices::Damaged:
      return {"存档文件已损坏，无法读取。原文件已另存一份副本，游戏从新的进度开始。", "副本："};
    case saveNotices::PartlyRead:
      return {"存档中有些数值无法读取，已换成初始值，其余进度都已保留。原文件已另存一份副本。",
              "副本："};
    case saveNotices::LeftUntouched:
      return {"存档文件无法读取，也无法另存副本，所以原文件保持原样。本次游戏不会保存进度。",
              "存档："};
    case saveNotices::AnotherInstance:
      return {"另一个游戏窗口已在运行，正在使用这份存档。这个窗口可以继续玩，但不会保存进度。",
              "存档文件夹："};
    case saveNotices::SaveFailed:
      return {
          "进度没能保存：存档文件夹无法写入（可能是磁盘已满或没有写入权限）。游戏照常进行，下次保存"
          "时会再试。",
          "存档文件夹："};
    case saveNotices::SavedAgain:
      return {"进度已重新保存成功。", "存档文件夹："};
  }
  return {"", ""};
}

}  // namespace

void PlayerController::ShowSaveNotice(int notice) {
  if (notice <= saveNotices::None || notice > saveNotices::SavedAgain) return;
  if (saveNoticeShowing == saveNotices::SavedAgain) saveNoticeShowing = saveNotices::None;
  if (saveNoticeShowing != saveNotices::None) {
    if (notice != saveNoticeShowing &&
        std::find(saveNoticesWaiting.begin(), saveNoticesWaiting.end(), notice) ==
            saveNoticesWaiting.end())
      saveNoticesWaiting.push_back(notice);
    return;
  }
  saveNoticeShowing = notice;
  const SaveNoticeWords words = WordsFor(notice);
  const bool aboutTheFile = notice == saveNotices::Damaged || notice == saveNotices::PartlyRead ||
                            notice == saveNotices::LeftUntouched;
#ifdef __EMSCRIPTEN__
  // The page's folder is the browser's own storage: its inner path means nothing to a player.
  (void)aboutTheFile;
  const std::string placeLine = "存档保存在浏览器的本地存储中";
#else
  const std::string place = notice == saveNotices::LeftUntouched ? savingSwitchedOffPath
                            : aboutTheFile && !damagedSaveKeptAs.empty()
                                ? damagedSaveKeptAs
                                : engine().platform().dataDirectory();
  const std::string placeLine = words.place + place;
#endif
  SetText(referenceToSaveNoticeText, words.message);
  SetText(referenceToSaveNoticeFolder, placeLine);
  SetActive(referenceToSaveNotice, true);
  if (notice == saveNotices::SavedAgain) {
    // Good news needs no answer: it goes by itself unless something else came meanwhile.
    qe::Ref<qe::Component> self = baseRef();
    engine().timers().After(self, 5.0f, [self] {
      auto* hub = static_cast<PlayerController*>(self.get());
      if (hub && hub->saveNoticeShowing == saveNotices::SavedAgain) hub->DismissSaveNotice();
    });
  }
}

void PlayerController::DismissSaveNotice() {
  saveNoticeShowing = saveNotices::None;
  SetActive(referenceToSaveNotice, false);
  if (saveNoticesWaiting.empty()) return;
  const int next = saveNoticesWaiting.front();
  saveNoticesWaiting.erase(saveNoticesWaiting.begin());
  ShowSaveNotice(next);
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
