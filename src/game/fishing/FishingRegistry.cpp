// The fishing subsystem's fields and methods in the hub's table.
#include "game/core/PlayerController.h"

namespace game {

// Works on the class rather than on a hub object: the entries are member pointers, so no value is
// read here and the starting values remain those in FishingFields. The names are plain strings, so
// renaming a member breaks the pointer at compile time but leaves the string as it was; change
// both together.
void RegisterFishingFields(qe::TypeBuilder<PlayerController>& b) {
  using P = PlayerController;
  // Entries follow the declaration order in FishingFields, which makes a gap easy to spot when a
  // field is added. Neighbours often share a type, so a name paired with the wrong member still
  // compiles, for example "rodUpLineOffset" with rodDownLineOffset. tensionInDanger and
  // caughtFishIsNewRecord are not in the table: they are passing results, and CaughtFish sets both
  // afresh at each catch. The sprite lists are registered separately below.
  b.field("fishingState", &P::fishingState)
      .field("finalCastingAngleConfirmed", &P::finalCastingAngleConfirmed)
      .field("baitInSpookMode", &P::baitInSpookMode)
      .field("baitInSpookModeCounter", &P::baitInSpookModeCounter)
      .field("DelayAfterNettingCounter", &P::DelayAfterNettingCounter)
      .field("DelayAfterNettingCounterLength", &P::DelayAfterNettingCounterLength)
      .field("BaitInWaterReference", &P::BaitInWaterReference)
      .field("fishingRodButtonReference", &P::fishingRodButtonReference)
      .field("referenceToRodGUI", &P::referenceToRodGUI)
      .field("referenceToUpMidDownRod", &P::referenceToUpMidDownRod)
      .field("castingAngleReference", &P::castingAngleReference)
      .field("castingAngleBoundsReference", &P::castingAngleBoundsReference)
      .field("AngleConfirmationIconsReference", &P::AngleConfirmationIconsReference)
      .field("AngleConfirmationCancel2IconReference", &P::AngleConfirmationCancel2IconReference)
      .field("referenceCancelAiming", &P::referenceCancelAiming)
      .field("tensionBarReference", &P::tensionBarReference)
      .field("tensionSliderReference", &P::tensionSliderReference)
      .field("pressingDown", &P::pressingDown)
      .field("startPos", &P::startPos)
      .field("direction", &P::direction)
      .field("dragState", &P::dragState)
      .field("counterTimeSinceLastDrag", &P::counterTimeSinceLastDrag)
      .field("minimumDetectableDragDistance", &P::minimumDetectableDragDistance)
      .field("minimumDetectableDragDistanceSwipedUp", &P::minimumDetectableDragDistanceSwipedUp)
      .field("completedCast", &P::completedCast)
      .field("castingPower", &P::castingPower)
      .field("finalCastingAngle", &P::finalCastingAngle)
      .field("resultingV2", &P::resultingV2)
      .field("castingAngleBoundsDegrees", &P::castingAngleBoundsDegrees)
      .field("rodState", &P::rodState)
      .field("SwipedUpFishCanHookCounter", &P::SwipedUpFishCanHookCounter)
      .field("GUIRodReference", &P::GUIRodReference)
      .field("GUIRodAnimationCounter", &P::GUIRodAnimationCounter)
      .field("GUIRodAnimationCount", &P::GUIRodAnimationCount)
      .field("castPowerMeterReference", &P::castPowerMeterReference)
      .field("rodNeutralLineOffset", &P::rodNeutralLineOffset)
      .field("rodUpLineOffset", &P::rodUpLineOffset)
      .field("rodDownLineOffset", &P::rodDownLineOffset)
      .field("rodStraightLineOffset", &P::rodStraightLineOffset)
      .field("reelingInLine", &P::reelingInLine)
      .field("downOnFishingRodReelingIn", &P::downOnFishingRodReelingIn)
      .field("FishOnHook", &P::FishOnHook)
      .field("SwipeUpToHook", &P::SwipeUpToHook)
      .field("starting_BaitInWaterPosition", &P::starting_BaitInWaterPosition)
      .field("tension", &P::tension)
      .field("fishFatigue", &P::fishFatigue)
      .field("distanceFromPlayerToBaitInWater", &P::distanceFromPlayerToBaitInWater)
      .field("resultingV2PlayerToBaitInWater", &P::resultingV2PlayerToBaitInWater)
      .field("distanceFromPlayerToBaitInWaterToBeReeledIn",
             &P::distanceFromPlayerToBaitInWaterToBeReeledIn)
      .field("flyIndicatorState", &P::flyIndicatorState)
      .field("referenceToTestingText", &P::referenceToTestingText)
      .field("fishFatigueBarReference", &P::fishFatigueBarReference)
      .field("CaughtFishNameGUIText", &P::CaughtFishNameGUIText)
      .field("CaughtFishChineseNameGUIText", &P::CaughtFishChineseNameGUIText)
      .field("CaughtFishSizeLbsGUIText", &P::CaughtFishSizeLbsGUIText)
      .field("CaughtFishSizeOzGUIText", &P::CaughtFishSizeOzGUIText)
      .field("CaughtFishExpAmtGUIText", &P::CaughtFishExpAmtGUIText)
      .field("CaughtFishGoldAmtGUIText", &P::CaughtFishGoldAmtGUIText)
      .field("CaughtFishNewRecordGUIText", &P::CaughtFishNewRecordGUIText)
      .field("CaughtFishImageReference", &P::CaughtFishImageReference);
  // Methods called by name run with their own checks and no others. KeepFish and ReleaseFish pay
  // only on the catch screen and otherwise just return the GUI to Playing. CaughtFish has no such
  // check: each call adds one to the catch count and saves, and with no LiveFish on the hook it
  // shows the values stored for the previous fish. ReturnQuadrantFishCaught returns an int, so the
  // entries do not all share one signature.
  b.method("ChangeFishingState", &P::ChangeFishingState)
      .method("FailedCast", &P::FailedCast)
      .method("ResetFishingGame", &P::ResetFishingGame)
      .method("CloseTensionBar", &P::CloseTensionBar)
      .method("SetCastingAngle", &P::SetCastingAngle)
      .method("SetCastingBoundsAngle", &P::SetCastingBoundsAngle)
      .method("ClickOnFishingRodButton", &P::ClickOnFishingRodButton)
      .method("DownOnFishingRod", &P::DownOnFishingRod)
      .method("UpOnFishingRod", &P::UpOnFishingRod)
      .method("SetFishOnHookStoredData", &P::SetFishOnHookStoredData)
      .method("Input_ReelInLine", &P::Input_ReelInLine)
      .method("ReelInLine", &P::ReelInLine)
      .method("FishingMiniGameLogic", &P::FishingMiniGameLogic)
      .method("LostFishOnHook", &P::LostFishOnHook)
      .method("CaughtFish", &P::CaughtFish)
      .method("ReturnQuadrantFishCaught", &P::ReturnQuadrantFishCaught)
      .method("KeepFish", &P::KeepFish)
      .method("ReleaseFish", &P::ReleaseFish);
  // Sprite lists go through their own registration, which is not given the builder b. Position in
  // each list carries meaning, so the order of the pictures must be kept: here 0 to 2 are the
  // plain images and 3 to 5 the highlighted ones.
  RegisterHubSpriteList("UpMidDownRodSprites", &P::UpMidDownRodSprites);
  RegisterHubSpriteList("GUIRodSprites", &P::GUIRodSprites);
  // CaughtFish chooses among these three lists by size and then indexes by species, so a large
  // grayling (size 10, species 5) shows largeFishGUISpritesArray[5]. All three have the same type,
  // so swapped pointers would compile and show the wrong size of fish.
  RegisterHubSpriteList("smallFishGUISpritesArray", &P::smallFishGUISpritesArray);
  RegisterHubSpriteList("mediumFishGUISpritesArray", &P::mediumFishGUISpritesArray);
  RegisterHubSpriteList("largeFishGUISpritesArray", &P::largeFishGUISpritesArray);
}

}  // namespace game
