#pragma once
// The base of every behaviour attached to a scene object. The engine calls the virtual
// routines at fixed moments: Awake once when the object is first active, OnEnable and
// OnDisable as it is switched on and off, Start before the first update, FixedUpdate on every
// physics step, Update every frame, LateUpdate after every frame's updates.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace qe {

class Engine;
class Collider2D;
struct Collision2D;
class CloneMap;

class Component {
 public:
  Component() = default;
  // A copy carries the settings of the original but none of its identity in the scene.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

  // Sent by the user-interface layer to components on the object under the pointer.
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown(Vec2 /*screen*/) {}
  virtual void OnPointerUp(Vec2 /*screen*/) {}
  virtual void OnDrag(Vec2 /*screen*/) {}
  // A control that keeps the finger that pressed it until the finger lifts (Touch::heldByControl).
  virtual bool KeepsItsFinger() const { return false; }

  // Template copies: every component type can copy itself; references into the copied
  // subtree are then pointed at the copies by RemapReferences.
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  virtual void RemapReferences(const CloneMap& /*map*/) {}
  virtual const char* TypeName() const = 0;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  Scene& scene() const;
  ObjectRef objectRef() const;
  Ref<Component> baseRef() const { return Ref<Component>(sceneForHandles(), slot_, generation_); }

  // Engine bookkeeping.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Scene;
  friend class GameObject;
  const Scene* sceneForHandles() const;
  GameObject* owner_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
};

// A checked handle to a component, typed as the caller knows it.
template <class T>
Ref<T> MakeRef(const T& component) {
  Ref<Component> base = component.baseRef();
  return Ref<T>(base.scene(), base.index(), base.generation());
}

// Derive from ComponentOf<MyComponent> to get copying and the type name for free.
template <class Derived>
class ComponentOf : public Component {
 public:
  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

#define QE_COMPONENT(Name)                \
  const char* TypeName() const override { \
    return #Name;                         \
  }

// Maps objects and components of a template to their copies while an instance is made.
class CloneMap {
 public:
  void AddObject(const ObjectRef& from, const ObjectRef& to) { objects_[Key(from)] = to; }
  void AddComponent(const Ref<Component>& from, const Ref<Component>& to) {
    components_[Key(from)] = to;
  }
  void Remap(ObjectRef& r) const {
    auto it = objects_.find(Key(r));
    if (it != objects_.end()) r = it->second;
  }
  template <class T>
  void Remap(Ref<T>& r) const {
    auto it = components_.find(Key(r));
    if (it != components_.end())
      r = Ref<T>(it->second.scene(), it->second.index(), it->second.generation());
  }

 private:
  template <class H>
  static uint64_t Key(const H& h) {
    return (uint64_t(h.index()) << 32) | h.generation();
  }
  std::unordered_map<uint64_t, ObjectRef> objects_;
  std::unordered_map<uint64_t, Ref<Component>> components_;
};

}  // namespace qe
