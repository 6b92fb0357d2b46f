// The hub's tutorial: entering a step with the hints it shows, the way back from the skip
// screen, leaving the tutorial, and clearing the tutorial zone's fish.
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/tutorial/TutorialDuckAI.h"

namespace game {

namespace ts = tutorialStates;
using P = PlayerController;

namespace {

// The size test comes first because the subtraction after it is unsigned and would wrap for a name
// shorter than the ending. "Rod Touch" with " Touch" compares from 9 - 6 = 3 and matches; a child
// named just "Touch" has 5 characters against 6 and doesn't, since the ending includes its leading
// space.
bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Shows an overlay with the pieces of this set-up: children named "... Touch" only on touch
// screens, "... Mouse" only with a keyboard and mouse.
void ShowOverlay(const qe::ObjectRef& overlay, bool touch) {
  qe::GameObject* g = overlay.get();
  if (!g) return;
  g->SetActive(true);
  // Both endings are set on every showing, one on and the other off, so nothing is left over from
  // an earlier showing with the other set-up. Children with neither ending keep the state they
  // had.
  for (const qe::ObjectRef& c : g->children()) {
    if (!c) continue;
    if (EndsWith(c->name(), " Touch")) c->SetActive(touch);
    if (EndsWith(c->name(), " Mouse")) c->SetActive(!touch);
  }
}

}  // namespace

// Null when the handle is empty or its object has no TutorialDuckAI, so every caller tests the
// result before use.
TutorialDuckAI* PlayerController::tutorialDuck() const {
  qe::GameObject* g = referenceToTutorialDuck.get();
  return g ? g->GetComponent<TutorialDuckAI>() : nullptr;
}

// Runs at each step change, before the new step shows its own pieces. An overlay added for a step
// must join this list too, or it stays up in the steps after it.
void PlayerController::HideTutorialOverlays() {
  for (const qe::ObjectRef* r :
       {&referenceToTapRodOverlay, &referenceToAimCastOverlay, &referenceToSwipeToCastOverlay,
        &referenceToSwipeUpOverlay, &referenceToMobileMovementOverlay,
        &referenceToPCMovementOverlay, &referenceToReelInOverlay, &referenceToReelInOverlayPC,
        &referenceToTensionZones, &referenceToTensionZonesPC, &referenceToXMarkerOnShore})
    SetActive(*r, false);
}

// Enters a step from any other: first the state common to all steps is reset, then the chain at
// the end shows what this step needs. That order matters, because the reset would otherwise hide
// what the step has just shown.
void PlayerController::ChangeTutorialState(int changeToTutorialState) {
  const int n = changeToTutorialState;
  tutorialState = n;
  // The skip steps don't overwrite the remembered step. Going from StartTutorial4 to
  // SkipTutorialScreen leaves StartTutorial4 here, which is where ChangeToLastTutorialState
  // returns.
  if (n < ts::SkipTutorialScreen) lastTutorialState = n;
  SetActive(referenceToTackleBoxButton, false);
  HideTutorialOverlays();
  if (fishingState == fishingStates::Nothing && guiState == guiStates::Playing)
    SetActive(referenceToTackleBar, true);
  // The skip screen's question belongs to the skip steps alone.
  SetActive(referenceToSkipTutorialPanel,
            n == ts::SkipTutorialScreen || n == ts::ReallySkipTutorialScreen);

  // A step without a branch here, such as the two skip steps, ends with the overlays hidden and
  // the duck's text untouched.
  if (n == ts::Nothing) {
    SetText(referenceToTutorial_DuckPhrasesText, "");
  } else if (n == ts::StartTutorial) {
    if (TutorialDuckAI* duck = tutorialDuck()) duck->SetTutorialDuckSpawnPosition();
  } else if (n == ts::StartTutorial2) {
    SetActive(referenceToXMarkerOnShore, true);
    ShowOverlay(isMobile ? referenceToMobileMovementOverlay : referenceToPCMovementOverlay,
                isMobile);
  } else if (n == ts::StartTutorial3) {
    ShowOverlay(referenceToTapRodOverlay, isMobile);
  } else if (n == ts::StartTutorial4) {
    ShowOverlay(referenceToAimCastOverlay, isMobile);
  } else if (n == ts::StartTutorial5) {
    ShowOverlay(referenceToSwipeToCastOverlay, isMobile);
  } else if (n == ts::StartTutorial6) {
    ShowOverlay(referenceToSwipeUpOverlay, isMobile);
  } else if (n == ts::StartTutorial7) {
    // The duck's speech panel stays: it explains the fight from the first step of it.
    ShowOverlay(isMobile ? referenceToTensionZones : referenceToTensionZonesPC, isMobile);
    // Must come after the general rule above, which may just have turned the bar on.
    SetActive(referenceToTackleBar, false);
    SetActive(referenceQuitTutorialButton, false);
  } else if (n == ts::StartTutorialWalkOntoWater) {
    ShowOverlay(isMobile ? referenceToReelInOverlay : referenceToReelInOverlayPC, isMobile);
  }
}

// Enters the remembered step afresh, so its entry effects happen again: the overlays come back,
// and StartTutorial calls for the duck's spawn position once more.
void PlayerController::ChangeToLastTutorialState() {
  ChangeTutorialState(lastTutorialState);
}

void PlayerController::QuitTutorialDeleteFish() {
  qe::GameObject* zone = referenceToFishSpawnerTutorial.get();
  if (!zone) return;
  // A copy of the handles, so the indexes below hold even if destroying a fish changes the zone's
  // own list.
  const std::vector<qe::ObjectRef> fish = zone->children();
  // Runs from the last child down to 1 and keeps child 0. With four children the body sees 3, 2,
  // 1; with one or none it doesn't run, as the test compares before the decrement counts.
  for (size_t i = fish.size(); i-- > 1;)
    if (fish[i]) scene().Destroy(fish[i]);
}

void PlayerController::AskToQuitTutorial() {
  PlayGUIClickSound();
  if (guiState == guiStates::TutorialScreen) {
    ChangeGUIState(guiStates::TitleScreen);
    return;
  }
  // With no step running there is nothing to leave, so only the click is heard.
  if (tutorialState <= 0) return;
  ChangeTutorialState(ts::SkipTutorialScreen);
}

void PlayerController::QuitTutorial() {
  PlayGUIClickSound();
  ChangeTutorialState(ts::Nothing);
  SetActive(referenceToTutorial_DuckPhrases, false);
  if (fishingState != fishingStates::Nothing) ChangeFishingState(fishingStates::Nothing);
  // Set before the map screen is entered, so anything that runs on that entry already finds the
  // tutorial completed.
  completedTutorial = true;
  ChangeGUIState(guiStates::SelectMapScreen);
  QuitTutorialDeleteFish();
}

void PlayerController::SkipTutorialDuckText() {
  if (TutorialDuckAI* duck = tutorialDuck()) duck->SkipDialog();
}

// Gives at most one remark, the first that applies. In the first two steps it is always the one
// about the X marker, wherever the player stands; later, distance from the water comes before
// direction, so a player both too far away and facing wrong hears only about the distance. In
// range and facing left, the duck stays silent.
void PlayerController::TutorialRodRefused() {
  TutorialDuckAI* duck = tutorialDuck();
  if (!duck || tutorialState >= ts::SkipTutorialScreen) return;
  if (tutorialState == ts::StartTutorial2 || tutorialState == ts::StartTutorial)
    duck->Remark("嘎！先走到标记X的位置，面朝水面。");
  else if (!PlayerInRangeOfWater)
    duck->Remark("嘎！离水太远了，回到标记X的位置再试。");
  else if (facingDirection != facingDirections::Left)
    duck->Remark("嘎！要面朝水面（向左）才能开始钓鱼。");
}

void RegisterTutorialFields(qe::TypeBuilder<PlayerController>& b) {
  b.field("tutorialState", &P::tutorialState)
      .field("lastTutorialState", &P::lastTutorialState)
      .field("tutorialMenuState", &P::tutorialMenuState)
      .field("duckHasQuacked", &P::duckHasQuacked)
      .field("referenceToFishSpawnerTutorial", &P::referenceToFishSpawnerTutorial)
      .field("referenceToTutorialDuck", &P::referenceToTutorialDuck)
      .field("referenceToDuckTutorialGameObject", &P::referenceToDuckTutorialGameObject)
      .field("referenceToTutorial_DuckPhrasesText", &P::referenceToTutorial_DuckPhrasesText)
      .field("referenceToTutorialCurrents", &P::referenceToTutorialCurrents)
      .field("referenceToXMarkerOnShore", &P::referenceToXMarkerOnShore)
      .field("referenceToMobileMovementOverlay", &P::referenceToMobileMovementOverlay)
      .field("referenceToPCMovementOverlay", &P::referenceToPCMovementOverlay)
      .field("overlayWASDImage", &P::overlayWASDImage)
      .field("overlayArrowsImage", &P::overlayArrowsImage)
      .field("overlayWASDCounter", &P::overlayWASDCounter)
      .field("overlayWASDFrame", &P::overlayWASDFrame)
      .field("referenceToTapRodOverlay", &P::referenceToTapRodOverlay)
      .field("referenceToAimCastOverlay", &P::referenceToAimCastOverlay)
      .field("referenceToSwipeToCastOverlay", &P::referenceToSwipeToCastOverlay)
      .field("referenceToSwipeUpOverlay", &P::referenceToSwipeUpOverlay)
      .field("referenceToReelInOverlay", &P::referenceToReelInOverlay)
      .field("referenceToReelInOverlayPC", &P::referenceToReelInOverlayPC)
      .field("referenceToTensionZones", &P::referenceToTensionZones)
      .field("referenceToTensionZonesPC", &P::referenceToTensionZonesPC)
      .field("referenceToTackleBar", &P::referenceToTackleBar)
      .field("referenceToSkipTutorialPanel", &P::referenceToSkipTutorialPanel)
      .method("ChangeTutorialState", &P::ChangeTutorialState)
      .method("ChangeToLastTutorialState", &P::ChangeToLastTutorialState)
      .method("QuitTutorialDeleteFish", &P::QuitTutorialDeleteFish)
      .method("AskToQuitTutorial", &P::AskToQuitTutorial)
      .method("QuitTutorial", &P::QuitTutorial)
      .method("SkipTutorialDuckText", &P::SkipTutorialDuckText);
  // The picture list is registered through its own call and not through the builder's chain.
  RegisterHubSpriteList("pcMovementOverlaySprites", &P::pcMovementOverlaySprites);
}

}  // namespace game
