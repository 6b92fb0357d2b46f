// The fly on the water and the line to it: reeling an empty line back in, the fly's section
// of the physics step, and the line's ends.
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"
#include "game/audio/AudioScript.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"

namespace game {

namespace {

// Where the rod tip is, from the angler's feet, for each facing: rod level, up and down in
// the fight, and straight out while waiting. Fixed by the angler's art.
struct RodTips {
  qe::Vec2 neutral, up, down, straight;
};
constexpr RodTips kRodTips[4] = {
    {{0.141f, 0.4148f}, {0.075f, 0.418f}, {0.279f, 0.1709f}, {0.2352f, 0.3518f}},
    {{-0.1101f, 0.435f}, {-0.05932f, 0.455f}, {-0.1941f, 0.0399f}, {-0.1183f, 0.0066f}},
    {{-0.18f, 0.42f}, {-0.11f, 0.42f}, {-0.26f, 0.22f}, {-0.27f, 0.11f}},
    {{0.18f, 0.42f}, {0.11f, 0.42f}, {0.26f, 0.22f}, {0.27f, 0.11f}},
};

}  // namespace

void PlayerController::ReelingStep() {
  if (reelingInLine) {
    Input_ReelInLine();
  } else if (AudioScript* a = audio()) {
    a->StopReelingInSFX();
    a->StopMendingLineSFX();
  }
}

void PlayerController::Input_ReelInLine() {
  if (fishingState != fishingStates::WaitingToBite4) return;
  PlaySFXAtPlayer("Mending Line");
  ReelInLine(owned_FlyRodMedium ? 12.5f : 10.0f);
}

void PlayerController::ReelInLine(float reelInMovementSpeed) {
  qe::GameObject* fly = BaitInWaterReference.get();
  auto* body = fly ? fly->GetComponent<qe::Rigidbody2D>() : nullptr;
  if (!body) return;
  const qe::Vec2 d = resultingV2PlayerToBaitInWater;
  const float len = std::hypot(d.x, d.y);
  const qe::Vec2 u = len > 0 ? qe::Vec2{d.x / len, d.y / len} : qe::Vec2{};
  body->SetVelocity(u * (engine().time().fixedDeltaTime() * reelInMovementSpeed));
}

void PlayerController::FlyStep() {
  qe::GameObject* fly = BaitInWaterReference.get();
  if (!fly || !fly->activeInHierarchy()) {
    if (qe::GameObject* l = fishingLineObj.get()) l->SetActive(false);
    return;
  }
  const qe::Vec2 flyAt = fly->transform().position().xy();
  resultingV2PlayerToBaitInWater = transform().position().xy() - flyAt;
  distanceFromPlayerToBaitInWater =
      std::hypot(resultingV2PlayerToBaitInWater.x, resultingV2PlayerToBaitInWater.y);
  if (FishOnHook) FightStep();
  if (!fly->activeInHierarchy()) return;  // netted or lost this step: the line is put away
  if (fishingState == fishingStates::WaitingToBite4) {
    if (tutorialState <= 0)
      reelingInLine = engine().input().GetKey(qe::Key::Space) || downOnFishingRodReelingIn;
    flyIndicatorState = tackleSelected == tackleTypes::DryFly ? 0 : 1;
    if (auto* a = fly->GetComponent<qe::Animator>())
      a->SetInteger("flyIndicatorState", flyIndicatorState);
    if (distanceFromPlayerToBaitInWater < distanceFromPlayerToBaitInWaterToBeReeledIn &&
        !FishOnHook) {
      // The fly is out of the water: aim again. The press that reeled it in ends here, so the
      // key or the finger still held neither confirms the new aim nor swings it.
      spaceHeldFromReelIn = engine().input().GetKey(qe::Key::Space);
      pointerHeldFromReelIn = pressingDown || downOnFishingRodReelingIn;
      pressingDown = false;
      reelingInLine = false;
      downOnFishingRodReelingIn = false;
      ChangeFishingState(fishingStates::Nothing);
      ChangeFishingState(fishingStates::WaitingToCast1);
      ChangeGUIState(guiStates::Fishing);
    }
  } else {
    reelingInLine = false;
    downOnFishingRodReelingIn = false;
  }
  // The far end: on the fly, or on the hooked fish's mouth.
  if (qe::LineRenderer* l = line.get()) l->SetPosition(1, qe::Vec3{LineFarEnd(), -0.1f});
}

void PlayerController::SetLinePosition() {
  if (qe::GameObject* l = fishingLineObj.get()) l->SetActive(true);
  if (facingDirection >= 0 && facingDirection <= 3) {
    const RodTips& t = kRodTips[facingDirection];
    rodNeutralLineOffset = t.neutral;
    rodUpLineOffset = t.up;
    rodDownLineOffset = t.down;
    rodStraightLineOffset = t.straight;
  }
  const qe::Vec2 at = transform().position().xy();
  qe::LineRenderer* l = line.get();
  if (l) {
    // In the fight the line shows how hard it is pulled.
    l->startColor = FishOnHook && fishingState == fishingStates::RodUp6 ? LineColourAt(tension)
                                                                        : LineColourAt(50);
    l->endColor = l->startColor;
  }
  if (fishingState == fishingStates::RodUp6) {
    struct Row {
      qe::Vec2 offset;
      size_t icon;
      size_t images[3];
    };
    const Row* row = nullptr;
    const Row down{rodDownLineOffset, 11, {3, 1, 2}}, up{rodUpLineOffset, 10, {0, 1, 5}},
        level{rodNeutralLineOffset, 9, {0, 4, 2}};
    if (rodState == rodStates::Down) row = &down;
    if (rodState == rodStates::Up) row = &up;
    if (rodState == rodStates::Level) row = &level;
    if (!row) return;
    if (l) l->SetPosition(0, qe::Vec3{at + row->offset, -0.1f});
    SetImage(GUIRodReference, GUIRodSprites, row->icon);
    for (int c = 0; c < 3; ++c)
      SetChildImage(referenceToUpMidDownRod, c + 1, UpMidDownRodSprites, row->images[c]);
    return;
  }
  if (l) l->SetPosition(0, qe::Vec3{at + rodStraightLineOffset, -0.1f});
  SetImage(GUIRodReference, GUIRodSprites, fishingState == fishingStates::WaitingToBite4 ? 10 : 0);
}

}  // namespace game
