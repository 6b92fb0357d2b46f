#include "game/screens/ScreensSetup.h"

#include <functional>

#include "engine/core/JsonDocument.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/core/PlayerController.h"
#include "game/screens/ScreenNames.h"

namespace game {

namespace {

void ForSubtree(qe::GameObject& g, const std::function<void(qe::GameObject&)>& fn) {
  fn(g);
  for (const qe::ObjectRef& c : g.children())
    if (qe::GameObject* child = c.get()) ForSubtree(*child, fn);
}

// Pressed pictures are not part of the button's scene entry; a frame named like the
// normal one with "_pressed" appended stands for it.
void ApplyPressedArt(qe::Engine& engine, qe::GameObject& root) {
  ForSubtree(root, [&](qe::GameObject& g) {
    auto* button = g.GetComponent<qe::UIButton>();
    auto* image = g.GetComponent<qe::UIImage>();
    if (!button || !image || !image->sprite || image->sprite->name.empty()) return;
    std::string ignored;
    if (qe::SpritePtr pressed =
            engine.renderer().sprites().TryGet(image->sprite->name + "_pressed", &ignored)) {
      button->pressedSprite = pressed;
      button->pressedColor = qe::Color::White();
    }
  });
}

qe::ObjectRef FindInSubtree(qe::GameObject& root, const std::string& name) {
  qe::ObjectRef found;
  ForSubtree(root, [&](qe::GameObject& g) {
    if (!found && g.name() == name) found = g.ref();
  });
  return found;
}

// Names are looked up among the interface's own objects, so a map or overlay that happens to
// share a name cannot be bound by mistake.
void BindHub(qe::Engine& engine, qe::GameObject& canvas, PlayerController& hub) {
  const std::string path = engine.AssetPath("ui/hub_references.json");
  qe::JsonDocument doc = qe::JsonDocument::Load(path);
  doc.CheckKeys(doc.root(), {"references", "spriteLists"});
  const qe::TypeInfo& type = PlayerControllerType();
  if (auto it = doc.root().find("references"); it != doc.root().end()) {
    if (!it->is_object()) doc.Fail(*it, "\"references\" must map hub fields to object names");
    for (auto& [field, name] : it->items()) {
      const qe::FieldInfo* f = type.FindField(field);
      if (!f || f->type != qe::ValueType::Object)
        doc.Fail(name, "the hub has no object reference \"" + field + "\"");
      if (!name.is_string()) doc.Fail(name, "\"" + field + "\" must be an object name");
      qe::ObjectRef target = FindInSubtree(canvas, name.get<std::string>());
      if (!target) doc.Fail(name, "no interface object named \"" + name.get<std::string>() + "\"");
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

void ReadSettings(qe::Engine& engine, PlayerController& hub) {
  qe::JsonDocument doc = qe::JsonDocument::Load(engine.AssetPath(kScreenSettingsFile));
  doc.CheckKeys(doc.root(), {"privacyPolicyUrl", "termsOfServiceUrl"});
  hub.privacyPolicyUrl = doc.String(doc.root(), "privacyPolicyUrl", "");
  hub.termsOfServiceUrl = doc.String(doc.root(), "termsOfServiceUrl", "");
  if (hub.privacyPolicyUrl.empty() || hub.termsOfServiceUrl.empty())
    doc.Fail(doc.root(), "both link addresses are needed");
}

}  // namespace

bool LoadScreens(qe::Engine& engine, PlayerController* hub, std::string* error) {
  try {
    qe::ObjectRef canvas;
    for (const char* file : kScreenFiles) {
      std::vector<qe::ObjectRef> made =
          qe::SceneLoader::LoadFile(engine, engine.AssetPath(file), canvas);
      if (!canvas) {
        // The first file holds the canvas that every later file is loaded under.
        if (made.size() != 1 || made[0]->name() != kScreenCanvasName)
          throw qe::AssetError(engine.AssetPath(file) + ": expected one object named \"" +
                               kScreenCanvasName + "\"");
        canvas = made[0];
      }
    }
    ApplyPressedArt(engine, *canvas);
    if (hub) {
      BindHub(engine, *canvas, *hub);
      ReadSettings(engine, *hub);
    }
  } catch (const qe::AssetError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace game
