/*
 * Stocks a zone on each fixed step: it works out the map's head-count, draws random points until
 * one is water, copies a template there and makes the copy a child of the zone. That last step is
 * what ends the loop, because the child count is the only tally of fish it keeps. Species is
 * settled before weight and rewards, since the second reads the first. Without a hub nothing is
 * stocked.
 */
#include "game/fish/FishSpawner.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/PlayerController.h"
#include "game/fish/LiveFish.h"

namespace game {

void FishSpawner::Awake() {
  if (qe::GameObject* player = scene().Find("Player").get())
    if (auto* hub = player->GetComponent<PlayerController>())
      PlayerControllerReference = qe::MakeRef(*hub);
}

// Fractions are cut off, not rounded: a base of 25 gives 17 on map 3 (17.5), or 7 (7.5) once
// tutorialState is 1 or more, and 13 on map 5 (13.125). A map outside 0 to 6 returns current, so
// the last target stands.
int FishSpawner::TargetFor(int maxFishInZone, int map, int tutorialState, int current) {
  const float m = static_cast<float>(maxFishInZone);
  switch (map) {
    case 0:
      return static_cast<int>(m * 0.8f);
    case 1:
      return maxFishInZone;
    case 2:
      return static_cast<int>(m * 0.8f * 0.9f);
    case 3:
      return static_cast<int>(m * (tutorialState >= 1 ? 0.3f : 0.7f));
    case 4:
      return maxFishInZone;
    case 5:
      return static_cast<int>(m * 0.7f * 0.75f);
    case 6:
      return static_cast<int>(m * 0.6f);
    default:
      return current;
  }
}

// A trophy is known by its object's name, not by isTrophy, so a copy whose name lacks "Trophy"
// would not hold back the next one.
int FishSpawner::ReturnNumberOfTrophyFishInZone() {
  int n = 0;
  for (const qe::ObjectRef& c : gameObject().children())
    if (c && c->name().find("Trophy") != std::string::npos) ++n;
  return n;
}

void FishSpawner::FixedUpdate() {
  PlayerController* hub = PlayerControllerReference.get();
  if (!hub) return;
  adjustedMaxFishInZone =
      TargetFor(maxFishInZone, hub->currentLevelNumber, hub->tutorialState, adjustedMaxFishInZone);
  qe::Random& rnd = engine().random();
  qe::Scene& s = scene();
  for (int attempt = 0;
       attempt < kMaxAttemptsPerStep && gameObject().childCount() < adjustedMaxFishInZone;
       ++attempt) {
    qe::Vec2 p{rnd.Range(0.1f, 6.3f), rnd.Range(0.1f, 6.3f)};
    bool water = hub->CheckIfPositionV2HasWater(p, 0.1f);
    if (hub->tutorialState != 0) {
      // The tutorial stocks the upper part of the map only, where the lesson is.
      p = {rnd.Range(0.1f, 6.3f), rnd.Range(3.15f, 6.3f)};
      water = hub->CheckIfPositionV2HasWater(p, 0.1f);
    }
    // A dry point still uses up an attempt, which is what bounds the loop.
    if (!water) continue;
    const int b = rnd.Range(0, 99);
    qe::ObjectRef made;
    LiveFish* fish = nullptr;
    auto copy = [&](const qe::ObjectRef& tmpl) {
      if (!tmpl) return;
      made = s.Instantiate(tmpl, qe::Vec3{p, 0});
      if (qe::GameObject* g = made.get()) {
        g->transform().setRotation(0);
        g->SetActive(true);
        fish = g->GetComponent<LiveFish>();
      }
    };
    if (hub->tutorialState != 0) {
      copy(hub->smallFishGameObject);
      if (fish) {
        fish->SetFishTypeBasedOnZone();
        // Set over the drawn species and before the stats below, which weigh the fish by both
        // values.
        fish->fishType = fishTypes::BrookTrout;
        fish->fishSize = fishSizes::Small;
      }
    } else {
      // Counting the zone's trophies walks its children, so only where a trophy can come.
      const bool alpine = hub->currentLevelNumber == 1 && hub->owned_Sunglasses &&
                          ReturnNumberOfTrophyFishInZone() == 0;
      // The trophy has two separate chances. With none on record it needs first to be 0: 1 in 100,
      // or 1 in 56 with the bracelet. Afterwards it needs later to be 0: 1 in 200, or 1 in 81.
      // Otherwise b splits 100 fish into 61 small, 25 medium and 14 large.
      const int first = rnd.Range(0, hub->owned_BoneBracelet ? 55 : 99);
      const bool neverCaught = hub->LakeTrout_BiggestRecordedFishLb == 0;
      qe::ObjectRef tmpl;
      if (first == 0 && alpine && neverCaught) {
        tmpl = hub->trophyFishGameObject;
      } else {
        const int later = rnd.Range(0, hub->owned_BoneBracelet ? 80 : 199);
        if (later == 0 && alpine && !neverCaught)
          tmpl = hub->trophyFishGameObject;
        else
          tmpl = b <= 60   ? hub->smallFishGameObject
                 : b <= 85 ? hub->mediumFishGameObject
                           : hub->largeFishGameObject;
      }
      copy(tmpl);
      if (fish) fish->SetFishTypeBasedOnZone();
    }
    if (!made) return;  // no template to copy: nothing more can be stocked
    if (fish) fish->SetFishStatsBasedOnExisting();
    made->SetParent(gameObject().ref(), true);

    // Now and then the beaver pond lets out a beaver or a duck where the fish appeared.
    qe::GameObject* pond = hub->BeaverPondLevel.get();
    // Animals go under the pond's first child whose name contains the NPC name; if there is none,
    // they go under this zone.
    if (pond && pond->activeInHierarchy()) {
      qe::ObjectRef npcs = gameObject().ref();
      for (const qe::ObjectRef& ch : pond->children())
        if (ch && ch->name().find(sceneNames::NPCsInScene) != std::string::npos) {
          npcs = ch;
          break;
        }
      // Each animal has its own 1 in 500 draw per fish stocked, so both can appear for the same
      // fish.
      for (const qe::ObjectRef* animal : {&hub->beaverPrefab, &hub->mallardDuckPrefab})
        if (rnd.Range(0, 499) == 0 && *animal) {
          qe::ObjectRef a = s.Instantiate(*animal, qe::Vec3{p, 0});
          if (qe::GameObject* g = a.get()) {
            g->transform().setRotation(0);
            g->SetParent(npcs, true);
            g->SetActive(true);
          }
        }
    }
  }
}

const qe::TypeInfo& FishSpawner::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "FishSpawner";
    qe::TypeBuilder<FishSpawner>(t)
        .field("PlayerControllerReference", &FishSpawner::PlayerControllerReference)
        .field("maxFishInZone", &FishSpawner::maxFishInZone)
        .field("adjustedMaxFishInZone", &FishSpawner::adjustedMaxFishInZone)
        .method("ReturnNumberOfTrophyFishInZone", &FishSpawner::ReturnNumberOfTrophyFishInZone);
    return t;
  }();
  return info;
}

}  // namespace game
