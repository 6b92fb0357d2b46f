/*
 * Connects the fish components to the scene loader, so that map files can create them. Six
 * components load through their own field tables; FishAppearance and FishShore have hand-written
 * loaders, the former because it must turn file names into animator controllers.
 */
#include "game/fish/FishComponents.h"

#include <mutex>

#include "engine/Engine.h"
#include "engine/core/SceneLoader.h"
#include "game/fish/FishAppearance.h"
#include "game/fish/FishSenses.h"
#include "game/fish/FishShore.h"
#include "game/fish/FishSpawner.h"
#include "game/fish/LiveFish.h"
#include "game/wildlife/WildlifeComponents.h"

namespace game {

namespace {

// Must match the number of fishType values in use, because FishAppearance::Start indexes the
// loaded controllers by fishType. A list in another order would give fish the wrong animations.
constexpr int kSpeciesCount = 9;

// {"type": "FishAppearance", "controllers": [one animator controller per species, in order]}
void LoadAppearance(qe::GameObject& g, const qe::Json& def, qe::LoadContext& ctx) {
  const qe::JsonDocument& d = ctx.doc();
  d.CheckKeys(def, {"controllers"}, "FishAppearance");
  const qe::Json& list = d.Require(def, "controllers");
  // The array test comes first, so the size is compared only for a real list.
  if (!list.is_array() || list.size() != kSpeciesCount)
    ctx.Fail(list, "\"controllers\" must list " + std::to_string(kSpeciesCount) +
                       " animator controllers, one per species in order");
  auto& c = g.AddComponent<FishAppearance>();
  qe::SpriteLibrary& sprites = ctx.engine().renderer().sprites();
  for (const qe::Json& path : list) {
    if (!path.is_string()) ctx.Fail(path, "a controller is a file name");
    try {
      c.controllers.push_back(
          qe::AnimatorController::LoadFile(sprites.ResolvePath(path.get<std::string>()), sprites));
    } catch (const qe::AssetError& err) {
      // An asset failure is reported against the path entry that caused it, which points the
      // message at the right place in the scene file.
      ctx.Fail(path, err.what());
    }
  }
}

void LoadShore(qe::GameObject& g, const qe::Json& def, qe::LoadContext& ctx) {
  ctx.doc().CheckKeys(def, {}, "FishShore");
  g.AddComponent<FishShore>();
}

}  // namespace

void RegisterFishComponents() {
  // The fish scene holds the beaver pond's animal templates too.
  RegisterWildlifeComponents();
  static std::once_flag once;
  // Repeated calls register the fish loaders only once, even from several threads. The wildlife
  // call above sits outside this guard and runs each time.
  std::call_once(once, [] {
    qe::SceneLoader::RegisterFieldLoader<FishSpawner>(&FishSpawner::Type());
    qe::SceneLoader::RegisterFieldLoader<LiveFish>(&LiveFish::Type());
    qe::SceneLoader::RegisterFieldLoader<FishBiteDetectRadius>(&FishBiteDetectRadius::Type());
    qe::SceneLoader::RegisterFieldLoader<FishDetection>(&FishDetection::Type());
    qe::SceneLoader::RegisterFieldLoader<FishSpookedRadius>(&FishSpookedRadius::Type());
    qe::SceneLoader::RegisterFieldLoader<PlayerSpookFish>(&PlayerSpookFish::Type());
    qe::SceneLoader::RegisterLoader("FishAppearance", LoadAppearance);
    qe::SceneLoader::RegisterLoader("FishShore", LoadShore);
  });
}

}  // namespace game
