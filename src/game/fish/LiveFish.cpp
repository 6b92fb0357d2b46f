#include "game/fish/LiveFish.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"

namespace game {

namespace {

// A map's species, in the order its draw picks them.
std::vector<int> SpeciesOfMap(int map) {
  using namespace fishTypes;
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
struct WeightClass {
  int lbLo, lbHi;  // lbLo < 0: the pounds stay as they are
  std::vector<OzRule> oz;
};

const WeightClass& WeightOf(int species, int size) {
  using namespace fishTypes;
  const int c = size == fishSizes::Large ? 2 : size == fishSizes::Medium ? 1 : 0;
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
  static const WeightClass kGrayling[3] = {{0, 1, {{0, 8, 15}, {1, 0, 0}}},
                                           {1, 2, {{1, 0, 15}, {2, 0, 8}}},
                                           {2, 4, {{2, 8, 15}, {-1, 0, 15}}}};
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
    default:
      return kLake[c];
  }
}

}  // namespace

void LiveFish::Awake() {
  PlayerControllerReference = FindHub(scene());
  transform().setRotation(static_cast<float>(engine().random().Range(0, 359)));
}

void LiveFish::Start() {
  if (auto* a = gameObject().GetComponent<qe::Animator>()) anim = qe::MakeRef(*a);
  if (auto* b = gameObject().GetComponent<qe::Rigidbody2D>()) rb = qe::MakeRef(*b);
  aiState = aiStates::Idle;
}

void LiveFish::SetFishTypeBasedOnZone() {
  PlayerController* hub = PlayerControllerReference.get();
  if (!hub) return;
  const std::vector<int> species = SpeciesOfMap(hub->currentLevelNumber);
  if (species.empty()) return;  // a cave: the template's own species
  fishType = species[static_cast<size_t>(
      engine().random().Range(0, static_cast<int>(species.size()) - 1))];
  if (hub->currentLevelNumber == 1 && isTrophy) fishType = fishTypes::LakeTrout;
}

void LiveFish::SetFishStatsBasedOnExisting() {
  PlayerController* hub = PlayerControllerReference.get();
  const int playerExp = hub ? hub->exp : 0;

  // Rewards: the trophy is worth more, and after the first maps small fry teach less.
  if (isTrophy) {
    goldValue = expValue = 5;
  } else {
    const int v = fishSize == fishSizes::Large ? 3 : fishSize == fishSizes::Medium ? 2 : 1;
    goldValue = v;
    expValue = playerExp >= 10 ? v - 1 : v;
  }

  // Weight: pounds first, then ounces by the pounds drawn.
  qe::Random& rnd = engine().random();
  const WeightClass& w = WeightOf(fishType, fishSize);
  if (w.lbLo >= 0) sizeLbs = rnd.Range(w.lbLo, w.lbHi);
  for (const OzRule& r : w.oz)
    if (r.atLbs < 0 || r.atLbs == sizeLbs) {
      sizeOz = rnd.Range(r.lo, r.hi);
      break;
    }

  // Fight statistics.
  const float L = static_cast<float>(sizeLbs);
  maxFatigue = L * 50 + 225;
  if (isTrophy) {
    fishDifficultyMutliplier = sizeLbs == 25 ? (sizeOz >= 10 ? 1.15f : 1.10f) : 1.03f;
    maxFatigue = std::min(maxFatigue, 1000.0f);
    return;
  }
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

const qe::TypeInfo& LiveFish::Type() {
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
        .method("SetFishStatsBasedOnExisting", &F::SetFishStatsBasedOnExisting);
    return t;
  }();
  return info;
}

}  // namespace game
