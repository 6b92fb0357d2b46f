#pragma once
// Handles to scene objects and components: a slot index plus a generation, checked on
// every use, so a reference kept past its object's destruction reads as null instead of
// dangling.
#include <cstdint>
#include <stdexcept>

namespace qe {

class Scene;
class GameObject;
class Component;

GameObject* ResolveObject(const Scene* scene, uint32_t index, uint32_t generation);
Component* ResolveComponent(const Scene* scene, uint32_t index, uint32_t generation);

[[noreturn]] void ThrowNullReference(const char* what);

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(const Scene* scene, uint32_t index, uint32_t generation)
      : scene_(scene), index_(index), generation_(generation) {}

  GameObject* get() const { return scene_ ? ResolveObject(scene_, index_, generation_) : nullptr; }
  GameObject* operator->() const { return checked(); }
  GameObject& operator*() const { return *checked(); }
  explicit operator bool() const { return get() != nullptr; }
  // Two handles are equal when they name the same slot and generation; a destroyed object's
  // handle still compares equal to other copies of itself, but every copy reads as null.
  bool operator==(const ObjectRef& o) const {
    return scene_ == o.scene_ && index_ == o.index_ && generation_ == o.generation_;
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool IsNull() const { return get() == nullptr; }

  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }
  const Scene* scene() const { return scene_; }

 private:
  GameObject* checked() const {
    GameObject* g = get();
    if (!g) ThrowNullReference("object");
    return g;
  }
  const Scene* scene_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// A handle to a component of type T (or a base of what it points at).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const Scene* scene, uint32_t index, uint32_t generation)
      : scene_(scene), index_(index), generation_(generation) {}
  template <class U>
  Ref(const Ref<U>& o) requires std::is_convertible_v<U*, T*>
      : scene_(o.scene()), index_(o.index()), generation_(o.generation()) {}

  T* get() const {
    return scene_ ? static_cast<T*>(ResolveComponent(scene_, index_, generation_)) : nullptr;
  }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const {
    return scene_ == o.scene_ && index_ == o.index_ && generation_ == o.generation_;
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }
  const Scene* scene() const { return scene_; }

 private:
  T* checked() const {
    T* c = get();
    if (!c) ThrowNullReference("component");
    return c;
  }
  const Scene* scene_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace qe
