// The fishing state machine: every change of fishingState goes through ChangeFishingState,
// which performs the new state's entry effects; the fly-landing routine; and the per-step
// spook, hook-swipe and after-netting counters.
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"
#include "game/audio/AudioScript.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/core/StepCounter.h"

namespace game {

// Stops the reeling, mending and casting sounds, clears what every state starts without, then lets
// one branch per state set the aim, gauges, fly and buttons it needs. A cast runs from aiming
// (WaitingToCast1) through WaitingToActuallyCast to a timed landing, which enters WaitingToBite4
// over water or returns to aiming. The per-step counters rely on being zeroed at those entries:
// the landing restarts the spook count, and each state change restarts the netting delay. The
// shared lines come first because branches override them, as the fight does when it hides the rod
// GUI again.
void PlayerController::ChangeFishingState(int n) {
  if (AudioScript* a = audio()) {
    a->StopReelingInSFX();
    a->StopMendingLineSFX();
    a->StopFlycastingSFX();
  }
  // Set before the branches run, so whatever they call already sees the new state.
  fishingState = n;
  DelayAfterNettingCounter = 0;
  if (qe::Animator* a = anim.get()) a->SetInteger("fishingState", n);
  // Input_SwipeUpToHookFish works only while this flag is set, so every state change closes the
  // chance to hook by swiping.
  SwipeUpToHook = false;
  SetActive(fishingRodButtonReference, false);
  SetActive(referenceToUpMidDownRod, false);
  SetActive(referenceToRodGUI, true);

  const bool tutorial = tutorialState > 0;
  auto hideAim = [this] {
    SetActive(castingAngleReference, false);
    SetActive(castingAngleBoundsReference, false);
    SetActive(AngleConfirmationIconsReference, false);
  };
  // Once the fly is out the view follows it and the angler can stand anywhere on screen, so
  // the aim's put-away control goes too: the rod button reels in from here on.
  auto hideCancelAiming = [this] { SetActive(referenceCancelAiming, false); };
  using namespace fishingStates;
  if (n == Nothing) {
    hideAim();
    SetActive(AngleConfirmationCancel2IconReference, false);
    hideCancelAiming();  // it goes with the rod, or it would linger over the walk
    SetActive(BaitInWaterReference, false);
    SetActive(fishingLineObj, false);  // with the fly, not a frame later
    SetActive(fishingRodButtonReference, true);
    // This is the only branch that drops the fish, which is why PutTheRodAway spooks it before
    // coming here. LostFishOnHook can still reach its fish after entering WaitingToCast1.
    FishOnHook = {};
  } else if (n == WaitingToCast1) {
    if (qe::Rigidbody2D* body = rb.get()) body->SetVelocity({0, 0});
    SetImageEnabled(tensionBarReference, false);
    SetImageEnabled(tensionSliderReference, false);
    SetActive(tensionBarReference, false);
    SetActive(fishFatigueBarReference, false);
    SetActive(BaitInWaterReference, false);
    SetActive(fishingLineObj, false);
    // FightStep turns the fly's sprite off on every step of a fight. It is turned back on here,
    // while the object is hidden, so the next cast has a visible fly.
    if (qe::GameObject* fly = BaitInWaterReference.get())
      if (auto* sr = fly->GetComponent<qe::SpriteRenderer>()) sr->SetEnabled(true);
    ChangeGUIState(guiStates::Fishing);
    completedCast = false;
    baitInSpookMode = false;
    SetActive(castingAngleReference, true);
    SetActive(castingAngleBoundsReference, true);
    if (qe::Animator* a = anim.get()) a->SetInteger("facingDirection", facingDirection);
    // The tutorial cast is made to the left. The facing is forced before the switch below, so the
    // cone and arrow open at 180 degrees whichever way the angler stood.
    if (tutorial) {
      facingDirection = facingDirections::Left;
      if (qe::Animator* a = anim.get()) a->SetInteger("facingDirection", facingDirection);
    }
    float angle = 0;
    switch (facingDirection) {
      case facingDirections::Up:
        angle = 90;
        break;
      case facingDirections::Down:
        angle = 270;
        break;
      case facingDirections::Left:
        angle = 180;
        break;
      case facingDirections::Right:
        angle = 0;
        break;
    }
    SetCastingBoundsAngle(angle);
    // The custom angle skips the pointer and the cone, so the arrow starts on the middle of the
    // cone, for example 90 degrees when facing up.
    SetCastingAngle(true, angle);
    SetActive(AngleConfirmationIconsReference, true);
    SetActive(AngleConfirmationCancel2IconReference, false);
    SetActive(referenceCancelAiming, !tutorial);
    finalCastingAngleConfirmed = false;
  } else if (n == WaitingToActuallyCast) {
    hideAim();
    SetActive(AngleConfirmationCancel2IconReference, !tutorial);
    finalCastingAngleConfirmed = true;
    // 50 is the centre of the 48 to 52 band where the fish tires fastest, so a fight does not
    // inherit the tension or tiredness of the last one.
    tension = 50;
    fishFatigue = 0;
  } else if (n == InitiateCastingFrames2) {
    hideAim();
    SetActive(AngleConfirmationCancel2IconReference, false);
    finalCastingAngleConfirmed = true;
  } else if (n == CastingFrames3) {
    hideAim();
    SetActive(AngleConfirmationCancel2IconReference, false);
  } else if (n == WaitingToBite4) {
    SetActive(BaitInWaterReference, true);
    hideAim();
    SetActive(AngleConfirmationCancel2IconReference, false);
    // A press on the rod button made before the fly landed must not start reeling it in, so both
    // flags need a fresh DownOnFishingRod.
    reelingInLine = false;
    downOnFishingRodReelingIn = false;
    SetActive(fishingRodButtonReference, true);
    hideCancelAiming();
    for (int i = 0; i < 3; ++i)
      SetChildImage(referenceToUpMidDownRod, i + 1, UpMidDownRodSprites, i);
  } else if (n == DefaultPose5 || n == RodUp6 || n == RodDown7) {
    // The three rod poses share one entry, so entering any of them resets the prompt and cue
    // fields below.
    SetActive(BaitInWaterReference, true);
    // Whatever drift reeling left on the fly would fight the fight's own placement of it.
    if (qe::GameObject* fly = BaitInWaterReference.get())
      if (auto* body = fly->GetComponent<qe::Rigidbody2D>()) body->SetVelocity({0, 0});
    hideAim();
    // A new fight: the prompt waits for a press made after the hook, the cue for a new pull.
    pressedSinceHook = false;
    fishCueSteps = 0;
    fishCuePull = 0;
    SetActive(fishingRodButtonReference, false);
    SetActive(referenceToUpMidDownRod, true);
    SetActive(referenceToRodGUI, false);
    hideCancelAiming();
  } else if (n == Netting8) {
    SetImageEnabled(tensionBarReference, false);
    SetImageEnabled(tensionSliderReference, false);
    SetActive(tensionBarReference, false);
    SetActive(fishFatigueBarReference, false);
    SetActive(BaitInWaterReference, false);
    SetActive(fishingLineObj, false);
    hideAim();
    hideCancelAiming();
  } else {
    // States without a branch of their own, such as DelayAfterNetting9 and CaughtFishScreen, get
    // the shared resets and a hidden aim.
    hideAim();
  }
}

// Goes back to the stroke stage rather than to aiming: the confirmed angle is kept, while entering
// the state puts tension back to 50 and fatigue to 0.
void PlayerController::FailedCast() {
  ChangeFishingState(fishingStates::WaitingToActuallyCast);
}

void PlayerController::ResetFishingGame() {
  tension = 50;
  fishFatigue = 0;
}

// Undoes what FightStep switches on. PutTheRodAway needs it because entering Nothing leaves the
// gauges alone.
void PlayerController::CloseTensionBar() {
  SetImageEnabled(tensionBarReference, false);
  SetImageEnabled(tensionSliderReference, false);
  SetActive(tensionBarReference, false);
  SetActive(fishFatigueBarReference, false);
}

void PlayerController::StartSetBaitInWaterAfterDelay() {
  SetBaitInWaterAfterDelay(0.2f);
}

// Hides the line at once and decides the landing when the timer fires, so the angler's position,
// aim and power are read then and not at the call. The timer holds a reference that is checked
// first, since the controller may be gone by that time.
void PlayerController::SetBaitInWaterAfterDelay(float waitTime) {
  SetActive(fishingLineObj, false);
  qe::Ref<qe::Component> self = baseRef();
  engine().timers().After(self, waitTime, [self] {
    auto* hub = static_cast<PlayerController*>(self.get());
    if (!hub) return;
    const qe::Vec2 at = hub->transform().position().xy();
    // resultingV2 has length 1, so the power is the distance in world units: from (2, 3), aiming
    // right with power 0.4, the fly lands at (2.4, 3).
    qe::Vec2 L = at + hub->resultingV2 * hub->castingPower;
    // In the tutorial the fly lands on a fixed spot, whatever the aim and power.
    if (hub->tutorialState > 0) L = {3.26f, 3.946f};
    if (hub->CheckIfPositionV2HasWater(L, 0.05f)) {
      // The fly is moved before the state change below shows it, so it does not appear at its
      // previous place.
      if (qe::GameObject* fly = hub->BaitInWaterReference.get()) {
        if (auto* body = fly->GetComponent<qe::Rigidbody2D>())
          body->SetPosition(L);
        else
          fly->transform().setPosition(qe::Vec3{L, 0});
      }
      // The fly's own splash, where it lands.
      if (AudioScript* a = hub->audio()) a->PlaySFX("Random Small Splash", qe::Vec3{L, 0}, 0.7f);
      hub->ChangeFishingState(fishingStates::WaitingToBite4);
      hub->baitInSpookMode = true;
      hub->delayAfterFinishedCastingCounter = 0;
      // SpookAndSwipeStep measures spook mode from this zero, so the count has to restart with
      // each landing.
      hub->baitInSpookModeCounter = 0;
      // Both ends afresh, so the line never flashes to where the last one ended.
      hub->SetLinePosition();
      if (qe::LineRenderer* l = hub->line.get()) l->SetPosition(1, qe::Vec3{L, -0.1f});
      hub->distanceFromPlayerToBaitInWater = std::hypot(at.x - L.x, at.y - L.y);
    } else {
      if (AudioScript* a = hub->audio()) a->PlaySFX("Fly Thud", qe::Vec3{L, 0}, 1);
      hub->completedCast = false;
      hub->ChangeGUIState(guiStates::Fishing);
      hub->ChangeFishingState(fishingStates::WaitingToCast1);
      hub->SetTextPhrasesState(30);
    }
    // Both outcomes end here: the controller's timers are stopped and the queued hints emptied
    // together, so a hint about the strokes does not turn up after the cast is over.
    hub->engine().timers().StopAll(self);
    hub->pendingInfoTexts.clear();
  });
}

// Spook mode ends on the first step that finds more than 120 counted, about two seconds at 60
// steps a second, and only while waiting for a bite. The counters themselves advance in every
// state.
void PlayerController::SpookAndSwipeStep() {
  if (fishingState == fishingStates::WaitingToBite4 && baitInSpookModeCounter > 120)
    baitInSpookMode = false;
  CountStep(baitInSpookModeCounter);
  CountStep(SwipedUpFishCanHookCounter);
}

void PlayerController::DelayAfterNettingStep() {
  if (fishingState != fishingStates::DelayAfterNetting9) return;
  CountStep(DelayAfterNettingCounter);
  // The count began at 0 because ChangeFishingState clears it on entry, so the full length passes
  // before the catch screen opens.
  if (DelayAfterNettingCounter >= DelayAfterNettingCounterLength) {
    ChangeFishingState(fishingStates::CaughtFishScreen);
    ChangeGUIState(guiStates::CaughtFishScreen);
    DelayAfterNettingCounter = 0;
  }
}

}  // namespace game
