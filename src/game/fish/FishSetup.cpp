#include "game/fish/FishSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/core/HubReferences.h"
#include "game/core/PlayerController.h"
#include "game/fish/FishSpawner.h"
#include "game/fish/LiveFish.h"

namespace game {

namespace {

// fish/fish_names.json: the species in order, each with the name the code knows it by, checked
// against the code's list so the two can never drift apart.
void LoadSpeciesNames(qe::Engine& engine, PlayerController& hub) {
  qe::JsonDocument doc = qe::JsonDocument::Load(engine.AssetPath("fish/fish_names.json"));
  doc.CheckKeys(doc.root(), {"species"});
  const qe::Json& list = doc.Require(doc.root(), "species");
  if (!list.is_array() || list.size() != static_cast<size_t>(kFishTypeCount))
    doc.Fail(list, "\"species\" must list the " + std::to_string(kFishTypeCount) + " species");
  hub.speciesChineseNames.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    const qe::Json& s = list[i];
    if (!s.is_object()) doc.Fail(s, "a species is {\"name\", \"chinese\"}");
    doc.CheckKeys(s, {"name", "chinese"});
    if (doc.String(s, "name", "") != kFishTypeNames[i])
      doc.Fail(s, std::string("species ") + std::to_string(i) + " must be \"" + kFishTypeNames[i] +
                      "\"");
    hub.speciesChineseNames.push_back(doc.String(s, "chinese", ""));
  }
}

}  // namespace

bool LoadFish(qe::Engine& engine, PlayerController& hub, std::string* error) {
  try {
    std::vector<qe::ObjectRef> made =
        qe::SceneLoader::LoadFile(engine, engine.AssetPath("scenes/fish.json"));
    BindHubReferences(engine, hub, "fish/hub_references.json", made);
    LoadSpeciesNames(engine, hub);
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
