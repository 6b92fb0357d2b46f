/*
 * Puts the world's own objects into the scene and points the hub's references at the maps'
 * content. LoadWorld reads the world scene first, because the objects it makes are handed to the
 * step that binds the reference file. BindLevels then looks up levels, water sets and cave gold by
 * object name, skipping fields already set, so an earlier binding wins.
 */
#include "game/world/WorldSetup.h"

#include <utility>

#include "engine/core/JsonDocument.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/core/HubReferences.h"
#include "game/core/PlayerController.h"
#include "game/world/GoldPickup.h"
#include "game/world/MapFiles.h"

namespace game {

void BindLevels(qe::Engine& engine, PlayerController& hub) {
  using P = PlayerController;
  for (const MapFile& m : kMapFiles) {
    // Only an empty field is looked up, so a repeated call picks up content that has appeared
    // since and keeps the rest.
    if (!(hub.*m.level))
      if (qe::ObjectRef r = engine.scene().Find(m.levelObject)) hub.*m.level = r;
    // A map without water has a null member pointer here; it must be tested first, as reading the
    // hub through it is undefined.
    if (m.water && !(hub.*m.water))
      if (qe::ObjectRef r = engine.scene().Find(m.waterObject)) hub.*m.water = r;
  }
  static const std::pair<qe::ObjectRef P::*, const char*> kNames[] = {
      {&P::referenceToTutorialCurrents, "Falls Creek Currents"},
      {&P::referenceTo5GoldInRockyCanyonCave, "5 Gold Rocky Canyon Cave"},
      {&P::referenceTo3GoldInRedrockCanyonCave, "3 Gold Redrock Canyon Cave"},
      {&P::referenceTo2GoldInAlpineLakeCave, "2 Gold Alpine Lake Cave"},
      {&P::referenceTo2GoldInAlpineLakeCave2, "2 Gold Alpine Lake Cave 2"},
      {&P::referenceTo2GoldInAlpineLakeCave3, "2 Gold Alpine Lake Cave 3"},
      {&P::referenceTo2GoldInAlpineLakeCave4, "2 Gold Alpine Lake Cave 4"},
      {&P::referenceTo2GoldInAlpineLakeCave5, "2 Gold Alpine Lake Cave 5"},
  };
  for (const auto& [field, name] : kNames)
    if (!(hub.*field))
      if (qe::ObjectRef r = engine.scene().Find(name)) hub.*field = r;
}

bool LoadWorld(qe::Engine& engine, PlayerController& hub, std::string* error) {
  try {
    std::vector<qe::ObjectRef> made =
        qe::SceneLoader::LoadFile(engine, engine.AssetPath("scenes/world.json"));
    BindHubReferences(engine, hub, "world/hub_references.json", made);
    BindLevels(engine, hub);
    // The console reaches every gold pile while its cave is the current map.
    engine.scene().ForEachObject([&](qe::GameObject& g) {
      if (auto* gold = g.GetComponent<GoldPickup>())
        engine.registry().Register(gold->baseRef(), &GoldPickup::Type());
    });
  } catch (const qe::AssetError& e) {
    // Only an AssetError becomes false and a message; other exceptions pass through to the caller.
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace game
