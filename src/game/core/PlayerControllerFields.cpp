// The hub's one field and method table: the console's get/set/call/dump, the save file (the
// fields flagged saved) and the scene files all read it.
#include <map>

#include "engine/Engine.h"
#include "game/core/PlayerController.h"

namespace game {

namespace {

// The map is built on the first call rather than at program start, so a registration made from
// another source file's static initialiser still finds it alive. Each value is a pointer to
// member, not a list, so one entry serves any PlayerController.
std::map<std::string, HubSpriteList>& SpriteLists() {
  static std::map<std::string, HubSpriteList> lists;
  return lists;
}

// Object lists are kept apart because PlayerControllerType adds them through objectList, while
// sprite lists go through nameList with a reader function.
std::map<std::string, HubObjectList>& ObjectLists() {
  static std::map<std::string, HubObjectList> lists;
  return lists;
}

// Each entry pairs a string with a pointer to member, so no hub has to exist while the table is
// built. The string is what lookups such as FindField in ResolvePendingReferences match, so
// renaming a member alone leaves its outside name unchanged.
void RegisterCoreFields(qe::TypeBuilder<PlayerController>& b) {
  using P = PlayerController;
  // Passed as the third argument for progress that must outlive a session: gold carries it,
  // DryFly_Cost does not. A new progress field registered without it stays out of the save file.
  constexpr unsigned S = qe::kFieldSaved;
  // Platform, camera and loop.
  b.field("isMobile", &P::isMobile)
      .field("referenceToJoystick", &P::referenceToJoystick)
      .field("referenceToJoystickIcon", &P::referenceToJoystickIcon)
      .field("referenceToPCJoystickIcon", &P::referenceToPCJoystickIcon)
      .field("joystickReference", &P::joystickReference)
      .field("referenceToCanvasScaler", &P::referenceToCanvasScaler)
      .field("ratioNumber", &P::ratioNumber)
      .field("playMusic", &P::playMusic)
      .field("cameraReference", &P::cameraReference)
      .field("sceneStartX", &P::sceneStartX)
      .field("sceneEndX", &P::sceneEndX)
      .field("sceneStartY", &P::sceneStartY)
      .field("sceneEndY", &P::sceneEndY)
      .field("cameraPositionX", &P::cameraPositionX)
      .field("cameraPositionY", &P::cameraPositionY)
      .field("cameraPositionZ", &P::cameraPositionZ)
      .field("fishingLineObj", &P::fishingLineObj)
      .field("line", &P::line)
      .field("clickDelay", &P::clickDelay)
      .field("delayAfterFinishedCastingCounter", &P::delayAfterFinishedCastingCounter)
      .field("hoveringGUI", &P::hoveringGUI);
  // Movement and the water probe.
  b.field("rb", &P::rb)
      .field("anim", &P::anim)
      .field("movementSpeed", &P::movementSpeed)
      .field("joyStickX", &P::joyStickX)
      .field("joyStickY", &P::joyStickY)
      .field("degrees", &P::degrees)
      .field("moving", &P::moving)
      .field("facingDirection", &P::facingDirection)
      .field("PlayerInRangeOfWater", &P::PlayerInRangeOfWater)
      .field("isWalkingOnWater", &P::isWalkingOnWater)
      .field("ActiveWaterCollidersReference", &P::ActiveWaterCollidersReference);
  // DegreesToV2 undoes Vector2ToDegrees for unit vectors: (0, -1) gives -90 from atan2, which
  // wraps to 270, and 270 gives about (0, -1) back.
  b.method("EnableHoveringGUI", &P::EnableHoveringGUI)
      .method("DisableHoveringGUI", &P::DisableHoveringGUI)
      .method("SetInitialFacingDirectionWithVelocity", &P::SetInitialFacingDirectionWithVelocity)
      .method("Vector2ToDegrees", &P::Vector2ToDegrees)
      .method("DegreesToV2", &P::DegreesToV2)
      .method("V2DistanceBetweenTwoVector2s", &P::V2DistanceBetweenTwoVector2s)
      .method("CheckIfPositionV2HasWater", &P::CheckIfPositionV2HasWater);

  // Fields kept for the later subsystems.
  b.field("referenceAudioScript", &P::referenceAudioScript)
      .field("audioManagerReference", &P::audioManagerReference);

  // Saved progress.
  b.field("exp", &P::exp, S)
      .field("gold", &P::gold, S)
      .field("totalGoldEverEarned", &P::totalGoldEverEarned, S)
      .field("tackleSelected", &P::tackleSelected, S)
      .field("completedTutorial", &P::completedTutorial, S)
      .field("audioMuted", &P::audioMuted, S)
      .field("vibrationMuted", &P::vibrationMuted, S)
      .field("achievements_TotalNumberOfFishCaught", &P::achievements_TotalNumberOfFishCaught, S)
      .field("achievements_SpottedBigfoot", &P::achievements_SpottedBigfoot, S);

  // Shop: owned flags are saved, costs are fixed.
  b.field("owned_DryFly", &P::owned_DryFly, S)
      .field("owned_Streamer", &P::owned_Streamer, S)
      .field("owned_WetFly", &P::owned_WetFly, S)
      .field("owned_WadingBoots", &P::owned_WadingBoots, S)
      .field("owned_FlyRodLight", &P::owned_FlyRodLight, S)
      .field("owned_FlyRodMedium", &P::owned_FlyRodMedium, S)
      .field("owned_Flashlight", &P::owned_Flashlight, S)
      .field("owned_Sunglasses", &P::owned_Sunglasses, S)
      .field("owned_FishIDGuide", &P::owned_FishIDGuide, S)
      .field("owned_FishingGuide", &P::owned_FishingGuide, S)
      .field("owned_WinterCoat", &P::owned_WinterCoat, S)
      .field("owned_BoneBracelet", &P::owned_BoneBracelet, S)
      .field("DryFly_Cost", &P::DryFly_Cost)
      .field("Streamer_Cost", &P::Streamer_Cost)
      .field("WetFly_Cost", &P::WetFly_Cost)
      .field("WadingBoots_Cost", &P::WadingBoots_Cost)
      .field("FlyRodLight_Cost", &P::FlyRodLight_Cost)
      .field("FlyRodMedium_Cost", &P::FlyRodMedium_Cost)
      .field("Flashlight_Cost", &P::Flashlight_Cost)
      .field("Sunglasses_Cost", &P::Sunglasses_Cost)
      .field("FishIDGuide_Cost", &P::FishIDGuide_Cost)
      .field("FishingGuide_Cost", &P::FishingGuide_Cost)
      .field("WinterCoat_Cost", &P::WinterCoat_Cost)
      .field("BoneBracelet_Cost", &P::BoneBracelet_Cost);

  // Species records, saved.
#define QUILLMERE_SPECIES_FIELDS(Sp)                                                          \
  b.field(#Sp "_BiggestRecordedFishLb", &P::Sp##_BiggestRecordedFishLb, S)                    \
      .field(#Sp "_BiggestRecordedFishOz", &P::Sp##_BiggestRecordedFishOz, S)                 \
      .field(#Sp "_BiggestRecordedLocationCaught", &P::Sp##_BiggestRecordedLocationCaught, S) \
      .field(#Sp "_BiggestRecordedQuadrantCaught", &P::Sp##_BiggestRecordedQuadrantCaught, S) \
      .field(#Sp "Size", &P::Sp##Size, S);
  // Each use pastes the species name into five member names and their strings: RainbowTrout yields
  // "RainbowTrout_BiggestRecordedFishLb" and, without an underscore, "RainbowTroutSize". Nine
  // species make 45 saved fields. A new species needs all five members in the hub under this
  // naming, or the expansion does not compile. The macro relies on b, P and S being in scope and
  // ends in its own semicolon.
  QUILLMERE_SPECIES_FIELDS(RainbowTrout)
  QUILLMERE_SPECIES_FIELDS(CutthroatTrout)
  QUILLMERE_SPECIES_FIELDS(BrownTrout)
  QUILLMERE_SPECIES_FIELDS(BrookTrout)
  QUILLMERE_SPECIES_FIELDS(GoldenTrout)
  QUILLMERE_SPECIES_FIELDS(Grayling)
  QUILLMERE_SPECIES_FIELDS(WhiteSucker)
  QUILLMERE_SPECIES_FIELDS(Whitefish)
  QUILLMERE_SPECIES_FIELDS(LakeTrout)
#undef QUILLMERE_SPECIES_FIELDS

  // Catch snapshot.
  b.field("FishOnHookType", &P::FishOnHookType)
      .field("FishOnHookSize", &P::FishOnHookSize)
      .field("FishOnHookSizeLbs", &P::FishOnHookSizeLbs)
      .field("FishOnHookSizeOz", &P::FishOnHookSizeOz)
      .field("FishOnHookExpValue", &P::FishOnHookExpValue)
      .field("FishOnHookGoldValue", &P::FishOnHookGoldValue);

  // These go into the shared map instead of b, so that FindHubSpriteList can reach them by name
  // too; PlayerControllerType copies them into the table afterwards.
  RegisterHubSpriteList("sunnyEffectSprites", &P::sunnyEffectSprites);
  RegisterHubSpriteList("weatherSpriteIcons", &P::weatherSpriteIcons);
  RegisterHubSpriteList("mayflySpriteIcons", &P::mayflySpriteIcons);
}

}  // namespace

// Registering a name again replaces its earlier member. The table takes in what the map holds
// while it is being built, so a name added after that is found by FindHubSpriteList but does not
// join the table.
void RegisterHubSpriteList(const std::string& name, HubSpriteList member) {
  SpriteLists()[name] = member;
}

// Uses find because operator[] would insert an entry for an unknown name. The null member pointer
// returned then must be tested before it is applied to a hub. RegisterCoreFields adds its three
// names only when the table is first built.
HubSpriteList FindHubSpriteList(const std::string& name) {
  auto it = SpriteLists().find(name);
  return it == SpriteLists().end() ? nullptr : it->second;
}

// Follows the same rules as RegisterHubSpriteList: the last registration of a name wins, and it
// must come before the table's loops to be listed there.
void RegisterHubObjectList(const std::string& name, HubObjectList member) {
  ObjectLists()[name] = member;
}

HubObjectList FindHubObjectList(const std::string& name) {
  auto it = ObjectLists().find(name);
  return it == ObjectLists().end() ? nullptr : it->second;
}

// The table is built once, on the first call, and later calls return the same object, so pointers
// from FindField stay usable. No function called from the initialiser may call
// PlayerControllerType itself, since re-entering a static's initialisation is undefined behaviour.
const qe::TypeInfo& PlayerControllerType() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "PlayerController";
    qe::TypeBuilder<PlayerController> b(t);
    // The Register calls must stay ahead of the two loops below: RegisterCoreFields, for one,
    // fills SpriteLists as it runs, and a loop placed earlier would miss those names.
    RegisterCoreFields(b);
    RegisterWorldFields(b);
    RegisterScreensFields(b);
    RegisterFishingFields(b);
    RegisterFishFields(b);
    RegisterSaveFields(b);
    RegisterTutorialFields(b);
    RegisterWildlifeFields(b);
    RegisterTreeCodeFields(b);
    // Every sprite list the subsystems registered, for the console's get (file#frame names).
    for (const auto& [name, member] : SpriteLists())
      b.nameList(name, [member = member](const PlayerController& p) {
        // The closure holds its own copy of the member pointer and applies it to the hub it is
        // given, so the names reflect the list's content at the time of the call.
        return qe::SpriteNames(p.*member);
      });
    // And every list of objects (get prints their names; find @LIST#i reaches one).
    for (const auto& [name, member] : ObjectLists()) b.objectList(name, member);
    // Added directly, without an entry in ObjectLists, which is the map FindHubObjectList
    // searches.
    b.objectList("allWalkableWaterGameObjects", &PlayerController::allWalkableWaterGameObjects);
    return t;
  }();
  return info;
}

// Turns the object names noted in pendingReferences into real references, so the named objects
// must already be in the scene. It stops at the first entry that fails: fields before it are
// already set, and the pending list is kept whole, so a repeated call starts again from the first
// entry.
bool PlayerController::ResolvePendingReferences(std::string* error) {
  const qe::TypeInfo& type = PlayerControllerType();
  for (const PendingReference& p : pendingReferences) {
    const qe::FieldInfo* f = type.FindField(p.field);
    qe::ObjectRef target = scene().Find(p.objectName);
    if (!target || !f) {
      // With where "a.json", objectName "Rod" and field "line", the text reads: a.json: no object
      // named "Rod" for line. A caller that needs no text may pass null.
      if (error) *error = p.where + ": no object named \"" + p.objectName + "\" for " + p.field;
      return false;
    }
    f->set(*this, qe::Value(target));
  }
  // Cleared only after every entry has been set, so a second call after success has nothing to do
  // and returns true.
  pendingReferences.clear();
  return true;
}

}  // namespace game
