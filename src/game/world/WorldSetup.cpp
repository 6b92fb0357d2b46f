#include "game/world/WorldSetup.h"

#include <utility>

#include "engine/core/JsonDocument.h"
#include "engine/core/SceneLoader.h"
#include "game/core/PlayerController.h"

namespace game {

namespace {

qe::ObjectRef FindIn(const std::vector<qe::ObjectRef>& roots, const std::string& name) {
  qe::ObjectRef found;
  std::function<void(qe::GameObject&)> visit = [&](qe::GameObject& g) {
    if (found) return;
    if (g.name() == name) {
      found = g.ref();
      return;
    }
    for (const qe::ObjectRef& c : g.children())
      if (c) visit(*c);
  };
  for (const qe::ObjectRef& r : roots)
    if (r) visit(*r);
  return found;
}

void BindHub(qe::Engine& engine, const std::vector<qe::ObjectRef>& made, PlayerController& hub) {
  qe::JsonDocument doc = qe::JsonDocument::Load(engine.AssetPath("world/hub_references.json"));
  doc.CheckKeys(doc.root(), {"references", "spriteLists"}, "the world's hub references");
  const qe::TypeInfo& type = PlayerControllerType();
  if (auto it = doc.root().find("references"); it != doc.root().end()) {
    if (!it->is_object()) doc.Fail(*it, "\"references\" must map hub fields to object names");
    for (auto& [field, name] : it->items()) {
      const qe::FieldInfo* f = type.FindField(field);
      if (!f || f->type != qe::ValueType::Object)
        doc.Fail(name, "the hub has no object reference \"" + field + "\"");
      if (!name.is_string()) doc.Fail(name, "\"" + field + "\" must be an object name");
      // Only the world file's own objects, so a map object of the same name is never bound.
      qe::ObjectRef target = FindIn(made, name.get<std::string>());
      if (!target)
        doc.Fail(name, "no object named \"" + name.get<std::string>() + "\" in scenes/world.json");
      f->set(hub, qe::Value(target));
    }
  }
  if (auto it = doc.root().find("spriteLists"); it != doc.root().end()) {
    if (!it->is_object()) doc.Fail(*it, "\"spriteLists\" must map hub lists to sprite names");
    for (auto& [field, names] : it->items()) {
      HubSpriteList list = FindHubSpriteList(field);
      if (!list) doc.Fail(names, "the hub has no sprite list \"" + field + "\"");
      if (!names.is_array()) doc.Fail(names, "\"" + field + "\" must be a list of sprite names");
      std::vector<qe::SpritePtr> sprites;
      for (auto& n : names) {
        if (!n.is_string()) doc.Fail(n, "a sprite name must be a string");
        std::string err;
        qe::SpritePtr s = engine.renderer().sprites().TryGet(n.get<std::string>(), &err);
        if (!s) doc.Fail(n, err);
        sprites.push_back(std::move(s));
      }
      hub.*list = std::move(sprites);
    }
  }
}

}  // namespace

void BindLevels(qe::Engine& engine, PlayerController& hub) {
  using P = PlayerController;
  static const std::pair<qe::ObjectRef P::*, const char*> kNames[] = {
      {&P::BeaverPondLevel, "Beaver Pond Level"},
      {&P::AlpineLakeLevel, "Alpine Lake Level"},
      {&P::RedrockCanyonLevel, "Redrock Canyon Level"},
      {&P::FallsCreekLevel, "Falls Creek Level"},
      {&P::PineCreekLevel, "Pine Creek Level"},
      {&P::ForestPondLevel, "Forest Pond Level"},
      {&P::RockyCanyonLevel, "Rocky Canyon Level"},
      {&P::CaveRockyCanyonLevel, "Cave Rocky Canyon Level"},
      {&P::CaveRedrockCanyonLevel, "Cave Redrock Canyon Level"},
      {&P::CaveAlpineLakeLevel, "Cave Alpine Lake Level"},
      {&P::BeaverPondWaterCollidersReference, "Beaver Pond Water"},
      {&P::AlpineLakeWaterCollidersReference, "Alpine Lake Water"},
      {&P::RedrockCanyonWaterCollidersReference, "Redrock Canyon Water"},
      {&P::FallsCreekWaterCollidersReference, "Falls Creek Water"},
      {&P::PineCreekWaterCollidersReference, "Pine Creek Water"},
      {&P::ForestPondWaterCollidersReference, "Forest Pond Water"},
      {&P::RockyCanyonWaterCollidersReference, "Rocky Canyon Water"},
  };
  for (const auto& [field, name] : kNames)
    if (!(hub.*field))
      if (qe::ObjectRef r = engine.scene().Find(name)) hub.*field = r;
}

bool LoadWorld(qe::Engine& engine, PlayerController& hub, std::string* error) {
  try {
    std::vector<qe::ObjectRef> made =
        qe::SceneLoader::LoadFile(engine, engine.AssetPath("scenes/world.json"));
    BindHub(engine, made, hub);
    BindLevels(engine, hub);
  } catch (const qe::AssetError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace game
