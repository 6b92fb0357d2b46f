// The casting input: pointer events drive the rod position, the aim, the back-and-forth
// strokes that power a cast, the release and the upward hook swipe; the rod button and the
// Space key start and confirm aiming.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/audio/AudioScript.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/core/StepCounter.h"
#include "game/fishing/CastingCone.h"

namespace game {

namespace {

// The main camera's component, or null.
qe::Camera* CameraOf(const qe::ObjectRef& r) {
  qe::GameObject* g = r.get();
  return g ? g->GetComponent<qe::Camera>() : nullptr;
}

}  // namespace

// Phase 0 starts a press, 1 is movement and 3 is the release. A cast is a run of alternating
// strokes within one press: back, forward, back, forward takes dragState through 5, 10, 15, 10 and
// the count to 4, and letting go then releases the cast.
void PlayerController::HandleTouch(qe::Vec3 p, int phase) {
  // The press that reeled an empty line in has ended for the game: until it is let go it
  // neither aims, strokes nor releases.
  if (pointerHeldFromReelIn) {
    if (phase == 3 || phase == 4) pointerHeldFromReelIn = false;
    // A new press ends the hold even if no release was seen, and is then handled as a normal
    // press.
    if (phase != 0) return;
    pointerHeldFromReelIn = false;
  }
  if (phase == 0) {
    // Tells FightCuesStep that the player has taken hold since the hook, so the prompt to hold
    // returns only when the line goes slack.
    if (fishingState == fishingStates::RodUp6) pressedSinceHook = true;
    SetRodStateBasedOnMouseLocationPressed(p);
    Input_SetCastingAngle();
    pressingDown = true;
    startPos = p;
    totalNumberOfSwipesSincePressingDown = 0;
    dragState = 0;
    GUIRodAnimationCount = 1;
    GUIRodAnimationCounter = 0;
  } else if (phase == 1) {
    SetRodStateBasedOnMouseLocationPressed(p);
    Input_SetCastingAngle();
    direction = p - startPos;
    const float dx = direction.x, dy = direction.y, m = minimumDetectableDragDistance;
    // A stroke toward the facing is forward, away from it back; each is measured from where
    // the last one ended.
    auto back = [&] {
      // The start point moves even when the stroke is not counted. A long drag one way therefore
      // counts once, and a reversal is measured from close to where the pointer turned.
      startPos = p;
      // A back stroke counts only at rest or after a forward one. The first is marked 5 and later
      // ones 15; forward accepts either, but not 0, so a cast has to begin with a back stroke.
      if (dragState == 0 || dragState == 10) {
        dragState = dragState == 0 ? 5 : 15;
        ++totalNumberOfSwipesSincePressingDown;
        counterTimeSinceLastDrag = 0;
      }
    };
    auto forward = [&] {
      startPos = p;
      if (dragState == 5 || dragState == 15) {
        dragState = 10;
        ++totalNumberOfSwipesSincePressingDown;
        counterTimeSinceLastDrag = 0;
      }
    };
    switch (facingDirection) {
      case facingDirections::Up:
        if (dy > m)
          forward();
        else if (dy < -m)
          back();
        break;
      case facingDirections::Down:
        if (dy > m)
          back();
        else if (dy < -m)
          forward();
        break;
      case facingDirections::Left:
        if (dx > m)
          back();
        else if (dx < -m)
          forward();
        break;
      case facingDirections::Right:
        if (dx > m)
          forward();
        else if (dx < -m)
          back();
        break;
      default:
        break;
    }
    // dy was taken before a stroke could move startPos, so one upward movement can count as a
    // stroke and as the hook swipe.
    if (dy > minimumDetectableDragDistanceSwipedUp) Input_SwipeUpToHookFish();
  } else if (phase == 3) {
    pressingDown = false;
    // A cast needs at least four strokes, the last one forward. With two or three, or when the
    // last was a back stroke or the rod has gone idle, the player gets a hint after 0.9 seconds
    // instead.
    if (totalNumberOfSwipesSincePressingDown > 3 && dragState == 10)
      ReleaseCast();
    else if (totalNumberOfSwipesSincePressingDown > 1 &&
             fishingState == fishingStates::WaitingToActuallyCast)
      InfoTextAfterTime(0.9f, 40);
  }
}

// Each pair of strokes adds 0.2, and an odd one is dropped by the integer division. Four or five
// strokes give 0.4; the basic rod reaches 1.0 at ten and the medium rod 2.0 at twenty, and more
// strokes add nothing.
float PlayerController::CastPowerFor(int strokes) const {
  const int limit = owned_FlyRodMedium ? 22 : 12, cap = owned_FlyRodMedium ? 10 : 5;
  const int k = strokes < limit ? strokes / 2 : cap;
  return static_cast<float>(k) / 5.0f;
}

// Must equal the cap in CastPowerFor divided by 5, because RodIconStep divides by it to fill the
// meter.
float PlayerController::LongestCast() const {
  return owned_FlyRodMedium ? 2.0f : 1.0f;
}

// Only records the power and raises the flag. The power is used when the fly lands, and
// CompletedCastFlagStep passes the flag to the animator.
void PlayerController::ReleaseCast() {
  castingPower = CastPowerFor(totalNumberOfSwipesSincePressingDown);
  completedCast = true;
  // The whoosh belongs to a real cast; a release in any other state throws nothing.
  if (fishingState == fishingStates::WaitingToActuallyCast) PlaySFXAtPlayer("Flycasting Launch");
}

void PlayerController::SetRodStateBasedOnMouseLocationPressed(qe::Vec3 p) {
  if (qe::Camera* cam = CameraOf(cameraReference)) {
    const float y = cam->WorldToScreenPoint(p).y;
    const float H = static_cast<float>(engine().screenHeight());
    // The top quarter of the screen raises the rod and the bottom quarter lowers it: at a height
    // of 1080, above 810 is up and below 270 is down. In a fight this sets how fast holding builds
    // tension. Without a camera the last position stays.
    if (y > H * 0.5f + H * 0.25f)
      rodState = rodStates::Up;
    else if (y < H * 0.5f - H * 0.25f)
      rodState = rodStates::Down;
    else
      rodState = rodStates::Level;
  }
  if (qe::Animator* a = anim.get()) a->SetInteger("rodState", rodState);
}

// The aim follows the pointer only before it is confirmed and away from the GUI, so neither a
// casting stroke nor a tap on a button turns it.
void PlayerController::Input_SetCastingAngle() {
  if (fishingState == fishingStates::WaitingToCast1 && !hoveringGUI) SetCastingAngle(false, 0);
}

void PlayerController::SetCastingAngle(bool customAngle, float customAngleAmt) {
  const qe::Input& in = engine().input();
  // A touch takes precedence over the mouse, and only the first finger aims.
  const qe::Vec2 screen = in.touchCount() > 0 ? in.touches()[0].position : in.mousePosition();
  qe::Vec2 W = transform().position().xy();
  if (qe::Camera* cam = CameraOf(cameraReference))
    W = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
  const qe::Vec2 O = transform().position().xy() + qe::Vec2{0, 0.03f};
  const qe::Vec2 d = W - O;
  const float len = std::hypot(d.x, d.y);
  // A pointer exactly on the origin has no direction: it aims at 0 degrees, then folds.
  resultingV2 = len > 0 ? qe::Vec2{d.x / len, d.y / len} : qe::Vec2{1, 0};
  finalCastingAngle = Vector2ToDegrees(resultingV2);
  // A custom angle replaces the pointer's direction and is not folded into the cone; the entry to
  // aiming uses this to centre the arrow.
  if (customAngle) {
    finalCastingAngle = customAngleAmt;
    resultingV2 = DegreesToV2(customAngleAmt);
  } else {
    if (qe::GameObject* arrow = castingAngleReference.get())
      arrow->transform().setLocalPosition({0, 0, 0});
    finalCastingAngle = FoldIntoCone(facingDirection, finalCastingAngle);
    // The direction is rebuilt from the folded angle, so the fly lands where the arrow points and
    // not where the pointer was.
    resultingV2 = DegreesToV2(finalCastingAngle);
  }
  // The arrow at rotation 0 stands for 90 degrees, straight up, hence the offset; the cone uses
  // the same one.
  if (qe::GameObject* arrow = castingAngleReference.get())
    arrow->transform().setRotation(finalCastingAngle - 90);
}

void PlayerController::SetCastingBoundsAngle(float angle) {
  castingAngleBoundsDegrees = angle;
  if (qe::GameObject* cone = castingAngleBoundsReference.get())
    cone->transform().setRotation(angle - 90);
}

void PlayerController::Input_SwipeUpToHookFish() {
  if (tutorialState > 0 && tutorialState != tutorialStates::StartTutorial6 &&
      tutorialState != tutorialStates::StartTutorialWalkOntoWater)
    return;
  // Zeroing the counter marks the swipe as just made, and SpookAndSwipeStep counts the steps
  // since. It happens only while a swipe is being accepted and no fish is on yet.
  if (SwipeUpToHook && !FishOnHook) SwipedUpFishCanHookCounter = 0;
}

// Takes the rod out from Nothing and reels in from WaitingToBite4; in other states it does
// nothing. The tutorial also demands facing left, water in range and the right step, and it does
// not allow reeling in.
void PlayerController::ClickOnFishingRodButton() {
  if (fishingState == fishingStates::Nothing) {
    if (tutorialState > 0) {
      if (facingDirection != facingDirections::Left) return TutorialRodRefused();
      if (!PlayerInRangeOfWater) {
        SetTextPhrasesState(240);
        return TutorialRodRefused();
      }
      if (tutorialState != tutorialStates::StartTutorial3) return TutorialRodRefused();
    } else if (!PlayerInRangeOfWater) {
      SetTextPhrasesState(240);
      return;
    }
    ChangeFishingState(fishingStates::WaitingToCast1);
    ChangeGUIState(guiStates::Fishing);
  } else if (fishingState == fishingStates::WaitingToBite4 && tutorialState == 0) {
    Input_ReelInLine();
  }
}

void PlayerController::DownOnFishingRod() {
  if (tutorialState != 0) return;
  reelingInLine = true;
  downOnFishingRodReelingIn = true;
}

// Clears the flags without the tutorial check, so letting go ends the reeling whatever has changed
// since the press.
void PlayerController::UpOnFishingRod() {
  reelingInLine = false;
  downOnFishingRodReelingIn = false;
}

// ---- Physics-step sections ----

void PlayerController::DragIdleStep() {
  CountStep(counterTimeSinceLastDrag);
  // HandleTouch zeroes the counter on each counted stroke, so the rod goes idle after 50 steps
  // without one. dragState then returns to 0 but the stroke count stays: the player must start
  // again with a back stroke, and the power already built is kept until the next press.
  if (counterTimeSinceLastDrag < 50) {
    if (qe::Animator* a = anim.get()) a->SetBool("swiping", true);
    if (fishingState == fishingStates::WaitingToActuallyCast) PlaySFXAtPlayer("Flycasting");
  } else {
    if (qe::Animator* a = anim.get()) a->SetBool("swiping", false);
    dragState = 0;
    if (AudioScript* a = audio()) a->StopFlycastingSFX();
  }
}

void PlayerController::CompletedCastFlagStep() {
  if (qe::Animator* a = anim.get()) a->SetBool("completedCast", completedCast);
}

void PlayerController::RodIconStep() {
  CountStep(GUIRodAnimationCounter);
  auto show = [this](int i) {
    qe::GameObject* g = GUIRodReference.get();
    auto* image = g ? g->GetComponent<qe::UIImage>() : nullptr;
    if (image && i >= 0 && static_cast<size_t>(i) < GUIRodSprites.size())
      image->sprite = GUIRodSprites[static_cast<size_t>(i)];
  };
  // The power meter stands in for the re-aim button while the rod moves.
  const bool whipping = dragState != 0 && fishingState == fishingStates::WaitingToActuallyCast;
  if (qe::GameObject* meter = castPowerMeterReference.get()) {
    meter->SetActive(whipping);
    const int n = totalNumberOfSwipesSincePressingDown;
    // Uses the same threshold as HandleTouch, so the meter stays empty until letting go could
    // cast. The full width is 120: four strokes fill 48 with the basic rod and 24 with the medium
    // one.
    const float power = n > 3 ? CastPowerFor(n) : 0.0f;
    if (qe::GameObject* fill = meter->FindChild("Cast Power Fill").get())
      if (auto* rt = fill->GetComponent<qe::RectTransform>())
        rt->sizeDelta.x = 120.0f * std::min(1.0f, power / LongestCast());
  }
  if (dragState == 0) {
    show(0);
    if (fishingState == fishingStates::WaitingToActuallyCast && tutorialState <= 0)
      SetActive(AngleConfirmationCancel2IconReference, true);
  } else if (fishingState == fishingStates::WaitingToActuallyCast) {
    // The icon moves on after more than three counted steps and loops through sprites 1 to 8,
    // leaving sprite 0 for the rod at rest.
    if (GUIRodAnimationCounter > 3) {
      GUIRodAnimationCounter = 0;
      GUIRodAnimationCount = GUIRodAnimationCount >= 8 ? 1 : GUIRodAnimationCount + 1;
    }
    show(GUIRodAnimationCount);
    SetActive(AngleConfirmationCancel2IconReference, false);
  }
}

void PlayerController::SpaceKeyStep() {
  const bool space = engine().input().GetKey(qe::Key::Space);
  // Space held through a reel-in must come up before it confirms the next aim.
  if (spaceHeldFromReelIn) {
    if (space) return;
    spaceHeldFromReelIn = false;
  }
  // The key is read as held, not as newly pressed. Without the delay, the press that takes out the
  // rod would confirm the aim on the next step.
  if (!space || clickDelay <= 15) return;
  if (guiState == guiStates::Fishing && fishingState == fishingStates::WaitingToCast1) {
    ChangeFishingState(fishingStates::WaitingToActuallyCast);
    clickDelay = 0;
  } else if (guiState == guiStates::Playing && fishingState == fishingStates::Nothing) {
    ClickOnFishingRodButton();
    clickDelay = 0;
  }
}

}  // namespace game
