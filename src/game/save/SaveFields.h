#pragma once
// The save file's record: the hub fields that are progress, in the order the file lists them.
// The list is written once, here, and everything else (the record, copying to and from the
// hub, the file's keys and their order) is made from it.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace game {

// X(type, name, initial value in a new record)
#define QUILLMERE_SAVE_SPECIES(X, S)           \
  X(int, S##_BiggestRecordedFishLb, 0)         \
  X(int, S##_BiggestRecordedFishOz, 0)         \
  X(int, S##_BiggestRecordedLocationCaught, 0) \
  X(int, S##_BiggestRecordedQuadrantCaught, 0) \
  X(int, S##Size, 0)
#define QUILLMERE_SAVE_FIELDS(X)                         \
  X(bool, agreedToPrivacyPolicyAndTermsOfService, false) \
  X(bool, completedTutorial, false)                      \
  X(bool, audioMuted, false)                             \
  X(bool, vibrationMuted, false)                         \
  X(int, tackleSelected, 0)                              \
  X(int, exp, 0)                                         \
  X(int, gold, 0)                                        \
  X(int, totalGoldEverEarned, 0)                         \
  X(bool, owned_DryFly, true)                            \
  X(bool, owned_Streamer, false)                         \
  X(bool, owned_WetFly, false)                           \
  X(bool, owned_WadingBoots, false)                      \
  X(bool, owned_FlyRodLight, true)                       \
  X(bool, owned_FlyRodMedium, false)                     \
  X(bool, owned_Flashlight, false)                       \
  X(bool, owned_Sunglasses, false)                       \
  X(bool, owned_FishIDGuide, false)                      \
  X(bool, owned_FishingGuide, false)                     \
  X(bool, owned_WinterCoat, false)                       \
  X(bool, owned_BoneBracelet, false)                     \
  X(int, achievements_TotalNumberOfFishCaught, 0)        \
  X(int, achievements_SpottedBigfoot, 0)                 \
  QUILLMERE_SAVE_SPECIES(X, RainbowTrout)                \
  QUILLMERE_SAVE_SPECIES(X, CutthroatTrout)              \
  QUILLMERE_SAVE_SPECIES(X, BrownTrout)                  \
  QUILLMERE_SAVE_SPECIES(X, BrookTrout)                  \
  QUILLMERE_SAVE_SPECIES(X, GoldenTrout)                 \
  QUILLMERE_SAVE_SPECIES(X, Grayling)                    \
  QUILLMERE_SAVE_SPECIES(X, WhiteSucker)                 \
  QUILLMERE_SAVE_SPECIES(X, Whitefish)                   \
  QUILLMERE_SAVE_SPECIES(X, LakeTrout)                   \
  X(bool, pickedUp5GoldInRockyCanyonCave, false)         \
  X(bool, pickedUp3GoldInRedrockCanyonCave, false)       \
  X(bool, pickedUp2GoldInAlpineLakeCave, false)          \
  X(bool, pickedUp2GoldInAlpineLakeCave2, false)         \
  X(bool, pickedUp2GoldInAlpineLakeCave3, false)         \
  X(bool, pickedUp2GoldInAlpineLakeCave4, false)         \
  X(bool, pickedUp2GoldInAlpineLakeCave5, false)         \
  X(int, clockCounterSinceMayflyActivated, 0)            \
  X(int, lengthOfMayFlyInMinutes, 0)                     \
  X(bool, mayflyIsActive, false)

// Keys of a save that this version does not know (a newer one wrote them), each with its value
// as JSON text: carried through every save unchanged so going back and forth loses nothing.
using CarriedSaveKeys = std::vector<std::pair<std::string, std::string>>;

struct GlobalGameInformationToSave {
#define QUILLMERE_FIELD(type, name, init) type name = init;
  QUILLMERE_SAVE_FIELDS(QUILLMERE_FIELD)
#undef QUILLMERE_FIELD
  CarriedSaveKeys carriedKeys;
};

// The words about the save the player is shown (ShowSaveNotice).
namespace saveNotices {
inline constexpr int None = 0;
inline constexpr int Damaged = 1;          // unreadable, kept aside: a fresh start
inline constexpr int PartlyRead = 2;       // some values unreadable, the rest kept; a copy kept
inline constexpr int LeftUntouched = 3;    // unreadable and could not be kept aside: no saving
inline constexpr int AnotherInstance = 4;  // another copy of the game holds the save: no saving
inline constexpr int SaveFailed = 5;       // a save did not land; the next one tries again
inline constexpr int SavedAgain = 6;       // a save landed after a failed one
}  // namespace saveNotices

// Why this run saves nothing, held in savingSwitchedOff.
namespace saveOffReasons {
constexpr int None = 0;                 // saving as usual
constexpr int CouldNotKeepBadFile = 1;  // the save could not be read nor kept aside: left as is
constexpr int AnotherInstance = 2;      // another running copy of the game saves to this folder
}  // namespace saveOffReasons

// The save subsystem's part of the hub.
struct SaveFields {
  GlobalGameInformationToSave GlobalGameInformationToSave1;  // the record of the last save
  // Set at start-up when the save file could not be read and was kept aside under this name.
  std::string damagedSaveKeptAs;
  CarriedSaveKeys carriedSaveKeys;      // what the loaded file held that this version does not know
  bool lastSaveFailed = false;          // the latest save did not land (the player has been told)
  int saveNoticeShowing = 0;            // saveNotices: the word on screen
  std::vector<int> saveNoticesWaiting;  // told once the one showing is dismissed
  // The word about the save on screen (top centre, over every screen), its message and the
  // folder or file it names.
  qe::ObjectRef referenceToSaveNotice, referenceToSaveNoticeText, referenceToSaveNoticeFolder;

  qe::ObjectRef referenceToSaveDamagedNotice;  // the title screen's word about it
  // Set at start-up when this run must not write its save (a saveOffReasons value); every
  // save and delete is skipped while it is set.
  int savingSwitchedOff = saveOffReasons::None;
  // What the player is told about then: the save file left untouched (CouldNotKeepBadFile)
  // or the data folder another copy of the game is saving to (AnotherInstance).
  std::string savingSwitchedOffPath;
  // The file saves go to, resolved once at start-up: the save file, or the file it links to.
  std::string saveFileTarget;
};

}  // namespace game
