/*
 * Moves an animal over land by switching between walking and pausing on a timer. FixedUpdate
 * counts the timers, lets Redraw pick a new behaviour when one runs out, then turns the course
 * into a velocity and a picture. Collisions and Scare change the same course and counters between
 * steps, so their effect shows in the next FixedUpdate. The type must be set before Start, which
 * derives speed and first pose from it.
 */
#include "game/wildlife/LandNPCAI.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"
#include "game/core/StepCounter.h"
#include "game/wildlife/Course.h"

namespace game {

namespace t = landNpcTypes;

namespace {

constexpr double kRadToDeg = 57.29577951308232;

}  // namespace

void LandNPCAI::Start() {
  if (auto* a = gameObject().GetComponentInChildren<qe::Animator>()) anim = qe::MakeRef(*a);
  if (auto* b = gameObject().GetComponent<qe::Rigidbody2D>()) rb = qe::MakeRef(*b);
  PlayerControllerReference = FindHub(scene());
  qe::Random& rnd = engine().random();
  movingDirectionAngle = static_cast<float>(rnd.Range(0, 359));
  // Squirrel and bigfoot speeds replace whatever movementSpeed held before; the other kinds keep
  // theirs.
  if (type == t::Squirrel) movementSpeed = 13;
  if (type == t::Bigfoot) {
    movingType = 10;
    movementSpeed = 11;
    aiStateCounterLength = rnd.Range(100, 149);
    facingDirection = 3;
  }
  if (qe::Animator* a = anim.get()) {
    a->SetInteger("movingType", movingType);
    a->SetInteger("facingDirection", facingDirection);
  }
}

// Draws the veer and a default length of 300 to 399 steps first; the cases below then choose walk
// or pause and shorten the length where the kind needs it. A case that sets no length keeps the
// default.
void LandNPCAI::Redraw() {
  qe::Random& rnd = engine().random();
  aiState = rnd.Range(0, 2);
  aiStateCounter = 0;
  aiStateCounterLength = rnd.Range(300, 399);
  switch (type) {
    case t::Squirrel:
    case t::Elk: {
      const int d = rnd.Range(0, 2);
      if (d == 1) {
        movingType = 5;
        aiStateCounterLength = rnd.Range(175, 184);
      } else if (d == 0) {
        movingType = 10;
        aiStateCounterLength = rnd.Range(100, 149);
      } else {
        movingType = 0;
      }
      break;
    }
    case t::BirdFlock:
      movingType = rnd.Range(0, 1) == 1 ? 5 : 0;
      break;
    case t::Bigfoot:
      // Until the flag is set, each redraw gives the standing pause again. Afterwards the four
      // equally likely draws make it walk in two cases out of four and pause in one of two ways in
      // the others.
      if (!bigFootHasBeenSpooked) {
        movingType = 10;
        aiStateCounterLength = rnd.Range(100, 149);
      } else {
        const int d = rnd.Range(0, 3);
        if (d == 1) {
          movingType = 5;
          aiStateCounterLength = rnd.Range(175, 184);
        } else if (d >= 2) {
          movingType = 0;
          aiStateCounterLength = rnd.Range(205, 284);
        } else {
          movingType = 10;
          aiStateCounterLength = rnd.Range(100, 149);
        }
      }
      break;
    default:
      break;  // a rabbit always walks
  }
  // FixedUpdate sends only the facing to the animator, so movingType has to be sent wherever it
  // changes.
  if (qe::Animator* a = anim.get()) a->SetInteger("movingType", movingType);
}

void LandNPCAI::FixedUpdate() {
  qe::Random& rnd = engine().random();
  CountStep(hitLandCounter);
  CountStep(aiStateCounter);
  if (aiStateCounter > aiStateCounterLength) Redraw();
  // A paused animal neither veers nor counts towards its next edge turn; both resume where they
  // stopped once it walks again.
  if (movingType == 0) {
    if (aiState == 1)
      movingDirectionAngle = WrapDegrees(movingDirectionAngle + rnd.Range(0.0f, 0.5f));
    else if (aiState == 2)
      movingDirectionAngle = WrapDegrees(movingDirectionAngle - rnd.Range(0.0f, 0.5f));
    CountStep(counterJustHitBoundary);
    // After a turn the edge is ignored for 100 steps, so an animal still outside is not turned
    // round again straight away. Course 200 becomes 380, which wraps to 20.
    if (counterJustHitBoundary > 100)
      if (auto step = EdgeShift(transform().position().xy())) {
        movingDirectionAngle = WrapDegrees(movingDirectionAngle + 180);
        MoveBy(gameObject(), rb.get(), *step);
        counterJustHitBoundary = 0;
      }
  }
  if (spooked) {
    CountStep(spookedCounter);
    // The fright ends on the 101st step after Scare, and the speed multiplier goes with it.
    if (spookedCounter > 100) {
      spooked = false;
      spookedCounter = 0;
    }
  }
  movementAngleV2 = CourseHeading(movingDirectionAngle);
  // Written on every step, with zero during a pause, so the animal does not keep the velocity of
  // its last walking step.
  if (qe::Rigidbody2D* b = rb.get())
    b->SetVelocity(movingType != 0
                       ? qe::Vec2{0, 0}
                       : movementAngleV2 * (movementSpeed * (spooked ? spookedSpeedMultiplier : 1) *
                                            qe::Time::kFixedDeltaTime));
  facingDirection = FacingFor(movementAngleV2, facingDirection);
  if (qe::Animator* a = anim.get()) a->SetInteger("facingDirection", facingDirection);
}

void LandNPCAI::OnCollisionEnter2D(const qe::Collision2D& collision) {
  // Only the first contact in a run of 21 steps turns the animal; otherwise touching several
  // colliders at once would spin it. From course 90, a draw of 155 gives 245 and a draw of 204
  // gives 294.
  if (hitLandCounter > hitLandCounterLength) {
    movingDirectionAngle =
        WrapDegrees(movingDirectionAngle + static_cast<float>(engine().random().Range(155, 204)));
    hitLandCounter = 0;
  }
  // This test stands outside the counter check, so a bigfoot leaves even when it has turned a
  // moment ago.
  const qe::GameObject* other = collision.gameObject.get();
  if (type == t::Bigfoot && other && other->name().find("Area Boundary") != std::string::npos)
    scene().Destroy(gameObject().ref());  // off into the woods, gone from the map
}

// Repeated calls during a fright are ignored, so they neither extend it nor replay the sound. The
// arguments to atan2 are chosen to undo CourseHeading's quarter turn and point opposite to v: with
// the angler to the right, v is (1, 0), the course is 90 and the heading is (-1, 0), to the left.
void LandNPCAI::Scare(qe::Vec2 v) {
  if (spooked) return;
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  // The angler exactly on the animal gives no direction: it keeps its course.
  if (m > 0 && std::isfinite(m))
    movingDirectionAngle = WrapDegrees(static_cast<float>(
        std::atan2(static_cast<double>(v.x / m), static_cast<double>(-v.y / m)) * kRadToDeg));
  spooked = true;
  spookedCounter = 0;
  movingType = 0;
  // Restarting the timer protects the flight from a pause: the shortest length drawn is 100, so
  // the next redraw comes no sooner than the step on which the fright ends.
  aiStateCounter = 0;
  if (qe::Animator* a = anim.get()) a->SetInteger("movingType", 0);
  // It crashes off through the undergrowth: the bigger the animal, the louder.
  if (PlayerController* hub = PlayerControllerReference.get())
    if (AudioScript* a = hub->audio())
      a->PlaySFX("Tree Rustle", transform().position(),
                 type == t::Elk || type == t::Bigfoot ? 0.6f : 0.3f);
}

const qe::TypeInfo& LandNPCAI::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo ti;
    ti.name = "LandNPCAI";
    using L = LandNPCAI;
    qe::TypeBuilder<L>(ti)
        .field("aiState", &L::aiState)
        .field("aiStateCounter", &L::aiStateCounter)
        .field("aiStateCounterLength", &L::aiStateCounterLength)
        .field("facingDirection", &L::facingDirection)
        .field("movingDirectionAngle", &L::movingDirectionAngle)
        .field("movementSpeed", &L::movementSpeed)
        .field("movementAngleV2", &L::movementAngleV2)
        .field("counterJustHitBoundary", &L::counterJustHitBoundary)
        .field("spooked", &L::spooked)
        .field("spookedCounter", &L::spookedCounter)
        .field("movingType", &L::movingType)
        .field("spookedSpeedMultiplier", &L::spookedSpeedMultiplier)
        .field("bigFootHasBeenSpooked", &L::bigFootHasBeenSpooked)
        .field("type", &L::type)
        .field("hitLandCounter", &L::hitLandCounter)
        .field("hitLandCounterLength", &L::hitLandCounterLength)
        .method("Scare", &L::Scare);
    return ti;
  }();
  return info;
}

}  // namespace game
