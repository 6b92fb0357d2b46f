/*
 * Runs a swimming animal as a state machine in which one counter, aiStateCounter, times every
 * state. FixedUpdate redraws the state when the counter reaches 300, lets the current state set
 * heading and speed, moves dives and surfacings on, then updates picture and body. Each change of
 * state has to set the counter too, or the next state would inherit the old time. Scare and
 * collisions act between steps on the same state and course.
 */
#include "game/wildlife/NPCAI.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"
#include "game/core/StepCounter.h"
#include "game/wildlife/Course.h"

namespace game {

namespace s = npcStates;

// The object's name decides the kind, and the match is case-sensitive; without "Beaver" in it, the
// animal never draws a swim home and comes up without the surfacing state.
bool NPCAI::IsBeaver() const {
  return gameObject().name().find("Beaver") != std::string::npos;
}

void NPCAI::Start() {
  if (auto* a = gameObject().GetComponentInChildren<qe::Animator>()) anim = qe::MakeRef(*a);
  if (auto* b = gameObject().GetComponent<qe::Rigidbody2D>()) rb = qe::MakeRef(*b);
  PlayerControllerReference = FindHub(scene());
  movingDirectionAngle = static_cast<float>(engine().random().Range(0, 359));
  RandomlyChooseNewAIState();
}

void NPCAI::RandomlyChooseNewAIState() {
  qe::Random& rnd = engine().random();
  aiStateCounter = 0;
  aiState = rnd.Range(0, 2);
  if (IsBeaver()) {
    // One draw in 13 dives; of the rest, one in 13 swims home, about 7 percent of all redraws.
    if (rnd.Range(0, 12) == 0) {
      aiState = s::Dive;
    } else if (rnd.Range(0, 12) == 0) {
      aiState = rnd.Range(0, 1) == 0 ? s::SwimToLodge : s::SwimToDam;
      // Starting at -500 gives 800 steps before the limit of 300.
      aiStateCounter = -500;  // a long swim home before the timer can redraw
    }
  }
  turningSpeed = rnd.Range(0.1f, 0.5f);
}

void NPCAI::Scare() {
  // Only the straight and turning states react. A beaver swimming home carries on, and an animal
  // already diving, under water or surfacing does not restart its dive.
  if (aiState > s::TurnRight) return;
  aiState = s::Dive;
  aiStateCounter = 0;
  if (PlayerController* hub = PlayerControllerReference.get())
    if (AudioScript* a = hub->audio())
      a->PlaySFX("Random Small Splash", transform().position(), 0.5f);
}

void NPCAI::FixedUpdate() {
  CountStep(hitLandCounter);
  CountStep(aiStateCounter);
  if (aiStateCounter >= 300) RandomlyChooseNewAIState();

  const qe::Vec2 here = transform().position().xy();
  qe::Vec2 heading = CourseHeading(movingDirectionAngle);
  float factor = 1.2f;
  // Steers straight at the target and leaves movingDirectionAngle alone, so the old course returns
  // after the dive. The 0.3 limit also keeps the division away from zero. A target one unit above
  // gives d = (0, 1) and the heading (0, 1).
  auto towards = [&](qe::Vec2 target) {
    const qe::Vec2 d{target.x - here.x, target.y - here.y};
    const float m = std::sqrt(d.x * d.x + d.y * d.y);
    if (m < 0.3f) {
      // Needed because the swim's count may be far below zero, which would stretch the dive, or
      // above 30, which would end it at once.
      aiStateCounter = 0;
      aiState = s::Dive;  // home: it dives at once
      return;
    }
    heading = {d.x / m, d.y / m};
    factor = 2.2f;
  };
  switch (aiState) {
    case s::TurnLeft:
      movingDirectionAngle = WrapDegrees(movingDirectionAngle + turningSpeed);
      heading = CourseHeading(movingDirectionAngle);
      break;
    case s::TurnRight:
      movingDirectionAngle = WrapDegrees(movingDirectionAngle - turningSpeed);
      heading = CourseHeading(movingDirectionAngle);
      break;
    case s::UnderWater:
      // Every 201 steps there is an even chance of coming up; otherwise the wait starts over. The
      // reset also keeps the count below the redraw limit of 300, so the timer cannot pull the
      // animal up.
      if (aiStateCounter > 200) {
        const bool up = engine().random().Range(0, 1) == 1;
        aiStateCounter = 0;
        if (up) aiState = IsBeaver() ? s::Surface : s::Straight;
      }
      break;
    case s::SwimToLodge:
      towards(beaverHouseLocation);
      break;
    case s::SwimToDam:
      towards(beaverDamLocation);
      break;
    default:
      break;
  }
  // A dive lasts until the count passes 30, then the time under water starts from zero.
  if (aiState == s::Dive && aiStateCounter > 30) {
    aiStateCounter = 0;
    aiState = s::UnderWater;
  } else if (aiState == s::Surface && aiStateCounter > 30) {
    aiStateCounter = 1000;  // the timer redraws on the next step
  }
  // Diving and surfacing keep the body moving as it was.
  const bool glide = aiState == s::Dive || aiState == s::Surface;
  movementAngleV2 = heading;
  facingDirection = glide ? 5 : aiState == s::UnderWater ? 10 : FacingFor(heading, facingDirection);
  if (qe::Animator* a = anim.get()) a->SetInteger("facingDirection", facingDirection);
  if (!glide)
    if (qe::Rigidbody2D* b = rb.get())
      b->SetVelocity(heading * (movementSpeed * factor * qe::Time::kFixedDeltaTime));
}

void NPCAI::OnCollisionEnter2D(const qe::Collision2D&) {
  // After a turn, contacts are ignored until the count passes hitLandCounterLength, which gives
  // the animal time to swim clear. During a swim home the new course is stored but takes effect
  // only afterwards.
  if (hitLandCounter <= hitLandCounterLength) return;
  movingDirectionAngle =
      WrapDegrees(movingDirectionAngle + static_cast<float>(engine().random().Range(135, 224)));
  hitLandCounter = 0;
}

// The references found by Start are left out of the table.
const qe::TypeInfo& NPCAI::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "NPCAI";
    using N = NPCAI;
    qe::TypeBuilder<N>(t)
        .field("aiState", &N::aiState)
        .field("facingDirection", &N::facingDirection)
        .field("aiStateCounter", &N::aiStateCounter)
        .field("movingDirectionAngle", &N::movingDirectionAngle)
        .field("movementSpeed", &N::movementSpeed)
        .field("movementAngleV2", &N::movementAngleV2)
        .field("turningSpeed", &N::turningSpeed)
        .field("beaverHouseLocation", &N::beaverHouseLocation)
        .field("beaverDamLocation", &N::beaverDamLocation)
        .field("hitLandCounter", &N::hitLandCounter)
        .field("hitLandCounterLength", &N::hitLandCounterLength)
        .method("RandomlyChooseNewAIState", &N::RandomlyChooseNewAIState)
        .method("Scare", &N::Scare);
    return t;
  }();
  return info;
}

}  // namespace game
