#pragma once
// The scene owns every object and component. It creates objects, copies templates, finds
// objects by name and tag, runs the per-step and per-frame routines in hierarchy order and
// destroys objects at a safe point (FlushDestroyed), after which their handles read as null.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace qe {

class Engine;

// What an object starts with; content files fill these in.
struct ObjectDef {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{};  // local to the parent
  float rotation = 0;
  Vec2 scale{1, 1};
  ObjectRef parent;
};

class Scene {
 public:
  explicit Scene(Engine* engine = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  ObjectRef CreateObject(std::string name, ObjectRef parent = {});
  ObjectRef CreateObject(const ObjectDef& def);
  // A deep copy of a template object with all its components and children. References the
  // template's components hold into its own subtree point into the copy. A copy of a
  // component in the engine's Registry is registered with the same type.
  ObjectRef Instantiate(ObjectRef templ, ObjectRef parent = {});
  ObjectRef Instantiate(ObjectRef templ, Vec3 position, ObjectRef parent = {});

  // Marks the object and its children; they leave at the next FlushDestroyed.
  void Destroy(ObjectRef obj);
  // Removes one component from its object at the next FlushDestroyed.
  void DestroyComponent(Ref<Component> component);
  void FlushDestroyed();

  // The first object of that name in hierarchy order, active or not.
  ObjectRef Find(std::string_view name) const;
  ObjectRef FindActive(std::string_view name) const;
  std::vector<ObjectRef> FindActiveWithTag(std::string_view tag) const;
  std::vector<ObjectRef> FindAllWithTag(std::string_view tag) const;

  const std::vector<ObjectRef>& roots() const { return roots_; }
  // Depth-first over every live object in hierarchy order.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;
  // Every live component on an active object, in hierarchy order, as a snapshot that stays
  // valid while the callbacks change the scene. The list is kept until the hierarchy changes.
  using ComponentList = std::vector<Ref<Component>>;
  std::shared_ptr<const ComponentList> ActiveComponents() const;

  // Lifecycle passes the engine runs.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();

  Engine* engine() const { return engine_; }
  size_t objectCount() const;

  // Handle resolution.
  GameObject* ResolveObjectSlot(uint32_t index, uint32_t generation) const;
  Component* ResolveComponentSlot(uint32_t index, uint32_t generation) const;

  // Called by GameObject.
  void OnAttached(GameObject& obj, Component& c);
  void OnActiveChanged(GameObject& obj, bool wasActiveInHierarchy);
  void OnReparented(GameObject& obj, ObjectRef oldParent);
  void MarkOrderDirty() { orderDirty_ = true; }
  // Grows whenever an object is made, freed, re-parented or switched on or off, or a component
  // is added, freed, enabled or disabled: answers that depend only on these (active in the
  // hierarchy, the body a collider rides on, the main camera, the canvases) are kept until it
  // moves.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void MarkHierarchyChanged() { ++hierarchyVersion_; }

  // Engine modules (physics, UI) watch components leave: every observer hears about every
  // component just before it is freed, whether or not it ever woke.
  void AddDestroyObserver(std::function<void(Component&)> observer) {
    destroyObservers_.push_back(std::move(observer));
  }
  // Destroys every object now, with the usual callbacks (used when the engine shuts down).
  void DestroyAll();

 private:
  struct ObjectSlot {
    std::unique_ptr<GameObject> obj;
    uint32_t generation = 1;
  };
  struct ComponentSlot {
    Component* ptr = nullptr;
    uint32_t generation = 1;
  };
  void CollectSubtree(GameObject& g, std::vector<GameObject*>& out) const;
  void AwakeAndEnable(GameObject& g);
  void DisableSubtree(GameObject& g);
  void EnableSubtree(GameObject& g);
  ObjectRef CloneRecursive(GameObject& src, ObjectRef parent, CloneMap& map,
                           std::vector<std::pair<Component*, Component*>>& pairs);
  void Release(GameObject& g);
  const std::vector<GameObject*>& Order() const;
  GameObject* FirstInOrder(const std::function<bool(const GameObject&)>& match) const;

  Engine* engine_;
  std::vector<ObjectSlot> objects_;
  std::vector<uint32_t> freeObjects_;
  std::vector<ComponentSlot> components_;
  std::vector<uint32_t> freeComponents_;
  std::vector<ObjectRef> roots_;
  std::vector<ObjectRef> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  void ReleaseComponent(Component& c);
  mutable std::vector<GameObject*> order_;
  mutable bool orderDirty_ = true;
  uint64_t hierarchyVersion_ = 1;
  uint64_t startsCheckedAt_ = 0;  // the version at which every due Start last ran
  mutable std::shared_ptr<const ComponentList> active_;  // for activeVersion_
  mutable uint64_t activeVersion_ = 0;
  bool suspendLifecycle_ = false;  // while a copy is assembled
  std::vector<std::function<void(Component&)>> destroyObservers_;
};

}  // namespace qe
