// The screen state machine of the hub: which panels a screen shows, the Escape key's way back
// between screens on desktops, the tackle box's experience/gold readout and the title's
// agreement popup. The shop and the box's own contents are in PlayerControllerShop.cpp.
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/audio/AudioScript.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/screens/ScreenNames.h"

namespace game {

// Only answers whether a change is allowed and alters nothing, so it can be asked ahead of
// ChangeGUIState. Example: while fishing and out of range of the water, a request for the tackle
// box is refused, but one for Playing is granted.
bool PlayerController::AcceptsGUIState(int changeToGUIState) const {
  // Nothing but the title works until the player has accepted the agreement.
  if (!agreedToPrivacyPolicyAndTermsOfService && changeToGUIState != guiStates::TitleScreen)
    return false;
  // A cast can only be left from the water's edge, except that putting the rod away is
  // always allowed (a current can carry the angler off, and it must still be able to leave),
  // and a netted fish always reaches its screen, or the catch would be lost.
  return !(guiState == guiStates::Fishing && !PlayerInRangeOfWater &&
           changeToGUIState != guiStates::Playing &&
           changeToGUIState != guiStates::CaughtFishScreen);
}

// Every accepted change runs in the same order: store the state, hide the panels, then let the
// block for the new state show its own. A refused request returns before anything is touched, so
// the old screen stays up. Asking for the current state is not filtered out and sets that screen
// up again from the start.
void PlayerController::ChangeGUIState(int changeToGUIState) {
  if (!AcceptsGUIState(changeToGUIState)) return;
  guiState = changeToGUIState;
  // Hiding comes before showing, as the blocks below only switch on what their screen needs. The
  // duck phrases are not in the common list and are hidden separately.
  DeActivateAllGUIs();
  SetActive(referenceToTutorial_DuckPhrases, false);

  if (guiState == guiStates::Playing) {
    SetActive(TackleBarReference, true);
    SetActive(JoyStickReference, true);
    SetActive(WeatherIconReference, true);
    SetActive(TackleboxButtonReference, true);
    SetActive(referenceToTackleBoxButton, true);
  }
  if (guiState == guiStates::Fishing) {
    SetActive(JoyStickReference, true);
    SetActive(TackleBarReference, true);
    SetActive(WeatherIconReference, true);
  }
  // The title starts afresh on each entry: first pictures, counters at zero, and birds and hawk
  // back at their starting places. It also ends a running tutorial, which is why the quit button
  // goes too.
  if (guiState == guiStates::TitleScreen) {
    SetActive(TitleReference, true);
    SetImage(TitleReference, titleScreenBGSprites, 0);
    // The title animation shows the buttons again after 90 steps.
    SetActive(referenceToTitleButtons, false);
    SetImage(titleCloudsReference, titleCloudsAnimationSprites, 0);
    // The counters are reset together with the pictures set above, so the animation does not
    // resume halfway through with its first picture showing.
    titleScreenCounter = 0;
    titleCloudsAnimationState = 1;
    titleScreenBGAnimationCounter = 0;
    titleScreenBGAnimationFrame = 0;
    ResetTitleFlyingBirdsStartingPosition(0);
    ResetTitleFlyingHawkStartingPosition(1);
    if (AudioScript* a = audio()) a->PlayMusic();
    SetActive(referenceToCreditsBigfoot, false);
    SetActive(referenceQuitTutorialButton, false);
    ChangeTutorialState(tutorialStates::Nothing);
    PlaceTitleControlsForScreenShape();
  }
  // The hint book opens at page 0, whatever page was shown last.
  if (guiState == guiStates::HintsScreen) {
    SetActive(HintsReference, true);
    GotoHintsPage(0);
    ChangeTutorialState(tutorialStates::Nothing);
  }
  // The slide number, picture and slide contents are set before the panel is switched on, so a
  // slide left from an earlier visit does not show.
  if (guiState == guiStates::TutorialScreen) {
    currentTutorialSlideNumber = 0;
    SetImage(TutorialReference, tutorialSpriteArray, 0);
    FillTutorialSlide();
    SetActive(TutorialReference, true);
    ChangeTutorialState(tutorialStates::StartTutorial);
    SetActive(referenceQuitTutorialButton, true);
    QuitTutorialDeleteFish();
  }
  if (guiState == guiStates::CreditsScreen) {
    SetActive(CreditsReference, true);
    // The figure appears only when the draw is 0. The title screen hides it again, so a visit that
    // comes by way of the title depends on its own draw.
    if (engine().random().Range(0, 98) == 0) SetActive(referenceToCreditsBigfoot, true);
  }
  if (guiState == guiStates::TackleBoxScreen) {
    // Stops the angler, who would otherwise keep the speed he had when the box was opened. Without
    // a body the step is skipped.
    if (qe::Rigidbody2D* body = rb.get()) body->SetVelocity({0, 0});
    SetTextPhrasesState(0);
    PlayGUIClickSound();
    PrepareTackleBox();
    // The readout starts on experience at each opening, even if gold was showing when the box was
    // closed.
    tackleScreenShowExporGoldType = 0;
    UpdateDisplayExpOrGold();
    // Entering the box is a save point. Escape from the shop leads here, so purchases are written
    // on that way out as well.
    DoSaveGlobalGameInformation("0");
  }
  if (guiState == guiStates::ShopScreen) {
    PlayGUIClickSound();
    SetActive(ShopReference, true);
    SetText(ShopTotalGoldGUIText, "我的金币 " + std::to_string(gold));
    // The prices are greyed by what the purse holds now.
    SetAllShopItemCostText();
  }
  if (guiState == guiStates::SelectMapScreen) {
    // The order matters here: EnterLevel changes the screen from inside this call, so guiState may
    // no longer be SelectMapScreen when it returns.
    if (!completedTutorial) {
      // A new game goes to the tutorial map instead, which itself requests Playing. The
      // switch skips the double-click guard: refused, it would leave a blank screen and the
      // tutorial marked done.
      EnterLevel("Tutorial");
      // Set on entering the tutorial map, not on finishing it, so the next request shows the real
      // map. The return keeps the lines below from switching off the level just entered. No save
      // is made here; a later one records the flag.
      completedTutorial = true;
      return;
    }
    // Reached only once the tutorial flag is set. The levels are switched off because the player
    // is leaving the one he was in, and the walking-on-water flag is cleared so it does not follow
    // him into the next.
    DeactivateAllLevels();
    isWalkingOnWater = false;
    PlayGUIClickSound();
    SetActive(SelectMapReference, true);
    SetIfLevelsUnlocked();
    SetActive(referenceQuitTutorialButton, false);
    FillMapScreen();
    if (AudioScript* a = audio()) a->PlayMusic();
    DoSaveGlobalGameInformation("0");
  }
  // An enlarged card is closed before the wall is filled, so the room opens on the whole wall and
  // the first Escape leaves it instead of closing a card.
  if (guiState == guiStates::TrophyRoomScreen) {
    PlaySFXAtPlayer("Turn Page");
    closeBigPolaroid();
    FillTrophyWall();
    SetActive(TrophyRoomReference, true);
  }
  if (guiState == guiStates::CaughtFishScreen) {
    SetActive(CaughtFishReference, true);
    PlaySFXAtPlayer("Flop Net");
    // During a tutorial, when tutorialState is 1 or more, neither the keep nor the release button
    // is offered.
    bool noTutorial = tutorialState < 1;
    SetActive(referenceToReleaseFishButton, noTutorial);
    SetActive(referenceToKeepFishButton, noTutorial);
  }
}

// The common list of panels to hide before a screen is shown. A new screen's panel belongs here as
// well as in ChangeGUIState; left out, it would stay up over the next screen.
void PlayerController::DeActivateAllGUIs() {
  SetActive(TitleReference, false);
  SetActive(TutorialReference, false);
  SetActive(CreditsReference, false);
  SetActive(HintsReference, false);
  SetActive(SelectMapReference, false);
  SetActive(TackleBoxReference, false);
  SetActive(TackleBoxMenuReference, false);
  SetActive(ShopReference, false);
  SetActive(TackleBarReference, false);
  SetActive(TrophyRoomReference, false);
  SetActive(CaughtFishReference, false);
  SetActive(WeatherIconReference, false);
  SetActive(JoyStickReference, false);
  SetActive(TackleboxButtonReference, false);
}

void PlayerController::PlayGUIClickSound() {
  PlaySFXAtPlayer("Click Interface");
}

// Does nothing until the agreement is accepted. Before that, declining is the way out, and it
// calls the platform directly.
void PlayerController::QuitGame() {
  if (!agreedToPrivacyPolicyAndTermsOfService) return;
  PlayGUIClickSound();
  engine().platform().Quit();
}

// Goes back one screen per accepted press. The delay must be above 15 and returns to 0 after each
// handled press; without it, a key held for several steps would flip between Playing and the
// tackle box.
void PlayerController::EscapeKeyStep() {
  if (!engine().input().GetKey(qe::Key::Escape) || clickDelay <= 15) return;
  switch (guiState) {
    case guiStates::Playing:
      ChangeGUIState(guiStates::TackleBoxScreen);
      break;
    case guiStates::TackleBoxScreen:
      ChangeGUIState(guiStates::Playing);
      break;
    case guiStates::TrophyRoomScreen:
      // An enlarged card closes first, back to the wall.
      if (currentPolaroidActive != -1)
        closeBigPolaroid();
      else
        ChangeGUIState(guiStates::TitleScreen);
      break;
    case guiStates::SelectMapScreen:
    case guiStates::CreditsScreen:
    case guiStates::TutorialScreen:
      ChangeGUIState(guiStates::TitleScreen);
      break;
    case guiStates::ShopScreen:
      ChangeGUIState(guiStates::TackleBoxScreen);
      break;
    case guiStates::HintsScreen:
      HintsPageBack();
      break;
    case guiStates::Fishing:
      // In a tutorial the rod comes out only at its step, so putting it away would strand it;
      // the touch set-up hides its cancel controls then for the same reason.
      if (tutorialState > 0) return;
      // The rod can be put away only while waiting to cast. At any other stage Escape is ignored,
      // so a cast under way is not dropped.
      if (fishingState != fishingStates::WaitingToCast1 &&
          fishingState != fishingStates::WaitingToActuallyCast)
        return;
      // The fishing state is cleared before the screen changes. Playing is the target because
      // AcceptsGUIState allows it even when the angler has drifted out of range of the water.
      ChangeFishingState(fishingStates::Nothing);
      ChangeGUIState(guiStates::Playing);
      break;
    // Screens without a case, such as the title and the caught fish, ignore Escape. Returning
    // here, like the early returns above, leaves the delay alone, so the next usable press is not
    // held up.
    default:
      return;
  }
  clickDelay = 0;
}

// The type doubles as the icon's index: 0 shows experience with icon 0, 1 shows gold with icon 1.
// Any other value leaves the readout as it was.
void PlayerController::UpdateDisplayExpOrGold() {
  if (tackleScreenShowExporGoldType == 1) {
    if (gold >= 1000) gold = 999;
    SetText(referenceToInventoryGoldText, "金币 " + std::to_string(gold));
    SetImage(referenceToExpGoldReadoutIcon, expGoldReadoutIcons, 1);
  } else if (tackleScreenShowExporGoldType == 0) {
    if (exp >= 1000) exp = 999;
    SetText(referenceToInventoryGoldText, "经验 " + std::to_string(exp));
    SetImage(referenceToExpGoldReadoutIcon, expGoldReadoutIcons, 0);
  }
}

void PlayerController::SwitchToDisplayExpOrGold() {
  if (tackleScreenShowExporGoldType != 0 && tackleScreenShowExporGoldType != 1) return;
  // Subtracting from 1 swaps 0 and 1. The test above is needed because another value would not
  // flip: 5 would become -4.
  tackleScreenShowExporGoldType = 1 - tackleScreenShowExporGoldType;
  UpdateDisplayExpOrGold();
}

void PlayerController::ResetDisplayExpOrGold() {
  tackleScreenShowExporGoldType = 0;
  UpdateDisplayExpOrGold();
}

// Only flips the flag; SetAudioMuteGraphic carries it to the picture, the sound and the save.
void PlayerController::ToggleMutedAudio() {
  audioMuted = !audioMuted;
  SetAudioMuteGraphic();
}

// Does more than set the picture: it also applies the mute and saves. A call made just to refresh
// the button therefore requests a save too.
void PlayerController::SetAudioMuteGraphic() {
  SetImage(referenceToAudioMutingButton, audioMutedGraphics, audioMuted ? 1 : 0);
  ApplyAudioMuted();
  DoSaveGlobalGameInformation("0");
}

// The flag is set before the save so that the acceptance is part of what is written. From then on
// AcceptsGUIState lets screens other than the title through.
void PlayerController::AcceptPrivacyPolicyAndTermsOfService() {
  PlayGUIClickSound();
  agreedToPrivacyPolicyAndTermsOfService = true;
  SetActive(referenceToAgreementPopup, false);
  DoSaveGlobalGameInformation("0");
}

// Quits through the platform because QuitGame returns early while the agreement is not accepted.
// Nothing is saved here.
void PlayerController::DeclinePrivacyPolicyAndTermsOfService() {
  PlayGUIClickSound();
  agreedToPrivacyPolicyAndTermsOfService = false;
  engine().platform().Quit();
}

// A failure to open the address is only reported on stderr; the game carries on and the agreement
// flag is not changed.
void PlayerController::OpenPrivacyPolicyLink() {
  if (!engine().platform().OpenURL(privacyPolicyUrl))
    fprintf(stderr, "quillmere: cannot open the privacy policy address \"%s\"\n",
            privacyPolicyUrl.c_str());
}

void PlayerController::OpenTermsOfServiceLink() {
  if (!engine().platform().OpenURL(termsOfServiceUrl))
    fprintf(stderr, "quillmere: cannot open the terms of service address \"%s\"\n",
            termsOfServiceUrl.c_str());
}

// Adds the screens' fields and methods to the hub's table, then calls the other screen groups so
// that one call covers them all. Of the fields listed here, only the agreement flag carries the
// saved mark.
void RegisterScreensFields(qe::TypeBuilder<PlayerController>& b) {
  using P = PlayerController;
  b.field("guiState", &P::guiState)
      .field("TitleReference", &P::TitleReference)
      .field("TutorialReference", &P::TutorialReference)
      .field("CreditsReference", &P::CreditsReference)
      .field("HintsReference", &P::HintsReference)
      .field("SelectMapReference", &P::SelectMapReference)
      .field("TackleBoxReference", &P::TackleBoxReference)
      .field("TackleBoxMenuReference", &P::TackleBoxMenuReference)
      .field("ShopReference", &P::ShopReference)
      .field("TackleBarReference", &P::TackleBarReference)
      .field("TrophyRoomReference", &P::TrophyRoomReference)
      .field("CaughtFishReference", &P::CaughtFishReference)
      .field("JoyStickReference", &P::JoyStickReference)
      .field("TackleboxButtonReference", &P::TackleboxButtonReference)
      .field("referenceToTutorial_DuckPhrases", &P::referenceToTutorial_DuckPhrases)
      .field("referenceToTackleBoxButton", &P::referenceToTackleBoxButton)
      .field("referenceToTitleButtons", &P::referenceToTitleButtons)
      .field("titleCloudsReference", &P::titleCloudsReference)
      .field("referenceToCreditsBigfoot", &P::referenceToCreditsBigfoot)
      .field("referenceQuitTutorialButton", &P::referenceQuitTutorialButton)
      .field("referenceToReleaseFishButton", &P::referenceToReleaseFishButton)
      .field("referenceToKeepFishButton", &P::referenceToKeepFishButton)
      .field("ShopTotalGoldGUIText", &P::ShopTotalGoldGUIText)
      .field("referenceToCreditButton", &P::referenceToCreditButton)
      .field("referenceToTutorialButton", &P::referenceToTutorialButton)
      .field("referenceToMuteButton", &P::referenceToMuteButton)
      .field("referenceToVibrationMutingButton", &P::referenceToVibrationMutingButton)
      .field("referenceToAudioMutingButton", &P::referenceToAudioMutingButton)
      .field("tackleScreenShowExporGoldType", &P::tackleScreenShowExporGoldType)
      .field("referenceToInventoryGoldText", &P::referenceToInventoryGoldText)
      .field("agreedToPrivacyPolicyAndTermsOfService", &P::agreedToPrivacyPolicyAndTermsOfService,
             qe::kFieldSaved)
      .field("referenceToAgreementPopup", &P::referenceToAgreementPopup)
      .field("titleScreenCounter", &P::titleScreenCounter)
      .field("titleScreenBGAnimationCounter", &P::titleScreenBGAnimationCounter)
      .field("titleScreenBGAnimationFrame", &P::titleScreenBGAnimationFrame)
      .field("titleCloudsAnimationState", &P::titleCloudsAnimationState)
      .field("privacyPolicyUrl", &P::privacyPolicyUrl)
      .field("termsOfServiceUrl", &P::termsOfServiceUrl)
      .field("currentTutorialSlideNumber", &P::currentTutorialSlideNumber);
  // AcceptsGUIState and EscapeKeyStep are not added here, so these entries offer the guarded
  // ChangeGUIState as the way to switch screens.
  b.method("ChangeGUIState", &P::ChangeGUIState)
      .method("DeActivateAllGUIs", &P::DeActivateAllGUIs)
      .method("PlayGUIClickSound", &P::PlayGUIClickSound)
      .method("QuitGame", &P::QuitGame)
      .method("ResetDisplayExpOrGold", &P::ResetDisplayExpOrGold)
      .method("UpdateDisplayExpOrGold", &P::UpdateDisplayExpOrGold)
      .method("SwitchToDisplayExpOrGold", &P::SwitchToDisplayExpOrGold)
      .method("AcceptPrivacyPolicyAndTermsOfService", &P::AcceptPrivacyPolicyAndTermsOfService)
      .method("DeclinePrivacyPolicyAndTermsOfService", &P::DeclinePrivacyPolicyAndTermsOfService)
      .method("OpenPrivacyPolicyLink", &P::OpenPrivacyPolicyLink)
      .method("OpenTermsOfServiceLink", &P::OpenTermsOfServiceLink)
      .method("ToggleMutedAudio", &P::ToggleMutedAudio)
      .method("SetAudioMuteGraphic", &P::SetAudioMuteGraphic);
  // Sprite lists are registered by name through their own function, not through the builder used
  // above.
  RegisterHubSpriteList("titleScreenBGSprites", &P::titleScreenBGSprites);
  RegisterHubSpriteList("titleCloudsAnimationSprites", &P::titleCloudsAnimationSprites);
  RegisterHubSpriteList("tutorialSpriteArray", &P::tutorialSpriteArray);
  RegisterHubSpriteList("audioMutedGraphics", &P::audioMutedGraphics);
  // A new group of screen fields needs its call here, or its names will not reach the table by
  // this route.
  RegisterShopFields(b);
  RegisterTrophyRoomFields(b);
  RegisterHintsFields(b);
  RegisterTitleFields(b);
  RegisterSelectMapFields(b);
}

}  // namespace game
