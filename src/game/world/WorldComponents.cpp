/*
 * Connects the type names in scene files to the code that builds each world component, and lists
 * the hub's world members by name. Components with plain values load through a field table; those
 * that need art, a phrase file or a renamed key have a loader function, which checks the keys,
 * adds the component, fills it and reports problems through LoadContext at the JSON concerned.
 * These loaders must be registered before a scene or map file is read. The hub's own table is
 * filled separately, through the builder passed to RegisterWorldFields.
 */
#include "game/world/WorldComponents.h"

#include <mutex>

#include "engine/Engine.h"
#include "engine/core/SceneLoader.h"
#include "game/core/PlayerController.h"
#include "game/presentation/PresentationComponents.h"
#include "game/wildlife/WildlifeComponents.h"
#include "game/world/BlizzardEffect.h"
#include "game/world/CloudEffect.h"
#include "game/world/DownpourEffect.h"
#include "game/world/FlashlightOverlay.h"
#include "game/world/GoldPickup.h"
#include "game/world/InfoPopup.h"
#include "game/world/RainEffect.h"
#include "game/world/SnowEffect.h"
#include "game/world/SpeechBubble.h"
#include "game/world/SunnyEffect.h"
#include "game/world/TextPhrasesOffset.h"
#include "game/world/WarpTo.h"
#include "game/world/WarpToNormal.h"

namespace game {

namespace {

using qe::GameObject;
using qe::Json;
using qe::LoadContext;

// Art problems become errors at the file and line of the component that asked for the art.
template <class T>
void LoadArtOrFail(T& c, const Json& def, LoadContext& ctx) {
  // Only AssetError is turned into a scene file error; any other exception passes through to the
  // caller.
  try {
    c.LoadArt(ctx.engine());
  } catch (const qe::AssetError& e) {
    ctx.Fail(def, e.what());
  }
}

// One loader body serves all the weather overlays, with T fixing which component it adds. T needs
// a LoadArt that takes the engine.
template <class T>
void RegisterOverlay(const char* name) {
  qe::SceneLoader::RegisterLoader(name, [](GameObject& g, const Json& def, LoadContext& ctx) {
    // The empty list means an overlay accepts no settings of its own in a scene file. The name for
    // the message comes from the definition because the lambda captures nothing, not even the name
    // parameter.
    ctx.doc().CheckKeys(def, {}, def["type"].get<std::string>());
    LoadArtOrFail(g.AddComponent<T>(), def, ctx);
  });
}

// All keys are optional. The component is added first so that its own initial values can serve as
// the fallbacks for the numbers, which keeps those defaults in one place, the SpeechBubble class.
void LoadBubble(GameObject& g, const Json& def, LoadContext& ctx) {
  const qe::JsonDocument& d = ctx.doc();
  d.CheckKeys(def, {"phrases", "frame", "tail", "fontSize", "headroom", "canvasOrder"},
              "SpeechBubble");
  SpeechBubble& b = g.AddComponent<SpeechBubble>();
  auto& lib = ctx.engine().renderer().sprites();
  // Looks up the picture named under key, or the fallback when the key is absent. A failed lookup
  // is reported at the key's value if the scene wrote one, otherwise at the whole component, since
  // a default has no place of its own in the file.
  auto sprite = [&](const char* key, const char* fallback) {
    std::string err;
    qe::SpritePtr s = lib.TryGet(d.String(def, key, fallback), &err);
    if (!s) ctx.Fail(def.contains(key) ? def[key] : def, err);
    return s;
  };
  b.frameSprite = sprite("frame", "art/ui/speech/bubble.pxl#frame");
  b.tailSprite = sprite("tail", "art/ui/speech/bubble.pxl#tail");
  b.fontSize = d.Int(def, "fontSize", b.fontSize);
  b.headroom = d.Float(def, "headroom", b.headroom);
  b.canvasOrder = d.Int(def, "canvasOrder", b.canvasOrder);
  // Runs after the value is read, so 0 and negative sizes are reported at the key itself, while 1
  // is the smallest size accepted.
  if (b.fontSize < 1) ctx.Fail(def["fontSize"], "\"fontSize\" must be 1 or more");
  std::string path = d.String(def, "phrases", "world/phrases.json");
  // The phrase file reports its own file and line; a missing file is named with the scene's.
  try {
    // The path is relative to the asset folder, and the loaded table is held by a shared pointer,
    // so it lives as long as any holder of that pointer.
    b.phrases = std::make_shared<PhraseTable>(PhraseTable::Load(ctx.engine().AssetPath(path)));
  } catch (const qe::AssetError& e) {
    ctx.Fail(def.contains("phrases") ? def["phrases"] : def, e.what());
  }
}

// "type" names the component in a scene file, so the zone's phrase code is written "phrase".
void LoadInfoPopup(GameObject& g, const Json& def, LoadContext& ctx) {
  ctx.doc().CheckKeys(def, {"phrase"}, "InfoPopup");
  InfoPopup& p = g.AddComponent<InfoPopup>();
  // A zone that leaves out "phrase" keeps the type InfoPopup starts with.
  p.type = ctx.doc().Int(def, "phrase", p.type);
}

void LoadFlashlight(GameObject& g, const Json& def, LoadContext& ctx) {
  ctx.doc().CheckKeys(def, {"lift"}, "FlashlightOverlay");
  FlashlightOverlay& f = g.AddComponent<FlashlightOverlay>();
  // The lift is read before the art is loaded, so LoadArt already sees the scene's value and not
  // the initial one.
  f.lift = ctx.doc().Float(def, "lift", f.lift);
  LoadArtOrFail(f, def, ctx);
}

}  // namespace

// The table is a function static: it is built on the first call, and every later call returns the
// same object. RegisterFieldLoader is given its address, which stays valid for the rest of the
// run. The other three tables below follow the same pattern.
const qe::TypeInfo& WarpToType() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "WarpTo";
    qe::TypeBuilder<WarpTo>(t)
        .field("changeToLevel", &WarpTo::changeToLevel)
        .field("PlayerControllerReference", &WarpTo::PlayerControllerReference);
    return t;
  }();
  return info;
}

// Has the same two field names as the WarpTo table but needs its own, because the member pointers
// belong to a different class. The name must differ too, as it tells the two kinds of zone apart.
const qe::TypeInfo& WarpToNormalType() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "WarpToNormal";
    qe::TypeBuilder<WarpToNormal>(t)
        .field("changeToLevel", &WarpToNormal::changeToLevel)
        .field("PlayerControllerReference", &WarpToNormal::PlayerControllerReference);
    return t;
  }();
  return info;
}

// Here the phrase code goes by its member name "type", while scene files write it as "phrase".
// That is why InfoPopup is registered with LoadInfoPopup and not with this table: a field loader
// would meet the key that already names the component.
const qe::TypeInfo& InfoPopupType() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "InfoPopup";
    qe::TypeBuilder<InfoPopup>(t)
        .field("playerControllerReference", &InfoPopup::playerControllerReference)
        .field("type", &InfoPopup::type);
    return t;
  }();
  return info;
}

// The hub handle is the only entry, as the bubble's position is worked out anew each frame and has
// no setting to store.
const qe::TypeInfo& TextPhrasesOffsetType() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "TextPhrasesOffset";
    qe::TypeBuilder<TextPhrasesOffset>(t).field("PlayerControllerReference",
                                                &TextPhrasesOffset::PlayerControllerReference);
    return t;
  }();
  return info;
}

void RegisterWorldComponents() {
  // The maps carry the small scene scripts too (the waterfall's splash zone), and the maps and
  // the world's templates their animals.
  RegisterPresentationComponents();
  // This call and the one before it stand outside the once guard, so they run on every call of
  // this function; the guard covers only the loaders registered below.
  RegisterWildlifeComponents();
  static std::once_flag once;
  // Repeated calls skip this block, and call_once makes a second thread wait until the first has
  // finished registering.
  std::call_once(once, [] {
    // A new world component needs a line here. Use a field loader if its table can be read
    // straight from the JSON, or a loader function if it needs art, another file or a key that
    // differs from the member's name.
    qe::SceneLoader::RegisterFieldLoader<WarpTo>(&WarpToType());
    qe::SceneLoader::RegisterFieldLoader<GoldPickup>(&GoldPickup::Type());
    qe::SceneLoader::RegisterFieldLoader<WarpToNormal>(&WarpToNormalType());
    qe::SceneLoader::RegisterLoader("InfoPopup", LoadInfoPopup);
    qe::SceneLoader::RegisterFieldLoader<TextPhrasesOffset>(&TextPhrasesOffsetType());
    qe::SceneLoader::RegisterLoader("SpeechBubble", LoadBubble);
    qe::SceneLoader::RegisterLoader("FlashlightOverlay", LoadFlashlight);
    // The string is what a scene file must write as "type"; the template argument alone decides
    // which class is built, so the two have to be kept in step by hand.
    RegisterOverlay<SunnyEffect>("SunnyEffect");
    RegisterOverlay<CloudEffect>("CloudEffect");
    RegisterOverlay<RainEffect>("RainEffect");
    RegisterOverlay<SnowEffect>("SnowEffect");
    RegisterOverlay<DownpourEffect>("DownpourEffect");
    RegisterOverlay<BlizzardEffect>("BlizzardEffect");
  });
}

// The hub's world fields and methods, in the order of their tables.
void RegisterWorldFields(qe::TypeBuilder<PlayerController>& b) {
  using P = PlayerController;
  // The saved flag is given below only to the three mayfly fields and the seven taken flags of the
  // cave gold. The mayfly's active flag, elapsed clock and length carry it together, so a hatch in
  // progress can be restored as a whole; the current level and the weather are listed without it.
  constexpr unsigned S = qe::kFieldSaved;
  // Maps and travel.
  b.field("currentLevelNumber", &P::currentLevelNumber)
      .field("BeaverPondLevel", &P::BeaverPondLevel)
      .field("AlpineLakeLevel", &P::AlpineLakeLevel)
      .field("RedrockCanyonLevel", &P::RedrockCanyonLevel)
      .field("FallsCreekLevel", &P::FallsCreekLevel)
      .field("PineCreekLevel", &P::PineCreekLevel)
      .field("ForestPondLevel", &P::ForestPondLevel)
      .field("RockyCanyonLevel", &P::RockyCanyonLevel)
      .field("CaveRockyCanyonLevel", &P::CaveRockyCanyonLevel)
      .field("CaveRedrockCanyonLevel", &P::CaveRedrockCanyonLevel)
      .field("CaveAlpineLakeLevel", &P::CaveAlpineLakeLevel)
      .field("BeaverPondLevelUnlocked", &P::BeaverPondLevelUnlocked)
      .field("AlpineLakeLevelUnlocked", &P::AlpineLakeLevelUnlocked)
      .field("RedrockCanyonLevelUnlocked", &P::RedrockCanyonLevelUnlocked)
      .field("FallsCreekLevelUnlocked", &P::FallsCreekLevelUnlocked)
      .field("PineCreekLevelUnlocked", &P::PineCreekLevelUnlocked)
      .field("ForestPondLevelUnlocked", &P::ForestPondLevelUnlocked)
      .field("RockyCanyonLevelUnlocked", &P::RockyCanyonLevelUnlocked)
      .field("BeaverPondWaterCollidersReference", &P::BeaverPondWaterCollidersReference)
      .field("AlpineLakeWaterCollidersReference", &P::AlpineLakeWaterCollidersReference)
      .field("RedrockCanyonWaterCollidersReference", &P::RedrockCanyonWaterCollidersReference)
      .field("FallsCreekWaterCollidersReference", &P::FallsCreekWaterCollidersReference)
      .field("PineCreekWaterCollidersReference", &P::PineCreekWaterCollidersReference)
      .field("ForestPondWaterCollidersReference", &P::ForestPondWaterCollidersReference)
      .field("RockyCanyonWaterCollidersReference", &P::RockyCanyonWaterCollidersReference)
      .field("ReferenceToFlashLightOverlay", &P::ReferenceToFlashLightOverlay)
      .field("referenceToBigFootInScene", &P::referenceToBigFootInScene)
      .field("bigFootPrefab", &P::bigFootPrefab)
      .field("bigFootCanSpawn", &P::bigFootCanSpawn)
      .field("stalagmitePhraseSpoken", &P::stalagmitePhraseSpoken);
  // Weather and mayfly hatch.
  b.field("weatherState", &P::weatherState)
      .field("isDownPour", &P::isDownPour)
      .field("oddsOfFishSurfacing", &P::oddsOfFishSurfacing)
      .field("clockCounterSinceWeatherChange", &P::clockCounterSinceWeatherChange)
      .field("lengthOfWeatherChangeInMinutes", &P::lengthOfWeatherChangeInMinutes)
      .field("mayflyIsActive", &P::mayflyIsActive, S)
      .field("clockCounterSinceMayflyActivated", &P::clockCounterSinceMayflyActivated, S)
      .field("lengthOfMayFlyInMinutes", &P::lengthOfMayFlyInMinutes, S)
      .field("timeInAlpineWithoutACoatCounter", &P::timeInAlpineWithoutACoatCounter)
      .field("rainEffectReference", &P::rainEffectReference)
      .field("snowEffectReference", &P::snowEffectReference)
      .field("cloudEffectReference", &P::cloudEffectReference)
      .field("sunnyEffectReference", &P::sunnyEffectReference)
      .field("blizzardEffectReference", &P::blizzardEffectReference)
      .field("downpourEffectReference", &P::downpourEffectReference)
      .field("WeatherIconReference", &P::WeatherIconReference)
      .field("WeatherTextReference", &P::WeatherTextReference)
      .field("mayFlyIconReference", &P::mayFlyIconReference);
  // Speech bubble.
  b.field("TextPhrasesReference", &P::TextPhrasesReference)
      .field("textPhrasesState", &P::textPhrasesState)
      .field("counterTextPhrases", &P::counterTextPhrases)
      .field("numberTimesClick1", &P::numberTimesClick1)
      .field("numberTimesClick2", &P::numberTimesClick2)
      .field("totalNumberOfSwipesSincePressingDown", &P::totalNumberOfSwipesSincePressingDown);
  // Gold pickups of the caves: the taken flags are saved.
  b.field("pickedUp5GoldInRockyCanyonCave", &P::pickedUp5GoldInRockyCanyonCave, S)
      .field("pickedUp3GoldInRedrockCanyonCave", &P::pickedUp3GoldInRedrockCanyonCave, S)
      .field("pickedUp2GoldInAlpineLakeCave", &P::pickedUp2GoldInAlpineLakeCave, S)
      .field("pickedUp2GoldInAlpineLakeCave2", &P::pickedUp2GoldInAlpineLakeCave2, S)
      .field("pickedUp2GoldInAlpineLakeCave3", &P::pickedUp2GoldInAlpineLakeCave3, S)
      .field("pickedUp2GoldInAlpineLakeCave4", &P::pickedUp2GoldInAlpineLakeCave4, S)
      .field("pickedUp2GoldInAlpineLakeCave5", &P::pickedUp2GoldInAlpineLakeCave5, S)
      .field("referenceTo5GoldInRockyCanyonCave", &P::referenceTo5GoldInRockyCanyonCave)
      .field("referenceTo3GoldInRedrockCanyonCave", &P::referenceTo3GoldInRedrockCanyonCave)
      .field("referenceTo2GoldInAlpineLakeCave", &P::referenceTo2GoldInAlpineLakeCave)
      .field("referenceTo2GoldInAlpineLakeCave2", &P::referenceTo2GoldInAlpineLakeCave2)
      .field("referenceTo2GoldInAlpineLakeCave3", &P::referenceTo2GoldInAlpineLakeCave3)
      .field("referenceTo2GoldInAlpineLakeCave4", &P::referenceTo2GoldInAlpineLakeCave4)
      .field("referenceTo2GoldInAlpineLakeCave5", &P::referenceTo2GoldInAlpineLakeCave5);

  // The strings are the keys of the table and are separate from the C++ names. Renaming a method
  // in the code does not change its entry, so anything that looks it up by string depends on the
  // text here.
  b.method("SwitchToLevel", &P::SwitchToLevel)
      .method("DeactivateAllLevels", &P::DeactivateAllLevels)
      .method("SetIfLevelsUnlocked", &P::SetIfLevelsUnlocked)
      .method("IfOwnBootsDisableTagShallowWater", &P::IfOwnBootsDisableTagShallowWater)
      .method("RandomlyChangeWeatherState", &P::RandomlyChangeWeatherState)
      .method("SetWeather", &P::SetWeather)
      .method("SetMayflyState", &P::SetMayflyState)
      .method("ClickedOnWeatherIcon", &P::ClickedOnWeatherIcon)
      .method("ClickedOnMayFlyIcon", &P::ClickedOnMayFlyIcon)
      .method("SetTextPhrasesState", &P::SetTextPhrasesState)
      .method("InfoTextAfterTime", &P::InfoTextAfterTime);
}

}  // namespace game
