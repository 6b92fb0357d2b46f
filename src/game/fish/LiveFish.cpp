/*
 * Runs one fish from stocking to the end of the fight. Species and weight are drawn first, and
 * rewards, stamina and fight difficulty follow from them, so isTrophy and fishSize must be set
 * before the type call and the type call must come before the stats call. After that a state
 * machine advances once per fixed step: counters go up, an expired timer picks a new state, then
 * that state's action runs. Going for the fly leads through MoveToHook and SwipeUp to Hooked or
 * back to Spooked. In these states the fish and the hub share the fly, the fishing state, the
 * swipe flag and the tension.
 */
#include "game/fish/LiveFish.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"
#include "game/core/StepCounter.h"

namespace game {

namespace {

// A map's species, in the order its draw picks them.
std::vector<int> SpeciesOfMap(int map) {
  using namespace fishTypes;
  // The list length sets the odds: two species get 1 in 2 each, three get 1 in 3. Any other map
  // number gives an empty list, which the caller must check before drawing an index.
  switch (map) {
    case 0:
      return {CutthroatTrout, RainbowTrout};
    case 1:
      return {GoldenTrout, Grayling};
    case 2:
      return {BrownTrout, CutthroatTrout, Whitefish};
    case 3:
      return {Whitefish, CutthroatTrout, BrookTrout};
    case 4:
      return {BrownTrout, RainbowTrout, WhiteSucker};
    case 5:
      return {RainbowTrout, BrookTrout};
    case 6:
      return {Grayling, RainbowTrout, BrookTrout};
    default:
      return {};
  }
}

// A weight class: pounds from lo to hi, then ounces from a range that may depend on the
// pounds drawn ("at" a pound value), both ends included.
struct OzRule {
  int atLbs;  // < 0: any pounds not matched before
  int lo, hi;
};
// One size class of one species. The ounce rules are tried in order and the first that fits the
// pounds wins, so a catch-all (-1) has to stand last.
struct WeightClass {
  int lbLo, lbHi;  // lbLo < 0: the pounds stay as they are
  std::vector<OzRule> oz;
};

// Picks the table by species and the row by size. The tables are function statics, built once, so
// the returned reference stays valid after the call.
const WeightClass& WeightOf(int species, int size) {
  using namespace fishTypes;
  // The size constants are 0, 5 and 10, not indices, so they are mapped to rows 0 to 2; an unknown
  // size counts as small.
  const int c = size == fishSizes::Large ? 2 : size == fishSizes::Medium ? 1 : 0;
  // The ounce rules join the classes: a small fish runs from 0 lb 8 oz to 1 lb 8 oz, and a medium
  // one of 1 lb starts at 8 oz, where the small class ends.
  static const WeightClass kRainbow[3] = {
      {0, 1, {{0, 8, 15}, {1, 0, 8}}}, {1, 8, {{1, 8, 15}, {-1, 0, 15}}}, {8, 15, {{-1, 0, 15}}}};
  static const WeightClass kBrown[3] = {
      {0, 1, {{0, 8, 15}, {1, 0, 8}}}, {1, 6, {{1, 8, 15}, {-1, 0, 15}}}, {7, 14, {{-1, 0, 15}}}};
  static const WeightClass kBrook[3] = {
      {0, 1, {{0, 6, 15}, {1, 0, 8}}}, {1, 3, {{1, 8, 15}, {-1, 0, 15}}}, {4, 7, {{-1, 0, 15}}}};
  static const WeightClass kCutthroat[3] = {
      {0, 4, {{0, 8, 15}, {-1, 0, 15}}}, {4, 7, {{-1, 0, 15}}}, {8, 10, {{-1, 0, 15}}}};
  static const WeightClass kSucker[3] = {
      {0, 1, {{0, 8, 15}, {1, 0, 8}}}, {1, 2, {{1, 8, 15}, {-1, 0, 15}}}, {3, 5, {{-1, 0, 15}}}};
  // A small grayling of 1 lb has exactly 0 oz, because that rule's range is 0 to 0. At 2 lb the
  // medium class stops at 8 oz and the large one starts there.
  static const WeightClass kGrayling[3] = {{0, 1, {{0, 8, 15}, {1, 0, 0}}},
                                           {1, 2, {{1, 0, 15}, {2, 0, 8}}},
                                           {2, 4, {{2, 8, 15}, {-1, 0, 15}}}};
  // Small and medium rows keep the pounds the fish already has and draw only ounces; the large row
  // draws 20 to 25 lb.
  static const WeightClass kLake[3] = {
      {-1, -1, {{-1, 0, 15}}}, {-1, -1, {{-1, 0, 15}}}, {20, 25, {{-1, 0, 15}}}};
  switch (species) {
    case RainbowTrout:
      return kRainbow[c];
    case BrownTrout:
      return kBrown[c];
    case BrookTrout:
    case GoldenTrout:
      return kBrook[c];
    case CutthroatTrout:
      return kCutthroat[c];
    case WhiteSucker:
    case Whitefish:
      return kSucker[c];
    case Grayling:
      return kGrayling[c];
    // Lake trout have no case of their own and land here, together with any unknown species.
    default:
      return kLake[c];
  }
}

}  // namespace

void LiveFish::Awake() {
  // A copy of a template already knows the hub; finding it by name again would cost a walk
  // over the whole scene for every fish stocked.
  if (!PlayerControllerReference) PlayerControllerReference = FindHub(scene());
  // Rotation is in whole degrees, 0 to 359; 360 would count the upward heading twice.
  transform().setRotation(static_cast<float>(engine().random().Range(0, 359)));
}

void LiveFish::Start() {
  // The picture may be a child of its own, so the body can move while the picture glides.
  if (auto* a = gameObject().GetComponentInChildren<qe::Animator>()) anim = qe::MakeRef(*a);
  if (auto* b = gameObject().GetComponent<qe::Rigidbody2D>()) rb = qe::MakeRef(*b);
  // Set directly, so nothing is drawn and the timer length keeps its value, 100 by default. Roam
  // never picks Idle, so the fish leaves this state when that first timer runs out.
  aiState = aiStates::Idle;
}

// Draws a species for the current map. Without a hub, or on a map with no list, fishType stays as
// it was, even for a trophy.
void LiveFish::SetFishTypeBasedOnZone() {
  PlayerController* hub = PlayerControllerReference.get();
  if (!hub) return;
  const std::vector<int> species = SpeciesOfMap(hub->currentLevelNumber);
  if (species.empty()) return;  // a cave: the template's own species
  fishType = species[static_cast<size_t>(
      engine().random().Range(0, static_cast<int>(species.size()) - 1))];
  // The trophy replaces the species already drawn, and on map 1 alone; elsewhere a trophy keeps
  // the ordinary draw.
  if (hub->currentLevelNumber == 1 && isTrophy) fishType = fishTypes::LakeTrout;
}

// Needs the final fishType, since the weight table depends on it. The player's experience is read
// here, so the reward is fixed now and not at the catch.
void LiveFish::SetFishStatsBasedOnExisting() {
  PlayerController* hub = PlayerControllerReference.get();
  const int playerExp = hub ? hub->exp : 0;

  // Rewards: the trophy is worth more, and after the first maps small fry teach less.
  if (isTrophy) {
    goldValue = expValue = 5;
  } else {
    const int v = fishSize == fishSizes::Large ? 3 : fishSize == fishSizes::Medium ? 2 : 1;
    goldValue = v;
    // From 10 experience on, small, medium and large teach 0, 1 and 2 instead of 1, 2 and 3. The
    // gold stays the same.
    expValue = playerExp >= 10 ? v - 1 : v;
  }

  // Weight: pounds first, then ounces by the pounds drawn.
  qe::Random& rnd = engine().random();
  const WeightClass& w = WeightOf(fishType, fishSize);
  // A negative lower bound marks a class without a pounds draw; sizeLbs is then left alone and
  // still selects the ounce rule below.
  if (w.lbLo >= 0) sizeLbs = rnd.Range(w.lbLo, w.lbHi);
  for (const OzRule& r : w.oz)
    if (r.atLbs < 0 || r.atLbs == sizeLbs) {
      sizeOz = rnd.Range(r.lo, r.hi);
      break;
    }

  // Fight statistics.
  const float L = static_cast<float>(sizeLbs);
  // Stamina grows by 50 a pound and is then capped by class. A large fish of 8 lb gets 625, while
  // one of 15 lb would get 975 and is held at 800.
  maxFatigue = L * 50 + 225;
  if (isTrophy) {
    // Among trophies only the 25 lb fish stands out: 1.15 from 10 oz up, 1.10 below that, and 1.03
    // for any other weight.
    fishDifficultyMutliplier = sizeLbs == 25 ? (sizeOz >= 10 ? 1.15f : 1.10f) : 1.03f;
    maxFatigue = std::min(maxFatigue, 1000.0f);
    return;
  }
  // The class base counts for more than the pounds: an 8 lb medium fish gets 0.67, an 8 lb large
  // one 0.83.
  if (fishSize == fishSizes::Small) {
    fishDifficultyMutliplier = L * 0.01f + 0.48f;
    maxFatigue = std::min(maxFatigue, 325.0f);
  } else if (fishSize == fishSizes::Medium) {
    fishDifficultyMutliplier = L * 0.01f + 0.59f;
    maxFatigue = std::min(maxFatigue, 625.0f);
  } else if (fishSize == fishSizes::Large) {
    fishDifficultyMutliplier = L * 0.01f + 0.75f;
    maxFatigue = std::min(maxFatigue, 800.0f);
  }
}

// ---- Behaviour ----

qe::Vec2 LiveFish::HeadingOf(float degrees) {
  // Rotation 0 means up, while cosine and sine measure from the right, hence the added 90. So 0
  // gives (0, 1) and 90 gives (-1, 0), a turn counter-clockwise. The factor is pi / 180.
  const double r = (static_cast<double>(degrees) + 90.0) * 0.017453292519943295;
  return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
}

qe::Vec2 LiveFish::Normalized(qe::Vec2 v) {
  const float len = std::hypot(v.x, v.y);
  // The length test avoids 0 / 0, which would put NaN into the heading and from there into the
  // velocity.
  return len > 0 ? qe::Vec2{v.x / len, v.y / len} : qe::Vec2{};
}

// Enters a state: restarts its timer, draws its values and passes the state to the animator.
// Calling it again for the current state restarts that state.
void LiveFish::ChangeAIState(int tempAIState) {
  qe::Random& rnd = engine().random();
  aiState = tempAIState;
  aiStateCounter = 0;
  // Every change draws all four, used or not, so the draws stay in step with each other.
  aiStateCounterLength = rnd.Range(50, 99);
  rotationDirection = rnd.Range(0, 1);
  rotationSpeed = rnd.Range(0.5f, 1.5f);
  movementSpeed = rnd.Range(3.0f, 6.0f);
  if (aiState == aiStates::Spooked) {
    // A fright may last longer than other states, so its length is drawn again from a wider range.
    aiStateCounterLength = rnd.Range(50, 149);
    spookedType = rnd.Range(0, 2);
    wasSpookedRecently = 0;
  } else if (aiState == aiStates::Hooked) {
    onHookState = rnd.Range(1, 4);
    // Stores where the fly lay at the moment of the take; without a hub or a fly the old position
    // remains.
    if (PlayerController* hub = PlayerControllerReference.get())
      if (qe::GameObject* fly = hub->BaitInWaterReference.get())
        hub->starting_BaitInWaterPosition = fly->transform().position().xy();
  } else {
    onHookState = 0;
  }
  if (qe::Animator* a = anim.get()) {
    a->SetInteger("onHookState", onHookState);
    a->SetInteger("aiState", aiState);
  }
}

void LiveFish::Roam() {
  ChangeAIState(engine().random().Range(0, 1) == 0 ? aiStatesIdle::Swim : aiStatesIdle::Turn);
}

// Roams first, then gives the fish a chance to leap, which replaces the roaming state just
// entered.
void LiveFish::RoamAndMaybeLeap() {
  Roam();
  PlayerController* hub = PlayerControllerReference.get();
  // The leap has a chance of 1 in odds: 1 in 6 while the mayfly is active, otherwise the hub's
  // figure, or 1 in 50 without a hub.
  int odds = hub && hub->mayflyIsActive ? 6 : hub ? hub->oddsOfFishSurfacing : 50;
  odds = std::max(odds, 1);  // odds below one would be an empty draw
  if (engine().random().Range(0, odds - 1) == 0) {
    ChangeAIState(aiStates::Jump);
    PlayAt("Random Jump", transform().position(), 0.7f);
  }
}

void LiveFish::Rotate(float degrees) {
  transform().setRotation(transform().rotation() + degrees);
}

// Does nothing for a fish without a body, so such a fish turns in the roaming states but does not
// travel.
void LiveFish::SetVelocity(qe::Vec2 v) {
  if (qe::Rigidbody2D* body = rb.get()) body->SetVelocity(v);
}

void LiveFish::VibrateIfAllowed() {
  PlayerController* hub = PlayerControllerReference.get();
  if (hub && hub->isMobile && !hub->vibrationMuted) engine().platform().Vibrate();
}

void LiveFish::PlayAt(const char* sound, qe::Vec3 at, float volume) {
  if (PlayerController* hub = PlayerControllerReference.get())
    if (AudioScript* a = hub->audio()) a->PlaySFX(sound, at, volume);
}

void LiveFish::FixedUpdate() {
  CountStep(wasSpookedRecently);
  CountStep(chanceToBiteCounter);
  CountStep(hitLandCounter);
  CountStep(aiStateCounter);

  // The timer comes before the action of the same step. The strike waits by its own rule
  // alone: a drawn length could otherwise end it early with the fly still hidden.
  if (aiState == aiStates::MoveToHook) {
    // Widened: a length near the int limit must not wrap the sum.
    if (aiStateCounter > static_cast<long long>(aiStateCounterLength) + 150) Roam();
  } else if (aiState != aiStates::SwipeUp && aiStateCounter > aiStateCounterLength) {
    RoamAndMaybeLeap();
  }

  const float step = qe::Time::kFixedDeltaTime;
  if (aiState == aiStates::Swim) {
    // Swim holds the heading last left in movementAngleV2 by a state that steers; it does not read
    // the rotation.
    SetVelocity(movementAngleV2 * (movementSpeed * step));
  } else if (aiState == aiStates::Turn) {
    Rotate(rotationDirection == 1 ? -rotationSpeed : rotationSpeed);
    movementAngleV2 = HeadingOf(transform().rotation());
    SetVelocity(movementAngleV2 * (movementSpeed * step));
  } else if (aiState == aiStates::Jump) {
    SetVelocity({0, 0});
    // The leap ends at count 51 at the latest. The shared timer gets there first only if the drawn
    // length was 50, and may then start another leap.
    if (aiStateCounter >= 51) Roam();
  } else if (aiState == aiStates::Spooked) {
    // Types 0 and 1 bolt in a curve, type 2 in a straight line, all at four times the swimming
    // speed.
    if (spookedType == 0 || spookedType == 1) Rotate(rotationSpeed);
    movementAngleV2 = HeadingOf(transform().rotation());
    SetVelocity(movementAngleV2 * (movementSpeed * step * 4));
  } else if (aiState == aiStates::MoveToHook) {
    MoveToHookStep();
  } else if (aiState == aiStates::SwipeUp) {
    SwipeUpStep();
  } else if (aiState == aiStates::Hooked) {
    HookedStep();
  }
}

void LiveFish::MoveToHookStep() {
  PlayerController* hub = PlayerControllerReference.get();
  qe::GameObject* fly = hub ? hub->BaitInWaterReference.get() : nullptr;
  // With no fly the fish keeps its last velocity until the timer in FixedUpdate sends it roaming.
  if (!fly) return;
  const qe::Vec2 d = transform().position().xy() - fly->transform().position().xy();
  // Arrival is a small box around the fly, not an exact match, since a moving fish would step over
  // a single point.
  if (std::fabs(d.x) <= 0.02f && std::fabs(d.y) <= 0.02f) {
    ChangeAIState(aiStates::SwipeUp);
    PlayAt(fishType == fishTypes::LakeTrout ? "Random Big Splash" : "Random Jump",
           transform().localPosition(), 1);
  }
  // d points from fly to fish, so it is negated to head for the fly. The added 90 + 180 equals -90
  // and undoes the quarter turn of HeadingOf: a fly to the right gives 270, which heads right.
  movementAngleV2 = Normalized(qe::Vec2{-d.x, -d.y});
  if (movementAngleV2.x != 0 || movementAngleV2.y != 0)  // on the fly: keep the heading
    transform().setRotation(
        static_cast<float>(std::atan2(movementAngleV2.y, movementAngleV2.x) * 57.29578 + 90 + 180));
  SetVelocity(movementAngleV2 * (movementSpeed * qe::Time::kFixedDeltaTime * 3));
}

// One step of the strike: the fish waits at the hidden fly for the player's swipe. It ends in
// Hooked if the swipe counts, or in Spooked once the counter passes 50.
void LiveFish::SwipeUpStep() {
  PlayerController* hub = PlayerControllerReference.get();
  if (!hub) return;
  auto flySprite = [hub](bool shown) {
    if (qe::GameObject* fly = hub->BaitInWaterReference.get())
      if (auto* sr = fly->GetComponent<qe::SpriteRenderer>()) sr->SetEnabled(shown);
  };
  fishOnHookChangePositionCounter = 0;
  flySprite(false);
  // Only a fly still on the water can be taken: a drag while aiming is no hook-set.
  if (hub->SwipedUpFishCanHookCounter <= 24 && !hub->FishOnHook &&
      hub->fishingState == fishingStates::WaitingToBite4) {
    // FishOnHook must be set before the next call, because SetFishOnHookStoredData reads the fish
    // through it. The check above also keeps a second fish from taking the same line.
    hub->FishOnHook = gameObject().ref();
    hub->SetFishOnHookStoredData();
    hub->ChangeFishingState(fishingStates::RodUp6);
    ChangeAIState(aiStates::Hooked);
    PlayAt("Random Hookup", transform().localPosition(), 1);
    PlayAt("Random Burst Of Drag", transform().localPosition(), 1);
    VibrateIfAllowed();
    SetVelocity({0, 0});
    return;
  }
  if (aiStateCounter > 50) {
    ChangeAIState(aiStates::Spooked);
    flySprite(true);
    hub->SwipeUpToHook = false;  // the strike is over: no swipe can count for it now
    SetVelocity({0, 0});
    return;
  }
  SetVelocity({0, 0});
  // Raised on each waiting step. After a hook-up it is HookedStep that lowers it, on the next
  // step.
  hub->SwipeUpToHook = true;
}

void LiveFish::HookedStep() {
  PlayerController* hub = PlayerControllerReference.get();
  if (!hub) return;
  qe::Random& rnd = engine().random();
  hub->SwipeUpToHook = false;
  CountStep(fishOnHookChangePositionCounter);
  SetVelocity({0, 0});
  // Holding the timer at zero keeps FixedUpdate from ending the fight as an expired state.
  aiStateCounter = 0;
  // Every eighth step the fish shifts to a new spot, and 1 time in 16 it also draws a new pull.
  if (fishOnHookChangePositionCounter >= 8) {
    if (rnd.Range(0, 15) == 0) {
      // A big fish's hard run or head-shake is felt in the hand.
      auto strong = [this](int pull) {
        onHookState = pull;
        if (fishSize == fishSizes::Large) VibrateIfAllowed();
      };
      onHookState = rnd.Range(1, 2);
      // The later draw wins: pull 3 comes up 10% of the time, pull 4 18% (0.9 x 0.2), and pulls 1
      // and 2 share the remaining 72%.
      if (rnd.Range(0, 4) == 0) strong(4);
      if (rnd.Range(0, 9) == 0) strong(3);
      if (qe::Animator* a = anim.get()) a->SetInteger("onHookState", onHookState);
      if (onHookState >= 3) PlayAt("Random Jump", hub->transform().position(), 1);
    }
    // A new spot near the fly, in the water.
    qe::GameObject* fly = hub->BaitInWaterReference.get();
    // Without a fly the fish's own place stands in, and every try then passes the distance test,
    // as a shift is at most about 0.18 long.
    const qe::Vec2 flyAt = fly ? fly->transform().position().xy() : transform().position().xy();
    const qe::Vec2 at = transform().position().xy();
    bool taken = false;
    for (int i = 0; i < 19 && !taken; ++i) {
      tempPos = at + qe::Vec2{rnd.Range(-0.13f, 0.13f), rnd.Range(-0.13f, 0.13f)};
      insideWater = hub->CheckIfPositionV2HasWater(tempPos, 0.05f);
      const float toFly = std::hypot(tempPos.x - flyAt.x, tempPos.y - flyAt.y);
      // The first 18 tries must be in water and within 0.4 of the fly; the last needs only water,
      // so a fish that has drifted too far can still move. If that fails too, it stays put.
      if (insideWater && (toFly < 0.4f || i == 18)) taken = true;
    }
    if (taken) {
      directionV2 = Normalized(tempPos - at);
      if (directionV2.x != 0 || directionV2.y != 0)
        transform().setRotation(hub->Vector2ToDegrees(directionV2) - 90);
      if (qe::Rigidbody2D* body = rb.get())
        body->SetPosition(tempPos);
      else
        transform().setPosition(qe::Vec3{tempPos, 0});
    }
    // Reset even when no spot was found, so a failed search waits another eight steps before
    // trying again.
    fishOnHookChangePositionCounter = 0;
  }
  if (onHookState >= 3 && rnd.Range(0, 7) == 0)
    PlayAt("Random Jump", hub->transform().position(), 1);
  static constexpr float kPull[5] = {0, 0.5f, 1.0f, 1.5f, 2.0f};
  // The range check keeps a state outside 1 to 4 from indexing past the table; it counts as no
  // pull.
  const float P = onHookState >= 1 && onHookState <= 4 ? kPull[onHookState] : 0.0f;
  const float F = fishSize != fishSizes::Small && !hub->owned_FlyRodMedium ? 1.3f : 1.0f;
  // Taken off on every step. A large 10 lb fish (0.85) at pull 4 without the medium rod costs 0.85
  // x 2.0 x 1.3 = 2.21.
  hub->tension -= fishDifficultyMutliplier * P * F;
}

// Turns the fish roughly about, by 160 to 199 degrees. The counter must first pass its length, 125
// by default, so repeated contacts with the same shore do not spin it back.
void LiveFish::OnCollisionEnter2D(const qe::Collision2D&) {
  if (hitLandCounter <= hitLandCounterLength) return;
  Rotate(static_cast<float>(engine().random().Range(160, 199)));
  hitLandCounter = 0;
}

const qe::TypeInfo& LiveFish::Type() {
  // Built once, on the first call. The names are separate strings, so renaming a member does not
  // rename its entry. The hub, body and animator handles are left out; Awake and Start look them
  // up.
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "LiveFish";
    using F = LiveFish;
    qe::TypeBuilder<F>(t)
        .field("isTrophy", &F::isTrophy)
        .field("fishType", &F::fishType)
        .field("fishSize", &F::fishSize)
        .field("sizeLbs", &F::sizeLbs)
        .field("sizeOz", &F::sizeOz)
        .field("goldValue", &F::goldValue)
        .field("expValue", &F::expValue)
        .field("maxFatigue", &F::maxFatigue)
        .field("fishDifficultyMutliplier", &F::fishDifficultyMutliplier)
        .field("aiStateCounter", &F::aiStateCounter)
        .field("aiStateCounterLength", &F::aiStateCounterLength)
        .field("aiState", &F::aiState)
        .field("movementAngleV2", &F::movementAngleV2)
        .field("movementSpeed", &F::movementSpeed)
        .field("rotationSpeed", &F::rotationSpeed)
        .field("rotationDirection", &F::rotationDirection)
        .field("spookedType", &F::spookedType)
        .field("chanceToBiteCounter", &F::chanceToBiteCounter)
        .field("chancetoBiteCounterDelay", &F::chancetoBiteCounterDelay)
        .field("hitLandCounter", &F::hitLandCounter)
        .field("wasSpookedRecently", &F::wasSpookedRecently)
        .field("wasSpookedRecentlyLength", &F::wasSpookedRecentlyLength)
        .field("fishOnHookChangePositionCounter", &F::fishOnHookChangePositionCounter)
        .field("onHookState", &F::onHookState)
        .field("insideWater", &F::insideWater)
        .field("tempPos", &F::tempPos)
        .field("directionV2", &F::directionV2)
        .field("hitLandCounterLength", &F::hitLandCounterLength)
        .method("SetFishTypeBasedOnZone", &F::SetFishTypeBasedOnZone)
        .method("SetFishStatsBasedOnExisting", &F::SetFishStatsBasedOnExisting)
        .method("ChangeAIState", &F::ChangeAIState);
    return t;
  }();
  return info;
}

}  // namespace game
