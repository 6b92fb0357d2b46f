/*
 * Turns trigger contacts into reactions of fish and other animals. One zone rolls for a strike on
 * a waiting fly, two spook fish while the hub's baitInSpookMode is set, and the angler's own zone
 * scares whatever it touches while walking. References are found in Awake or Start and tested
 * again at each contact. The stay handlers run repeatedly during an overlap, so the fish's aiState
 * acts as the shared latch: a fish already Spooked is left alone by all of them.
 */
#include "game/fish/FishSenses.h"

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"
#include "game/fish/LiveFish.h"
#include "game/fish/StrikeScore.h"
#include "game/wildlife/BirdFlockAI.h"
#include "game/wildlife/LandNPCAI.h"
#include "game/wildlife/NPCAI.h"

namespace game {

namespace {

// The fish a zone belongs to: the first LiveFish up its parent chain.
qe::Ref<LiveFish> FishAbove(qe::GameObject& zone) {
  // The search starts at the zone itself, so a LiveFish on the same object counts. With none up to
  // the root, the empty reference makes the handlers return early.
  for (qe::GameObject* g = &zone; g; g = g->parent().get())
    if (auto* f = g->GetComponent<LiveFish>()) return qe::MakeRef(*f);
  return {};
}

qe::Ref<PlayerController> HubAbove(qe::GameObject& zone) {
  for (qe::GameObject* g = &zone; g; g = g->parent().get())
    if (auto* h = g->GetComponent<PlayerController>()) return qe::MakeRef(*h);
  return {};
}

bool Contains(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

template <class T>
const qe::TypeInfo& RefsOnly(const char* name) {
  // The static belongs to one instantiation, so each T has its own record. Without the template
  // parameter, all callers would share the record named by the first call.
  static const qe::TypeInfo info = [name] {
    qe::TypeInfo t;
    t.name = name;
    return t;
  }();
  return info;
}

}  // namespace

// ---- The strike roll ----

void FishBiteDetectRadius::Awake() {
  LiveFishReference = FishAbove(gameObject());
  // A hub reference that is already set is kept; the scene is searched only when it is empty.
  if (!PlayerControllerReference) PlayerControllerReference = FindHub(scene());
}

void FishBiteDetectRadius::OnTriggerStay2D(qe::Collider2D& other) {
  LiveFish* fish = LiveFishReference.get();
  PlayerController* hub = PlayerControllerReference.get();
  if (!fish || !hub) return;
  if (hub->FishOnHook) return;
  if (hub->fishingState != fishingStates::WaitingToBite4) return;
  if (other.gameObject().name() != sceneNames::BaitInWater) return;
  // Equality still blocks: the fish may bite only once wasSpookedRecently has passed the set
  // length.
  if (fish->wasSpookedRecently <= fish->wasSpookedRecentlyLength) return;
  if (fish->aiState == aiStates::Spooked) return;
  if (hub->baitInSpookMode) return;
  if (fish->chanceToBiteCounter < fish->chancetoBiteCounterDelay) return;
  StrikeConditions c;
  c.fishType = fish->fishType;
  c.fishSize = fish->fishSize;
  c.weatherState = hub->weatherState;
  c.tackleSelected = hub->tackleSelected;
  c.map = hub->currentLevelNumber;
  c.boneBracelet = hub->owned_BoneBracelet;
  c.mayflyHatch = hub->mayflyIsActive;
  // A score of 3 succeeds on rolls 1, 2 and 3; a score of 0 or less cannot succeed, as the lowest
  // roll is 1.
  if (engine().random().Range(1, 10) <= StrikeScore(c)) fish->ChangeAIState(aiStates::MoveToHook);
  // Reset whether or not the roll succeeded. Otherwise a failed roll would be repeated at the very
  // next contact, and a strike would soon be near certain.
  fish->chanceToBiteCounter = 0;
}

const qe::TypeInfo& FishBiteDetectRadius::Type() {
  return RefsOnly<FishBiteDetectRadius>("FishBiteDetectRadius");
}

// ---- The splash of a fresh fly ----

void FishDetection::Awake() {
  LiveFishReference = FishAbove(gameObject());
}

// The collider is not examined: during baitInSpookMode any contact spooks the fish. The hub comes
// through the fish, so the zone keeps no reference of its own.
void FishDetection::OnTriggerStay2D(qe::Collider2D&) {
  LiveFish* fish = LiveFishReference.get();
  PlayerController* hub = fish ? fish->PlayerControllerReference.get() : nullptr;
  if (!fish || !hub || !hub->baitInSpookMode || fish->aiState == aiStates::Spooked) return;
  fish->ChangeAIState(aiStates::Spooked);
}

const qe::TypeInfo& FishDetection::Type() {
  return RefsOnly<FishDetection>("FishDetection");
}

void FishSpookedRadius::Awake() {
  LiveFishReference = FishAbove(gameObject());
}

void FishSpookedRadius::OnTriggerStay2D(qe::Collider2D& other) {
  LiveFish* fish = LiveFishReference.get();
  PlayerController* hub = fish ? fish->PlayerControllerReference.get() : nullptr;
  if (!fish || !hub || !hub->baitInSpookMode || fish->aiState == aiStates::Spooked) return;
  fish->ChangeAIState(aiStates::Spooked);
  // Only another fish is turned to face away: the fly, the angler and the water's outline
  // stay as they are.
  qe::GameObject* o = &other.gameObject();
  // The collider may sit on a child of the other fish, so its parents are searched as well.
  // Meeting this fish's own collider ends the handler.
  LiveFish* neighbour = nullptr;
  for (qe::GameObject* g = o; g && !neighbour; g = g->parent().get())
    neighbour = g->GetComponent<LiveFish>();
  if (!neighbour || neighbour == fish) return;
  const qe::Vec2 v = LiveFish::Normalized(neighbour->transform().position().xy() -
                                          fish->transform().position().xy());
  // Two fish on one spot give no direction, and the angle of a zero vector would come out as 0 and
  // turn the neighbour arbitrarily.
  if (v.x == 0 && v.y == 0) return;
  const float a = hub->Vector2ToDegrees(v);
  // Rotation 0 stands for facing +y, hence the 90 subtracted: a neighbour straight above gives 90
  // and so rotation 0, plus a random spread of up to 15 degrees.
  neighbour->transform().setRotation(a - 90 + static_cast<float>(engine().random().Range(-15, 14)));
}

const qe::TypeInfo& FishSpookedRadius::Type() {
  return RefsOnly<FishSpookedRadius>("FishSpookedRadius");
}

// ---- The walking angler ----

void PlayerSpookFish::Start() {
  PlayerControllerReference = HubAbove(gameObject());
}

void PlayerSpookFish::OnTriggerStay2D(qe::Collider2D& other) {
  PlayerController* hub = PlayerControllerReference.get();
  if (!hub || hub->guiState != guiStates::Playing || !hub->moving) return;
  // Animals are noticed through a child zone of this name, so the animal itself is the zone's
  // parent.
  if (other.gameObject().name() != kFishSpookedRadiusName) return;
  qe::GameObject* owner = other.gameObject().parent().get();
  if (!owner) return;
  const std::string& name = owner->name();
  const qe::GameObject* me = gameObject().parent().get();
  // Distances are taken from the parent, the zone's carrier; the zone's own position serves only
  // when it has no parent.
  const qe::Vec2 angler = me ? me->transform().position().xy() : transform().position().xy();

  // Each kind reacts through the component its branch expects; a look-alike name alone, or an
  // animal of another kind under that name, does nothing.
  const qe::Vec2 v = angler - owner->transform().position().xy();
  // The first matching name decides and returns even when the component is absent, so a named
  // animal never reaches the fish code at the end. Matching is case-sensitive.
  if (Contains(name, "Beaver")) {
    if (auto* n = owner->GetComponent<NPCAI>()) n->Scare();
    return;
  }
  // Rabbits live on our maps too, and bolt like the squirrels.
  if (Contains(name, "Squirrel") || Contains(name, "Rabbit")) {
    if (auto* l = owner->GetComponent<LandNPCAI>()) l->Scare(v);
    return;
  }
  if (Contains(name, "Bigfoot")) {
    auto* l = owner->GetComponent<LandNPCAI>();
    // While it is spooked, further contacts end here, which keeps the sound, flash and save from
    // repeating.
    if (!l || l->spooked) return;
    l->Scare(v);
    l->bigFootHasBeenSpooked = true;
    // Tested before the flag is set below, so sound and flash mark the first sighting only. The
    // save comes last in order to include the flag.
    if (hub->achievements_SpottedBigfoot == 0) {
      if (AudioScript* a = hub->audio()) a->PlaySFX("Camera", transform().position(), 1);
      hub->BigfootPhotoFlash();
    }
    hub->achievements_SpottedBigfoot = 1;
    hub->DoSaveGlobalGameInformation("0");
    return;
  }
  if (Contains(name, "BirdFlock")) {
    if (auto* flock = owner->GetComponent<BirdFlockAI>()) flock->Scare(v);
    return;
  }
  if (Contains(name, "Elk")) {
    if (auto* l = owner->GetComponent<LandNPCAI>()) l->Scare(v);
    return;
  }
  if (Contains(name, "Mallard Duck")) {
    if (auto* n = owner->GetComponent<NPCAI>()) n->Scare();
    return;
  }
  LiveFish* fish = owner->GetComponent<LiveFish>();
  if (!fish || fish->aiState == aiStates::Spooked) return;  // only a real fish darts off
  fish->ChangeAIState(aiStates::Spooked);
  const qe::Vec2 away = LiveFish::Normalized(fish->transform().position().xy() - angler);
  // The fish turns straight away from the angler: one standing to the right gives (1, 0), angle 0
  // and rotation -90. On the same spot it keeps its heading.
  if (away.x != 0 || away.y != 0) fish->transform().setRotation(hub->Vector2ToDegrees(away) - 90);
}

const qe::TypeInfo& PlayerSpookFish::Type() {
  return RefsOnly<PlayerSpookFish>("PlayerSpookFish");
}

}  // namespace game
