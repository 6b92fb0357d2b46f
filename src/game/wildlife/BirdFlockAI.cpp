/*
 * Moves a flock of birds that wanders, settles on land and flees when scared. FixedUpdate picks a
 * new flight pattern at random intervals, turns the transform by it and derives the velocity from
 * the resulting rotation, so edge bounces, collisions and Scare all steer by changing the rotation
 * alone. movingType decides between flying (0) and sitting still (anything else); within this
 * class Scare is what puts a settled flock back in the air.
 */
#include "game/wildlife/BirdFlockAI.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"
#include "game/core/StepCounter.h"
#include "game/wildlife/Course.h"

namespace game {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
// Turning rate of each flight pattern, degrees per step (negative: clockwise).
constexpr float kTurnRates[7] = {0, -0.25f, 0.25f, -0.5f, 0.5f, -0.75f, 0.75f};

}  // namespace

// At rotation 0 the flock flies left, hence the half turn added: 0 gives {-1, 0} and 90 gives {0,
// -1}.
qe::Vec2 BirdFlockAI::Heading(float degrees) {
  const double a = (static_cast<double>(degrees) + 180.0) * kDegToRad;
  return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

void BirdFlockAI::Start() {
  if (auto* a = gameObject().GetComponentInChildren<qe::Animator>()) anim = qe::MakeRef(*a);
  if (auto* b = gameObject().GetComponent<qe::Rigidbody2D>()) rb = qe::MakeRef(*b);
  PlayerControllerReference = FindHub(scene());
  // A flock placed on the ground shows it from the start.
  if (qe::Animator* a = anim.get()) a->SetInteger("movingType", movingType);
}

void BirdFlockAI::Turn(float degrees) {
  transform().setRotation(WrapDegrees(transform().rotation() + degrees));
}

bool BirdFlockAI::BounceOffTheEdge() {
  CountStep(counterJustHitBoundary);
  // After a bounce the flock is left alone until the counter passes 100 again, so it can fly clear
  // instead of being turned back and forth at the edge.
  if (counterJustHitBoundary <= 100) return false;
  const std::optional<qe::Vec2> step = EdgeShift(transform().position().xy());
  if (!step) return false;
  // Roughly a reversal, with up to 20 degrees of chance either way so it does not retrace its
  // path.
  Turn(engine().random().Range(160.0f, 200.0f));
  MoveBy(gameObject(), rb.get(), *step);
  counterJustHitBoundary = 0;
  return true;
}

void BirdFlockAI::FixedUpdate() {
  qe::Random& rnd = engine().random();
  CountStep(hitLandCounter);
  CountStep(aiStateCounter);
  if (aiStateCounter > aiStateCounterLength) {
    aiState = rnd.Range(0, 6);
    aiStateCounter = 0;
    aiStateCounterLength = rnd.Range(100, 399);
    // A flying flock tosses a coin at each change of pattern whether to try settling. A settled
    // one skips this and stays down.
    if (movingType == 0 && rnd.Range(0, 1) == 1) {
      // It settles only where none of five points around it is water.
      bool water = false;
      if (PlayerController* hub = PlayerControllerReference.get()) {
        const qe::Vec2 c = transform().position().xy();
        for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.2f, 0}, {-0.2f, 0}, {0, 0.2f}, {0, -0.2f}})
          water = water || hub->CheckIfPositionV2HasWater({c.x + d.x, c.y + d.y}, 0.05f);
      } else {
        water = true;  // without the hub it cannot tell, so it keeps flying
      }
      if (!water) movingType = 5;
    }
    if (qe::Animator* a = anim.get()) a->SetInteger("movingType", movingType);
  }
  if (movingType == 0) {
    // aiState is also exposed as a named field, so a value outside the table is taken as straight
    // flight rather than read past its end.
    Turn(rotationSpeed * kTurnRates[aiState >= 0 && aiState < 7 ? aiState : 0]);
    BounceOffTheEdge();
  }
  if (spooked) {
    CountStep(spookedCounter);
    if (spookedCounter > 150) {
      spooked = false;
      spookedCounter = 0;
    }
  }
  qe::Rigidbody2D* b = rb.get();
  // Comes after the counters so that they and the fright run on while the flock sits; the velocity
  // is cleared because the body would otherwise keep its last one.
  if (movingType != 0) {
    if (b) b->SetVelocity({0, 0});
    return;
  }
  movementAngleV2 = Heading(transform().rotation());
  // A scared flock flies at 10 / 4 = 2.5 times its usual speed.
  if (b)
    b->SetVelocity(movementAngleV2 *
                   (movementSpeed * qe::Time::kFixedDeltaTime * (spooked ? 10.0f : 4.0f)));
}

void BirdFlockAI::OnCollisionEnter2D(const qe::Collision2D&) {
  // One landfall can bring several contacts; the waiting time keeps a second one from turning the
  // flock back toward the land.
  if (hitLandCounter <= hitLandCounterLength) return;
  Turn(engine().random().Range(160.0f, 200.0f));
  hitLandCounter = 0;
}

// Sends the flock off in the direction opposite to v. Further calls during the fright are ignored,
// so it is neither steered again nor does the sound repeat.
void BirdFlockAI::Scare(qe::Vec2 v) {
  if (spooked) return;
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  // The angler exactly on the flock gives no direction: it keeps its heading.
  if (m > 0 && std::isfinite(m)) {
    // With v = {1, 0} the angle is 90, the rotation 90 + 270 = 360, the same as 0, and Heading
    // gives {-1, 0}: straight away from v.
    const double deg =
        std::atan2(static_cast<double>(v.x / m), static_cast<double>(-v.y / m)) / kDegToRad;
    transform().setRotation(WrapDegrees(static_cast<float>(deg + 270.0)));
  }
  spooked = true;
  spookedCounter = 0;
  movingType = 0;
  // Restarting the pattern's time keeps the flock from settling again right after take-off.
  aiStateCounter = 0;
  if (qe::Animator* a = anim.get()) a->SetInteger("movingType", 0);
  if (PlayerController* hub = PlayerControllerReference.get())
    if (AudioScript* s = hub->audio()) s->PlaySFX("Wings Take Off", transform().position(), 0.6f);
}

const qe::TypeInfo& BirdFlockAI::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "BirdFlockAI";
    using B = BirdFlockAI;
    qe::TypeBuilder<B>(t)
        .field("aiState", &B::aiState)
        .field("aiStateCounter", &B::aiStateCounter)
        .field("aiStateCounterLength", &B::aiStateCounterLength)
        .field("movementSpeed", &B::movementSpeed)
        .field("movementAngleV2", &B::movementAngleV2)
        .field("counterJustHitBoundary", &B::counterJustHitBoundary)
        .field("spooked", &B::spooked)
        .field("spookedCounter", &B::spookedCounter)
        .field("movingType", &B::movingType)
        .field("rotationSpeed", &B::rotationSpeed)
        .field("type", &B::type)
        .field("hitLandCounter", &B::hitLandCounter)
        .field("hitLandCounterLength", &B::hitLandCounterLength)
        .method("Scare", &B::Scare);
    return t;
  }();
  return info;
}

}  // namespace game
