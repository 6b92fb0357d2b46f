// The map screen: the world map's places and their popups, the fishing licence and its
// enlarged copy, the fish legend of the fishing guide and the background loop.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/screens/ScreenNames.h"

namespace game {

namespace {

using P = PlayerController;

// This is an index into referenceToMapPopups, counted from 0. FillMapScreen passes it to
// OpenMapPopup, so the order of that list decides which popup greets the player.
constexpr int kArrivalPopup = 5;  // Forest Pond, open from the start
// FillMapScreen uses this as the total for the licence, as the number of popups that get a picture
// and as the distance between the two halves of the polaroid list. The three uses must keep
// agreeing when a map is added.
constexpr int kOutdoorMaps = 7;
// The picture changes on each ninth call of MapSelectAnimationStep, so a full loop of four
// pictures takes 36 calls.
constexpr int kBGFrameSteps = 9;
constexpr int kBGFrames = 4;

// Yields an empty string when the object is gone or carries no UIText, so callers can copy the
// result without checking.
std::string TextOf(const qe::ObjectRef& r) {
  if (qe::GameObject* g = r.get())
    if (auto* t = g->GetComponent<qe::UIText>()) return t->text;
  return {};
}

// A missing parent or a child index outside its range is skipped quietly. The children are
// addressed by position, so reordering them in the scene would put values under the wrong
// captions.
void SetChildText(const qe::ObjectRef& parent, int child, const std::string& text) {
  qe::GameObject* p = parent.get();
  if (p && child >= 0 && child < p->childCount()) SetText(p->GetChild(child), text);
}

// Where the licence labels stand in the two screen shapes that crowd them; -1 in x keeps the
// scene's place.
struct LicenceLabelMove {
  // The label is a pointer to a member, so one constant table serves whichever PlayerController
  // applies it.
  qe::ObjectRef P::*label;
  qe::Vec2 ratio1;
  qe::Vec2 ratio4;
};
// A marker, not a coordinate. It is compared for exact equality, so table rows must use this
// constant itself; the y beside it is ignored.
constexpr float kKeep = -1e9f;
const LicenceLabelMove kLicenceLabelMoves[] = {
    {&P::referenceToFishingLicenceExp, {152.7f, -41.1f}, {168.1f, -45.9f}},
    {&P::referenceToFishingLicenceTotalFish, {108.0f, -56.1f}, {117.7f, -62.8f}},
    {&P::referenceToFishingLicenceUnlocked, {kKeep, 0}, {-55.9f, -7.1f}},
    {&P::referenceToFishingLicenceLocked, {kKeep, 0}, {-61.2f, -27.0f}},
    {&P::referenceToFishingLicenceExpBig, {354.5f, -132.6f}, {394.1f, -143.0f}},
    {&P::referenceToFishingLicenceTotalFishBig, {259.5f, -135.5f}, {281.2f, -150.6f}},
    {&P::referenceToFishingLicenceUnlockedBig, {kKeep, 0}, {-198.4f, -18.0f}},
    {&P::referenceToFishingLicenceLockedBig, {kKeep, 0}, {-246.8f, -55.7f}},
};

}  // namespace

// Rebuilds the whole screen from the current state, so it can run on each visit. The small licence
// labels are written first because the enlarged copy reads its text back from them.
void PlayerController::FillMapScreen() {
  OpenMapPopup(kArrivalPopup);
  // Hidden directly rather than through CloseFishingLicense, which would add a second click sound
  // to the one OpenMapPopup has just played.
  SetActive(referenceToMapSelectionScreen_FishingLicensePopup, false);
  SetActive(referenceToFishingLicenseShade, false);

  SetText(mapPopupsTotalFish, std::to_string(achievements_TotalNumberOfFishCaught));
  SetText(mapPopupsReferenceExp, std::to_string(exp));
  int open = 0;
  // Each entry holds a pointer to an unlock flag, read here on this object. With three flags set,
  // the licence shows 3 unlocked and 4 locked; with seven it shows All and None.
  for (const MapListEntry& m : kMapList) open += (this->*(m.unlocked)) ? 1 : 0;
  const bool all = open == kOutdoorMaps;
  SetText(mapPopupsReferenceTotalMapsUnlocked, all ? "All" : std::to_string(open));
  SetText(mapPopupsReferenceTotalMapsLocked, all ? "None" : std::to_string(kOutdoorMaps - open));

  SetActive(referenceToMapSelectionScreen_FishLegend, owned_FishingGuide);

  // Children 0 to 3 of the enlarged licence are experience, total fish, unlocked maps and locked
  // maps, in that order.
  SetChildText(referenceToMapSelectionScreen_FishingLicensePopup, 0, TextOf(mapPopupsReferenceExp));
  SetChildText(referenceToMapSelectionScreen_FishingLicensePopup, 1, TextOf(mapPopupsTotalFish));
  SetChildText(referenceToMapSelectionScreen_FishingLicensePopup, 2,
               TextOf(mapPopupsReferenceTotalMapsUnlocked));
  SetChildText(referenceToMapSelectionScreen_FishingLicensePopup, 3,
               TextOf(mapPopupsReferenceTotalMapsLocked));

  // The sprite list holds seven pictures for use without the fishing guide, then seven for use
  // with it. Popup 2 takes sprite 2 without the guide and sprite 9 with it. The second bound stops
  // the loop when fewer popups are listed.
  for (int i = 0; i < kOutdoorMaps && i < static_cast<int>(referenceToMapPopups.size()); ++i)
    SetChildImage(referenceToMapPopups[static_cast<size_t>(i)], 0, listOfMapSelectionPolaroidPopups,
                  static_cast<size_t>(owned_FishingGuide ? i + kOutdoorMaps : i));

  // A locked map keeps its place and popup, marked with the lock and the experience it needs,
  // and offers no travel.
  qe::Scene& s = scene();
  // Both states are written for each map, not just the unlocked one, so a map opened since the
  // last visit loses its lock and notice and gains its travel button.
  for (const MapListEntry& m : kMapList) {
    const bool isOpen = this->*(m.unlocked);
    if (qe::GameObject* place = s.Find(MapPlaceName(m.levelName)).get())
      if (qe::GameObject* lock = place->FindChild(kMapPlaceLockName).get())
        lock->SetActive(!isOpen);
    SetActive(s.Find(MapButtonName(m.levelName)), isOpen);
    SetActive(s.Find(MapLockedNoticeName(m.levelName)), !isOpen);
  }

  PlaceLicenceLabelsForScreenShape();
}

// Shapes other than 1 and 4 pass null for each label, which makes MoveForScreenShape put back the
// place it remembered. Skipping the call instead would leave labels where an earlier shape had
// moved them.
void PlayerController::PlaceLicenceLabelsForScreenShape() {
  const bool moved = ratioNumber == 1 || ratioNumber == 4;
  for (const LicenceLabelMove& move : kLicenceLabelMoves) {
    const qe::Vec2 p = ratioNumber == 1 ? move.ratio1 : move.ratio4;
    // In shape 1 the unlocked and locked labels carry kKeep and so get null, while the experience
    // and fish labels move. The address of the local p is enough, as MoveForScreenShape copies the
    // value before returning.
    MoveForScreenShape(this->*(move.label), moved && p.x != kKeep ? &p : nullptr);
  }
}

void PlayerController::OpenMapPopup(int popupNumber) {
  // A place without a popup of its own changes nothing rather than reaching past the list.
  if (popupNumber < 0 || popupNumber >= static_cast<int>(referenceToMapPopups.size())) return;
  // Closing the others first keeps at most one popup of the list open. The range check comes
  // earlier, so a bad number leaves the open popup, clickDelay and the sound untouched.
  CloseAllMapPopups();
  SetActive(referenceToMapPopups[static_cast<size_t>(popupNumber)], true);
  clickDelay = 0;
  PlayGUIClickSound();
}

void PlayerController::CloseAllMapPopups() {
  for (const qe::ObjectRef& popup : referenceToMapPopups) SetActive(popup, false);
}

// The shade and the licence are switched as a pair, here and in CloseFishingLicense; changing just
// one would leave a shade without a licence or the reverse. The text was already filled in by
// FillMapScreen.
void PlayerController::OpenFishingLicense() {
  SetActive(referenceToFishingLicenseShade, true);
  SetActive(referenceToMapSelectionScreen_FishingLicensePopup, true);
  PlayGUIClickSound();
}

void PlayerController::CloseFishingLicense() {
  SetActive(referenceToFishingLicenseShade, false);
  SetActive(referenceToMapSelectionScreen_FishingLicensePopup, false);
  PlayGUIClickSound();
}

void PlayerController::MapSelectAnimationStep() {
  // The counter rests between 0 and 8. The ninth call reaches 9, falls through and starts the
  // count again.
  if (++mapSelectAnimationCounter < kBGFrameSteps) return;
  mapSelectAnimationCounter = 0;
  // The remainder wraps frame 3 back to 0, so the index stays within the first four sprites.
  mapSelectAnimationFrame = (mapSelectAnimationFrame + 1) % kBGFrames;
  SetImage(referenceToMapSelect, mapSelectBGSprites, static_cast<size_t>(mapSelectAnimationFrame));
}

// Names are given as text apart from the member pointers, so renaming a member leaves its
// registered name as it was.
void RegisterSelectMapFields(qe::TypeBuilder<PlayerController>& b) {
  b.field("mapPopupsTotalFish", &P::mapPopupsTotalFish)
      .field("mapPopupsReferenceExp", &P::mapPopupsReferenceExp)
      .field("mapPopupsReferenceTotalMapsUnlocked", &P::mapPopupsReferenceTotalMapsUnlocked)
      .field("mapPopupsReferenceTotalMapsLocked", &P::mapPopupsReferenceTotalMapsLocked)
      .field("referenceToMapSelectionScreen_FishLegend",
             &P::referenceToMapSelectionScreen_FishLegend)
      .field("referenceToMapSelectionScreen_FishingLicensePopup",
             &P::referenceToMapSelectionScreen_FishingLicensePopup)
      .field("referenceToFishingLicenseShade", &P::referenceToFishingLicenseShade)
      .field("referenceToMapSelect", &P::referenceToMapSelect)
      .field("referenceToFishingLicenceExp", &P::referenceToFishingLicenceExp)
      .field("referenceToFishingLicenceTotalFish", &P::referenceToFishingLicenceTotalFish)
      .field("referenceToFishingLicenceUnlocked", &P::referenceToFishingLicenceUnlocked)
      .field("referenceToFishingLicenceLocked", &P::referenceToFishingLicenceLocked)
      .field("referenceToFishingLicenceExpBig", &P::referenceToFishingLicenceExpBig)
      .field("referenceToFishingLicenceTotalFishBig", &P::referenceToFishingLicenceTotalFishBig)
      .field("referenceToFishingLicenceUnlockedBig", &P::referenceToFishingLicenceUnlockedBig)
      .field("referenceToFishingLicenceLockedBig", &P::referenceToFishingLicenceLockedBig)
      .field("mapSelectAnimationCounter", &P::mapSelectAnimationCounter)
      .field("mapSelectAnimationFrame", &P::mapSelectAnimationFrame);
  b.method("OpenMapPopup", &P::OpenMapPopup)
      .method("CloseAllMapPopups", &P::CloseAllMapPopups)
      .method("OpenFishingLicense", &P::OpenFishingLicense)
      .method("CloseFishingLicense", &P::CloseFishingLicense);
  // The object and sprite lists are registered through their own helpers instead of the builder's
  // field call. Their order matters, because the code above picks entries by index.
  RegisterHubObjectList("referenceToMapPopups", &P::referenceToMapPopups);
  RegisterHubSpriteList("listOfMapSelectionPolaroidPopups", &P::listOfMapSelectionPolaroidPopups);
  RegisterHubSpriteList("mapSelectBGSprites", &P::mapSelectBGSprites);
}

}  // namespace game
