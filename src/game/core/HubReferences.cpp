/*
 * Reads a content file and fills the hub's members by name: single object references, object lists
 * and sprite lists, each section being optional. Single fields are found in PlayerControllerType,
 * lists through pointers to members, and FindUnder turns object names into objects, so the roots
 * must already be loaded. Entries are written as they are read, so a failure partway leaves the
 * earlier ones bound.
 */
#include "game/core/HubReferences.h"

#include <functional>

#include "engine/Engine.h"
#include "engine/core/JsonDocument.h"
#include "game/core/PlayerController.h"

namespace game {

qe::ObjectRef FindUnder(const std::vector<qe::ObjectRef>& roots, const std::string& name) {
  qe::ObjectRef found;
  std::function<void(qe::GameObject&)> visit = [&](qe::GameObject& g) {
    // Once a match is found the remaining visits return at once, so the first of several equal
    // names wins. An object is tested before its children, and its whole subtree before its next
    // sibling.
    if (found) return;
    if (g.name() == name) {
      found = g.ref();
      return;
    }
    for (const qe::ObjectRef& c : g.children())
      if (qe::GameObject* child = c.get()) visit(*child);
  };
  // Handles whose object is gone give null and are passed over.
  for (const qe::ObjectRef& r : roots)
    if (qe::GameObject* g = r.get()) visit(*g);
  return found;
}

void BindHubReferences(qe::Engine& engine, PlayerController& hub, const std::string& relativePath,
                       const std::vector<qe::ObjectRef>& roots) {
  qe::JsonDocument doc = qe::JsonDocument::Load(engine.AssetPath(relativePath));
  doc.CheckKeys(doc.root(), {"references", "objectLists", "spriteLists"});
  const qe::TypeInfo& type = PlayerControllerType();
  if (auto it = doc.root().find("references"); it != doc.root().end()) {
    if (!it->is_object()) doc.Fail(*it, "\"references\" must map hub fields to object names");
    for (auto& [field, name] : it->items()) {
      const qe::FieldInfo* f = type.FindField(field);
      // A field that exists but holds something else, such as a number, is refused with the same
      // message as an unknown one.
      if (!f || f->type != qe::ValueType::Object)
        doc.Fail(name, "the hub has no object reference \"" + field + "\"");
      if (!name.is_string()) doc.Fail(name, "\"" + field + "\" must be an object name");
      qe::ObjectRef target = FindUnder(roots, name.get<std::string>());
      // Unlike the references LoadHub puts aside, these must resolve immediately.
      if (!target)
        doc.Fail(name, "no object named \"" + name.get<std::string>() + "\" among those loaded");
      f->set(hub, qe::Value(target));
    }
  }
  if (auto it = doc.root().find("objectLists"); it != doc.root().end()) {
    if (!it->is_object()) doc.Fail(*it, "\"objectLists\" must map hub lists to object names");
    for (auto& [field, names] : it->items()) {
      HubObjectList list = FindHubObjectList(field);
      if (!list) doc.Fail(names, "the hub has no object list \"" + field + "\"");
      if (!names.is_array()) doc.Fail(names, "\"" + field + "\" must be a list of object names");
      std::vector<qe::ObjectRef> objects;
      for (auto& n : names) {
        if (!n.is_string()) doc.Fail(n, "an object name must be a string");
        qe::ObjectRef target = FindUnder(roots, n.get<std::string>());
        if (!target)
          doc.Fail(n, "no object named \"" + n.get<std::string>() + "\" among those loaded");
        objects.push_back(target);
      }
      // Assigned only after all its names are found, so a bad name leaves the old list whole. File
      // order becomes index order, a repeated name gives the same object twice, and an empty array
      // clears the list.
      hub.*list = std::move(objects);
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
        // TryGet supplies the reason in err, and Fail adds the place of the offending name.
        if (!s) doc.Fail(n, err);
        sprites.push_back(std::move(s));
      }
      hub.*list = std::move(sprites);
    }
  }
}

}  // namespace game
