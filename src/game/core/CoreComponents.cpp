/*
 * Tells the scene loader how to build the core components. The simpler ones are filled straight
 * from the fields in their Type(), while the hub goes through LoadHub, which also accepts sprite
 * lists and puts object references aside. Those wait in pendingReferences until the hub's
 * ResolvePendingReferences is called, after the other content has been loaded.
 */
#include "game/core/CoreComponents.h"

#include <mutex>

#include "engine/Engine.h"
#include "engine/core/SceneLoader.h"
#include "game/core/CompletePlayerController.h"
#include "game/core/Current.h"
#include "game/core/DetectCurrent.h"
#include "game/core/JoystickReader.h"
#include "game/core/PlayerController.h"
#include "game/core/PlayerDetectWater.h"
#include "game/core/WalkingOnWater.h"

namespace game {

namespace {

// The hub's definition: plain fields as their type says, sprite lists as lists of sprite
// names, and object references by name, bound once every content file is loaded.
void LoadHub(qe::GameObject& g, const qe::Json& def, qe::LoadContext& ctx) {
  const qe::TypeInfo& info = PlayerControllerType();
  const qe::JsonDocument& doc = ctx.doc();
  PlayerController& hub = g.AddComponent<PlayerController>();
  for (auto& [key, value] : def.items()) {
    if (key == "type" || key == "comment") continue;
    // A null member pointer means the key names no sprite list, and it is then looked up among the
    // plain fields.
    if (HubSpriteList list = FindHubSpriteList(key)) {
      if (!value.is_array()) ctx.Fail(value, "\"" + key + "\" must be a list of sprite names");
      std::vector<qe::SpritePtr> sprites;
      for (const qe::Json& e : value) {
        if (!e.is_string()) ctx.Fail(e, "\"" + key + "\" must be a list of sprite names");
        std::string err;
        qe::SpritePtr s = ctx.engine().renderer().sprites().TryGet(e.get<std::string>(), &err);
        if (!s) ctx.Fail(e, err);
        sprites.push_back(std::move(s));
      }
      // The list is replaced as a whole once its sprites are all found, in file order; an empty
      // array empties it.
      hub.*list = std::move(sprites);
      continue;
    }
    const qe::FieldInfo* f = info.FindField(key);
    if (!f) ctx.Fail(value, "PlayerController has no field \"" + key + "\"");
    // Bindings named explicitly: older compilers cannot capture them implicitly.
    auto bad = [&ctx, f, &key = key, &value = value] {
      // The cases below go on to value.get right after calling this, so Fail must leave by
      // exception.
      ctx.Fail(value, "\"" + key + "\" must be " + qe::ValueTypeName(f->type));
    };
    switch (f->type) {
      case qe::ValueType::Bool:
        if (!value.is_boolean()) bad();
        f->set(hub, value.get<bool>());
        break;
      case qe::ValueType::Int:
        // Whole numbers only: 3 is accepted but 3.0 is refused, while the Float and Double cases
        // take both.
        if (!value.is_number_integer()) bad();
        f->set(hub, value.get<int>());
        break;
      case qe::ValueType::Float:
        if (!value.is_number()) bad();
        f->set(hub, value.get<float>());
        break;
      case qe::ValueType::Double:
        if (!value.is_number()) bad();
        f->set(hub, value.get<double>());
        break;
      case qe::ValueType::String:
        if (!value.is_string()) bad();
        f->set(hub, value.get<std::string>());
        break;
      case qe::ValueType::Vec2:
        f->set(hub, doc.Vector2(value));
        break;
      case qe::ValueType::Vec3: {
        // Two or three numbers are accepted, with z filled in as 0: [4, 2] becomes (4, 2, 0).
        if (!value.is_array() || (value.size() != 2 && value.size() != 3)) bad();
        for (auto& e : value)
          if (!e.is_number()) bad();
        f->set(hub, qe::Vec3{value[0].get<float>(), value[1].get<float>(),
                             value.size() == 3 ? value[2].get<float>() : 0.0f});
        break;
      }
      case qe::ValueType::Object:
        // A null leaves the field as it was and adds nothing to resolve later.
        if (value.is_null()) break;
        if (!value.is_string()) bad();
        // The named object may not be loaded yet, so only its name is stored. The place in the
        // file is recorded now, so that a later failure can still report it.
        hub.pendingReferences.push_back({key, value.get<std::string>(), doc.Where(value)});
        break;
    }
  }
}

void Register() {
  qe::SceneLoader::RegisterLoader("PlayerController", LoadHub);
  qe::SceneLoader::RegisterFieldLoader<WalkingOnWater>(&WalkingOnWater::Type());
  qe::SceneLoader::RegisterFieldLoader<PlayerDetectWater>(&PlayerDetectWater::Type());
  qe::SceneLoader::RegisterFieldLoader<Current>(&Current::Type());
  qe::SceneLoader::RegisterFieldLoader<DetectCurrent>(&DetectCurrent::Type());
  qe::SceneLoader::RegisterFieldLoader<JoystickReader>(&JoystickReader::Type());
  qe::SceneLoader::RegisterFieldLoader<CompletePlayerController>(&CompletePlayerController::Type());
}

}  // namespace

void RegisterCoreComponents() {
  // Lets BuildGame and tools both call this without registering the loaders twice.
  static std::once_flag once;
  std::call_once(once, Register);
}

}  // namespace game
