#include "game/fish/FishSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/core/HubReferences.h"
#include "game/fish/FishSpawner.h"
#include "game/fish/LiveFish.h"

namespace game {

bool LoadFish(qe::Engine& engine, PlayerController& hub, std::string* error) {
  try {
    std::vector<qe::ObjectRef> made =
        qe::SceneLoader::LoadFile(engine, engine.AssetPath("scenes/fish.json"));
    BindHubReferences(engine, hub, "fish/hub_references.json", made);
    // The console reaches every spawner and, through the templates, every fish they make.
    engine.scene().ForEachObject([&](qe::GameObject& g) {
      if (auto* f = g.GetComponent<LiveFish>())
        engine.registry().Register(f->baseRef(), &LiveFish::Type());
      if (auto* s = g.GetComponent<FishSpawner>())
        engine.registry().Register(s->baseRef(), &FishSpawner::Type());
    });
  } catch (const qe::AssetError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace game
