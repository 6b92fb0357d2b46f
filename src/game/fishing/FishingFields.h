#pragma once
// The fishing subsystem's part of the hub: the state of a cast, the aim, the strokes, the
// line and the fight, and the fishing controls in the scene. The hub derives from it, and
// RegisterFishingFields adds it to the hub's one field table.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace game {

struct FishingFields {
  // The fishing state machine and the fly.
  int fishingState = 0;
  bool finalCastingAngleConfirmed = false;
  bool baitInSpookMode = false;
  int baitInSpookModeCounter = 0;
  int DelayAfterNettingCounter = 0;
  int DelayAfterNettingCounterLength = 50;
  qe::ObjectRef BaitInWaterReference;
  qe::ObjectRef fishingRodButtonReference;
  qe::ObjectRef referenceToRodGUI;
  qe::ObjectRef referenceToUpMidDownRod;
  // [0..2] the indicator's three images, [3..5] the same highlighted.
  std::vector<qe::SpritePtr> UpMidDownRodSprites;
  qe::ObjectRef castingAngleReference;
  qe::ObjectRef castingAngleBoundsReference;
  qe::ObjectRef AngleConfirmationIconsReference;
  qe::ObjectRef AngleConfirmationCancel2IconReference;
  qe::ObjectRef referenceCancelAiming;
  qe::ObjectRef tensionBarReference;
  qe::ObjectRef tensionSliderReference;

  // Aiming, strokes and the hook swipe.
  bool pressingDown = false;  // a finger or the mouse is down
  qe::Vec3 startPos;          // where the current stroke began
  qe::Vec3 direction;         // pointer travel since startPos
  int dragState = 0;          // 0 none, 5 back, 10 forward, 15 back after a forward
  int counterTimeSinceLastDrag = 0;
  float minimumDetectableDragDistance = 0.1f;
  float minimumDetectableDragDistanceSwipedUp = 0.1f;
  bool completedCast = false;
  float castingPower = 0;
  float finalCastingAngle = 0;
  qe::Vec2 resultingV2;
  float castingAngleBoundsDegrees = 0;
  int rodState = 0;
  int SwipedUpFishCanHookCounter = 0;
  qe::ObjectRef GUIRodReference;
  // [0] idle, [1..8] the whip, [9..11] the fight's rod level, up and down.
  std::vector<qe::SpritePtr> GUIRodSprites;
  int GUIRodAnimationCounter = 0;
  int GUIRodAnimationCount = 1;
  // While whipping, how far a release would throw now; its child "Cast Power Fill" grows.
  qe::ObjectRef castPowerMeterReference;

  // The line and the fight.
  qe::Vec2 rodNeutralLineOffset, rodUpLineOffset, rodDownLineOffset, rodStraightLineOffset;
  bool reelingInLine = false;
  bool downOnFishingRodReelingIn = false;
  qe::ObjectRef FishOnHook;
  bool SwipeUpToHook = false;
  qe::Vec2 starting_BaitInWaterPosition;  // where the fly was when the fish took it
  float tension = 50;
  float fishFatigue = 0;
  float distanceFromPlayerToBaitInWater = 0;
  qe::Vec2 resultingV2PlayerToBaitInWater;  // angler − fly, refreshed while the fly is out
  float distanceFromPlayerToBaitInWaterToBeReeledIn = 0.15f;
  int flyIndicatorState = 0;     // 0 the dry fly, 1 any other
  bool tensionInDanger = false;  // last step's tension was in a danger band
  // Fatigue in numbers (kept hidden) and the bar the player reads; its child "Fish Fatigue
  // Fill" is the fish's strength, drawing in towards the left as the fish tires.
  qe::ObjectRef referenceToTestingText;
  qe::ObjectRef fishFatigueBarReference;
  // Beside the gauge: what the hand must do now (child "Tension Prompt Text") and a second's
  // word when the fish leaps or runs (child "Fish Cue Text").
  qe::ObjectRef tensionPromptReference;
  qe::ObjectRef fishCueReference;
  bool pressedSinceHook = false;  // a press has begun since the hook (not the swipe's own)
  int fishCueSteps = 0;           // steps the fish's cue stays up
  int fishCuePull = 0;            // the hooked fish's pull when the cue last looked
  // A reel-in that lifts the fly out ends the press that reeled: the Space key, or the finger
  // or mouse on the rod button, must be let go before it aims or confirms the next cast.
  bool spaceHeldFromReelIn = false;
  bool pointerHeldFromReelIn = false;

  // The caught-fish panel.
  qe::ObjectRef CaughtFishNameGUIText;
  qe::ObjectRef CaughtFishChineseNameGUIText;
  qe::ObjectRef CaughtFishSizeLbsGUIText;
  qe::ObjectRef CaughtFishSizeOzGUIText;
  qe::ObjectRef CaughtFishExpAmtGUIText;
  qe::ObjectRef CaughtFishGoldAmtGUIText;
  qe::ObjectRef CaughtFishNewRecordGUIText;
  // Beside the new-record mark: the species' best before this catch, empty for a first catch.
  qe::ObjectRef CaughtFishPreviousBestGUIText;
  qe::ObjectRef CaughtFishImageReference;
  bool caughtFishIsNewRecord = false;
  // The "+N 金币" / "+N 经验" that rises beside the angler once the catch has paid.
  qe::ObjectRef referenceToRewardFloat;
  // Nine pictures each, in the order of the species list.
  std::vector<qe::SpritePtr> smallFishGUISpritesArray;
  std::vector<qe::SpritePtr> mediumFishGUISpritesArray;
  std::vector<qe::SpritePtr> largeFishGUISpritesArray;
};

}  // namespace game
