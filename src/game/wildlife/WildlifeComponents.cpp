/*
 * Connects the animals and the trees to the engine in two stages. RegisterWildlifeComponents
 * teaches the scene loader to build them and has to run before a scene that uses them is loaded;
 * RegisterWildlife then walks the loaded scene and enters each one in the engine's registry. Both
 * rely on the same Type() tables.
 */
#include "game/wildlife/WildlifeComponents.h"

#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/presentation/PresentationComponents.h"
#include "game/wildlife/BirdFlockAI.h"
#include "game/wildlife/ButterflyAI.h"
#include "game/wildlife/LandNPCAI.h"
#include "game/wildlife/NPCAI.h"
#include "game/world/TreeCode.h"

namespace game {

void RegisterWildlifeComponents() {
  RegisterPresentationComponents();  // every animal is sorted by the height of its feet
  // Repeated calls are harmless here: the loaders below are registered once per process.
  static std::once_flag once;
  std::call_once(once, [] {
    qe::SceneLoader::RegisterFieldLoader<BirdFlockAI>(&BirdFlockAI::Type());
    qe::SceneLoader::RegisterFieldLoader<ButterflyAI>(&ButterflyAI::Type());
    qe::SceneLoader::RegisterFieldLoader<NPCAI>(&NPCAI::Type());
    qe::SceneLoader::RegisterFieldLoader<TreeCode>(&TreeCode::Type());
    // "type" names the component in a scene file, so the animal's kind goes by "npcType".
    qe::SceneLoader::RegisterLoader(
        "LandNPCAI", [](qe::GameObject& g, const qe::Json& def, qe::LoadContext& ctx) {
          auto& a = g.AddComponent<LandNPCAI>();
          qe::SceneLoader::ApplyFields(a, LandNPCAI::Type(), def, ctx, {"npcType"});
          // Without the key the animal keeps its default kind, Rabbit.
          if (auto it = def.find("npcType"); it != def.end()) {
            // The order has to match the landNpcTypes constants, because the index found is stored
            // as the type: "Elk" is at 2, as is landNpcTypes::Elk.
            static const char* kinds[] = {"Rabbit", "Squirrel", "Elk", "BirdFlock", "Bigfoot"};
            int found = -1;
            for (int k = 0; k < 5; ++k)
              if (it->is_string() && it->get<std::string>() == kinds[k]) found = k;
            if (found < 0)
              ctx.Fail(*it, "\"npcType\" is one of Rabbit, Squirrel, Elk, BirdFlock, Bigfoot");
            a.type = found;
          }
        });
  });
}

// Covers only the objects in the scene at the time of the call, so one added later has to be
// registered separately.
void RegisterWildlife(qe::Engine& engine) {
  engine.scene().ForEachObject([&](qe::GameObject& g) {
    if (auto* f = g.GetComponent<BirdFlockAI>())
      engine.registry().Register(f->baseRef(), &BirdFlockAI::Type());
    if (auto* b = g.GetComponent<ButterflyAI>())
      engine.registry().Register(b->baseRef(), &ButterflyAI::Type());
    if (auto* n = g.GetComponent<NPCAI>()) engine.registry().Register(n->baseRef(), &NPCAI::Type());
    if (auto* t = g.GetComponent<TreeCode>())
      engine.registry().Register(t->baseRef(), &TreeCode::Type());
    if (auto* l = g.GetComponent<LandNPCAI>())
      engine.registry().Register(l->baseRef(), &LandNPCAI::Type());
  });
}

}  // namespace game
