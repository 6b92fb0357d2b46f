#include "game/wildlife/WildlifeComponents.h"

#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/wildlife/BirdFlockAI.h"
#include "game/wildlife/ButterflyAI.h"

namespace game {

void RegisterWildlifeComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    qe::SceneLoader::RegisterFieldLoader<BirdFlockAI>(&BirdFlockAI::Type());
    qe::SceneLoader::RegisterFieldLoader<ButterflyAI>(&ButterflyAI::Type());
  });
}

void RegisterWildlife(qe::Engine& engine) {
  engine.scene().ForEachObject([&](qe::GameObject& g) {
    if (auto* f = g.GetComponent<BirdFlockAI>())
      engine.registry().Register(f->baseRef(), &BirdFlockAI::Type());
    if (auto* b = g.GetComponent<ButterflyAI>())
      engine.registry().Register(b->baseRef(), &ButterflyAI::Type());
  });
}

}  // namespace game
