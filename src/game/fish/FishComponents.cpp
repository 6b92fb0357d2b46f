#include "game/fish/FishComponents.h"

#include <mutex>

#include "engine/core/SceneLoader.h"
#include "game/fish/FishSenses.h"
#include "game/fish/FishSpawner.h"
#include "game/fish/LiveFish.h"

namespace game {

void RegisterFishComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    qe::SceneLoader::RegisterFieldLoader<FishSpawner>(&FishSpawner::Type());
    qe::SceneLoader::RegisterFieldLoader<LiveFish>(&LiveFish::Type());
    qe::SceneLoader::RegisterFieldLoader<FishBiteDetectRadius>(&FishBiteDetectRadius::Type());
    qe::SceneLoader::RegisterFieldLoader<FishDetection>(&FishDetection::Type());
    qe::SceneLoader::RegisterFieldLoader<FishSpookedRadius>(&FishSpookedRadius::Type());
    qe::SceneLoader::RegisterFieldLoader<PlayerSpookFish>(&PlayerSpookFish::Type());
  });
}

}  // namespace game
