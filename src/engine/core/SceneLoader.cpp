/*
 * Turns a parsed scene document into live objects in two phases. Load first builds each tree
 * through LoadObject with the objects switched off, while component loaders fill in fields and
 * queue references to objects by name in the shared LoadContext. Only when the whole tree exists
 * does it resolve those names, and only then does it switch objects on, so components wake with
 * their references set. Component types are found by name in one process-wide table, which must be
 * filled before a scene that uses them is loaded.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>

#include "engine/Engine.h"

namespace qe {

void LoadContext::ResolveLater(const Json& node, std::string objectName,
                               std::function<void(ObjectRef)> set) {
  // Keeps the address of the node for a later error message, so the document must outlive this
  // context.
  pending_.push_back({&node, std::move(objectName), std::move(set)});
}

void LoadContext::ResolvePending() {
  for (auto& p : pending_) {
    // The search covers the whole scene, not just this document, and takes the first match in
    // hierarchy order. An object that was there earlier can therefore win over a new one of the
    // same name.
    ObjectRef r = engine_.scene().Find(p.name);
    if (!r) Fail(*p.node, "no object named \"" + p.name + "\"");
    // A setter must not call ResolveLater: growing pending_ here would invalidate the loop.
    p.set(r);
  }
  pending_.clear();
}

std::map<std::string, ComponentLoader>& SceneLoader::Loaders() {
  // Built on first use, so a loader can register during static initialisation whatever order the
  // source files are initialised in.
  static std::map<std::string, ComponentLoader> loaders;
  return loaders;
}

void SceneLoader::RegisterLoader(const std::string& type, ComponentLoader loader) {
  // Registering a name again replaces its earlier loader.
  Loaders()[type] = std::move(loader);
}

bool SceneLoader::HasLoader(const std::string& type) {
  return Loaders().count(type) > 0;
}

void SceneLoader::ApplyFields(Component& c, const TypeInfo& info, const Json& def, LoadContext& ctx,
                              std::initializer_list<std::string_view> skip) {
  for (auto& [key, value] : def.items()) {
    // "comment" is accepted on a component as a note and sets nothing.
    if (key == "type" || key == "comment") continue;
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    const FieldInfo* f = info.FindField(key);
    // A misspelt key stops the load instead of leaving the field at its default unnoticed.
    if (!f) ctx.Fail(value, info.name + " has no field \"" + key + "\"");
    // Bindings named explicitly: older compilers cannot capture them implicitly.
    auto bad = [&ctx, f, &key = key, &value = value] {
      // Fail does not return, so the cases below can read the value straight after a check without
      // a branch.
      ctx.Fail(value, "\"" + key + "\" must be " + ValueTypeName(f->type));
    };
    Value v;
    switch (f->type) {
      case ValueType::Bool:
        if (!value.is_boolean()) bad();
        v = value.get<bool>();
        break;
      case ValueType::Int:
        // 3 is accepted but 3.0 is not, whereas the float and double cases take either.
        if (!value.is_number_integer()) bad();
        v = value.get<int>();
        break;
      case ValueType::Float:
        if (!value.is_number()) bad();
        v = value.get<float>();
        break;
      case ValueType::Double:
        if (!value.is_number()) bad();
        v = value.get<double>();
        break;
      case ValueType::String:
        if (!value.is_string()) bad();
        v = value.get<std::string>();
        break;
      case ValueType::Vec2:
        v = ctx.doc().Vector2(value);
        break;
      case ValueType::Vec3: {
        if (!value.is_array() || (value.size() != 2 && value.size() != 3)) bad();
        for (auto& e : value)
          if (!e.is_number()) bad();
        // [1, 2] gives (1, 2, 0).
        v = Vec3{value[0].get<float>(), value[1].get<float>(),
                 value.size() == 3 ? value[2].get<float>() : 0.0f};
        break;
      }
      case ValueType::Object: {
        if (value.is_null()) {
          // An explicit null clears the reference at once, as there is no name to wait for. The
          // continue skips the shared set at the end of the loop, since v is still unset.
          f->set(c, Value(ObjectRef{}));
          continue;
        }
        if (!value.is_string()) bad();
        // The setter runs after the rest of the document is loaded, so it holds a handle and does
        // nothing if the component is gone by then. The field info is held by plain pointer and
        // must live until ResolvePending.
        Ref<Component> self = c.baseRef();
        ctx.ResolveLater(value, value.get<std::string>(), [self, f](ObjectRef r) {
          if (Component* comp = self.get()) f->set(*comp, Value(r));
        });
        continue;
      }
    }
    f->set(c, v);
  }
}

ObjectRef SceneLoader::LoadObject(const Json& def, ObjectRef parent, LoadContext& ctx) {
  const JsonDocument& doc = ctx.doc();
  if (!def.is_object()) ctx.Fail(def, "an object definition must be a JSON object");
  doc.CheckKeys(def, {"name", "tag", "layer", "active", "position", "z", "rotation", "scale",
                      "components", "children"});
  std::string name = doc.String(def, "name", "");
  if (name.empty()) ctx.Fail(def, "every object needs a \"name\"");
  ObjectRef ref = ctx.engine().scene().CreateObject(name, parent);
  // The reference stays good while children are created below: the scene's slots may move as they
  // grow, but each object is held by pointer.
  GameObject& g = *ref;
  // Components wake only once the object is complete, so build it switched off.
  g.SetActive(false);
  g.SetTag(doc.String(def, "tag", "Untagged"));
  int layer = doc.Int(def, "layer", 0);
  // A missing layer reads as 0 and passes, so a failure here means the key exists and its node can
  // be reported.
  if (layer < 0 || layer > 31) ctx.Fail(def["layer"], "layer must be 0 to 31");
  g.SetLayer(layer);
  Vec2 p = doc.Vector2(def, "position", {0, 0});
  // Depth has its own key: "position": [3, 4] with "z": 2 gives (3, 4, 2).
  g.transform().setLocalPosition({p.x, p.y, doc.Float(def, "z", 0)});
  g.transform().setLocalRotation(doc.Float(def, "rotation", 0));
  g.transform().setLocalScale(doc.Vector2(def, "scale", {1, 1}));
  if (auto it = def.find("components"); it != def.end()) {
    if (!it->is_array()) ctx.Fail(*it, "\"components\" must be a list");
    for (auto& c : *it) {
      std::string type = doc.String(c, "type", "");
      if (type.empty()) ctx.Fail(c, "a component needs a \"type\"");
      auto loader = Loaders().find(type);
      if (loader == Loaders().end()) ctx.Fail(c["type"], "unknown component type \"" + type + "\"");
      // The loader adds the component to g itself. Components are made in list order, before any
      // child object exists.
      loader->second(g, c, ctx);
    }
  }
  if (auto it = def.find("children"); it != def.end()) {
    if (!it->is_array()) ctx.Fail(*it, "\"children\" must be a list");
    // The returned handles are not needed: Load reaches the children again by index when it
    // switches them on.
    for (auto& child : *it) LoadObject(child, ref, ctx);
  }
  return ref;
}

std::vector<ObjectRef> SceneLoader::Load(Engine& engine, const JsonDocument& doc,
                                         ObjectRef parent) {
  LoadContext ctx(engine, doc);
  const Json& objects = doc.Require(doc.root(), "objects");
  if (!objects.is_array()) ctx.Fail(objects, "\"objects\" must be a list");
  std::vector<ObjectRef> made;
  for (auto& def : objects) made.push_back(LoadObject(def, parent, ctx));
  // Must follow the loop above, so an object can name one defined later, and precede activation,
  // so no component wakes with a reference still unset.
  ctx.ResolvePending();
  // Switch on what the file asks for, children before parents so a parent's activation
  // wakes a complete subtree.
  std::function<void(GameObject&, const Json&)> activate = [&](GameObject& g, const Json& def) {
    // Pairs child i with entry i of the list, which relies on LoadObject having created the
    // children in that order and on no other child standing before them.
    if (auto it = def.find("children"); it != def.end())
      for (size_t i = 0; i < it->size(); ++i)
        if (GameObject* c = g.GetChild(static_cast<int>(i)).get()) activate(*c, (*it)[i]);
    // A child switched on here stays inactive in the hierarchy while its parent is off. Switching
    // on the parent then wakes both.
    g.SetActive(doc.Bool(def, "active", true));
  };
  // Top-level objects go on one by one in document order, so the later ones are still off while
  // the first wakes.
  for (size_t i = 0; i < made.size(); ++i) activate(*made[i], objects[i]);
  return made;
}

std::vector<ObjectRef> SceneLoader::LoadFile(Engine& engine, const std::string& path,
                                             ObjectRef parent) {
  // Held here until Load returns, because queued references point into its nodes.
  JsonDocument doc = JsonDocument::Load(path);
  return Load(engine, doc, parent);
}

}  // namespace qe
