#pragma once
// Builds scene objects from a readable JSON scene file:
//
//   {"objects": [{"name": "Player", "tag": "…", "layer": 3, "active": true,
//                 "position": [x, y], "z": 0, "rotation": 0, "scale": [1, 1],
//                 "components": [{"type": "SpriteRenderer", …}, …],
//                 "children": [ …objects… ]}]}
//
// Each component type has a loader registered by name; types described in the field table
// (Registry) can be loaded generically, field by field. Every problem names the file and line.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonDocument.h"
#include "engine/core/Registry.h"

namespace qe {

class Engine;

class LoadContext {
 public:
  LoadContext(Engine& engine, const JsonDocument& doc) : engine_(engine), doc_(doc) {}
  Engine& engine() const { return engine_; }
  const JsonDocument& doc() const { return doc_; }
  [[noreturn]] void Fail(const Json& node, const std::string& message) const {
    doc_.Fail(node, message);
  }
  // Object references by name are resolved once every object of the file exists.
  void ResolveLater(const Json& node, std::string objectName, std::function<void(ObjectRef)> set);
  void ResolvePending();

 private:
  struct Pending {
    const Json* node;
    std::string name;
    std::function<void(ObjectRef)> set;
  };
  Engine& engine_;
  const JsonDocument& doc_;
  std::vector<Pending> pending_;
};

using ComponentLoader = std::function<void(GameObject&, const Json& def, LoadContext&)>;

class SceneLoader {
 public:
  // Loaders are process-wide: component types register once.
  static void RegisterLoader(const std::string& type, ComponentLoader loader);
  // A type described in the field table: every key of the definition but "type" must be
  // one of its fields.
  template <class T>
  static void RegisterFieldLoader(const TypeInfo* info) {
    RegisterLoader(info->name, [info](GameObject& g, const Json& def, LoadContext& ctx) {
      T& c = g.AddComponent<T>();
      ApplyFields(c, *info, def, ctx);
    });
  }
  // Sets c's registered fields from def; the keys in skip are the caller's own to read.
  static void ApplyFields(Component& c, const TypeInfo& info, const Json& def, LoadContext& ctx,
                          std::initializer_list<std::string_view> skip = {});
  static bool HasLoader(const std::string& type);

  // Loads a scene file under parent (or at the root). Throws AssetError.
  static std::vector<ObjectRef> LoadFile(Engine& engine, const std::string& path,
                                         ObjectRef parent = {});
  static std::vector<ObjectRef> Load(Engine& engine, const JsonDocument& doc,
                                     ObjectRef parent = {});

 private:
  static ObjectRef LoadObject(const Json& def, ObjectRef parent, LoadContext& ctx);
  static std::map<std::string, ComponentLoader>& Loaders();
};

}  // namespace qe
