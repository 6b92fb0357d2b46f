#pragma once
// One fish in the water: its species, size class, weight and rewards, the statistics the
// fight reads, and the counters its behaviour runs on. A spawner copies a template into a
// water zone, then gives the copy its species (SetFishTypeBasedOnZone) and its weight and
// statistics (SetFishStatsBasedOnExisting).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class PlayerController;

namespace fishTypes {
constexpr int RainbowTrout = 0;
constexpr int CutthroatTrout = 1;
constexpr int BrownTrout = 2;
constexpr int BrookTrout = 3;
constexpr int GoldenTrout = 4;
constexpr int Grayling = 5;
constexpr int WhiteSucker = 6;
constexpr int Whitefish = 7;
constexpr int LakeTrout = 8;
}  // namespace fishTypes

// The species' names as the game writes them (the catch panel spaces them out), in order.
inline constexpr int kFishTypeCount = 9;
inline constexpr const char* kFishTypeNames[kFishTypeCount] = {
    "RainbowTrout", "CutthroatTrout", "BrownTrout", "BrookTrout", "GoldenTrout",
    "Grayling",     "WhiteSucker",    "Whitefish",  "LakeTrout"};

namespace fishSizes {
constexpr int Small = 0;
constexpr int Medium = 5;
constexpr int Large = 10;
}  // namespace fishSizes

namespace aiStates {
constexpr int Idle = 0;
constexpr int Swim = 10;
constexpr int Turn = 20;
constexpr int Jump = 25;
constexpr int Spooked = 30;
constexpr int NearHook = 40;
constexpr int Decision = 50;
constexpr int MoveToHook = 60;
constexpr int SwipeUp = 70;
constexpr int Hooked = 100;
}  // namespace aiStates

// The two roaming states a fish picks from when a timed state ends, in this order.
namespace aiStatesIdle {
constexpr int Swim = aiStates::Swim;
constexpr int Turn = aiStates::Turn;
}  // namespace aiStatesIdle

class LiveFish : public qe::ComponentOf<LiveFish> {
 public:
  QE_COMPONENT(LiveFish)

  bool isTrophy = false;
  int fishType = fishTypes::RainbowTrout;
  int fishSize = fishSizes::Small;
  int sizeLbs = 0;
  int sizeOz = 0;  // 0 to 15, never carried into the pounds
  int goldValue = 0;
  int expValue = 0;
  float maxFatigue = 0;
  float fishDifficultyMutliplier = 0.7f;
  qe::Ref<qe::Rigidbody2D> rb;
  qe::Ref<qe::Animator> anim;
  int aiStateCounter = 0;
  int aiStateCounterLength = 100;
  int aiState = aiStates::Idle;
  qe::Vec2 movementAngleV2;
  float movementSpeed = 5;
  float rotationSpeed = 1;
  int rotationDirection = 0;  // 0 counter-clockwise, 1 clockwise
  int spookedType = 0;
  int chanceToBiteCounter = 0;
  int chancetoBiteCounterDelay = 600;
  int hitLandCounter = 0;
  qe::Ref<PlayerController> PlayerControllerReference;
  int wasSpookedRecently = 800;
  int wasSpookedRecentlyLength = 800;
  int fishOnHookChangePositionCounter = 0;
  int onHookState = 0;
  bool insideWater = false;
  qe::Vec2 tempPos;
  qe::Vec2 directionV2;
  int hitLandCounterLength = 125;

  // At creation: the hub, and a random heading.
  void Awake() override;
  // At start: the fish's own animator and body; the first state without its entry effects.
  void Start() override;

  void SetFishTypeBasedOnZone();
  void SetFishStatsBasedOnExisting();

  // The behaviour: the only way into a state, with its draws; one step of the state machine;
  // the bounce off the shore.
  void ChangeAIState(int tempAIState);
  void FixedUpdate() override;
  void OnCollisionEnter2D(const qe::Collision2D& collision) override;

  // The way a fish of rotation `degrees` heads (its picture faces its local up axis).
  static qe::Vec2 HeadingOf(float degrees);
  // Unit length, or (0, 0) for a zero vector (a fish exactly on the fly).
  static qe::Vec2 Normalized(qe::Vec2 v);

  static const qe::TypeInfo& Type();

 private:
  void Roam();  // Swim or Turn, equal chance
  void RoamAndMaybeLeap();
  void MoveToHookStep();
  void SwipeUpStep();
  void HookedStep();
  void Rotate(float degrees);
  void SetVelocity(qe::Vec2 v);
  void VibrateIfAllowed();
  void PlayAt(const char* sound, qe::Vec3 at, float volume);
};

}  // namespace game
