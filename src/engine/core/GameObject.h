/*
 * Declares the object node that ties components and the hierarchy together. Components are owned
 * here through unique_ptr, while parent and children are held as handles that are resolved on use,
 * so a tree walk skips a child that no longer exists. Component lookups test the runtime type, and
 * the tree searches are built by recursion on the single-object ones.
 */
#pragma once
// A named, tagged scene object: a transform, a place in the parent/child order and a list
// of components. Objects are owned by the Scene and reached through ObjectRef handles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace qe {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  // Attached components keep a raw owner_ pointer to this object, so it must stay at one address;
  // deleting the copy operations also rules out moves.
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Active in the hierarchy: this object and every ancestor are active.
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  ObjectRef parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  ObjectRef GetChild(int index) const;
  const std::vector<ObjectRef>& children() const { return children_; }
  // Re-parents this object; with worldPositionStays the world position is kept.
  void SetParent(ObjectRef parent, bool worldPositionStays = true);
  ObjectRef FindChild(const std::string& name) const;  // direct children only

  // The typed reference is taken before ownership moves to Attach; it stays valid because only the
  // unique_ptr moves, not the component.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  // Returns the first match in attach order, or null. The dynamic_cast lets T be a base class, and
  // disabled components match too.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  ObjectRef ref() const;
  Scene& scene() const { return *scene_; }
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Scene;
  Component& Attach(std::unique_ptr<Component> c);
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  Transform transform_;
  // Null for a root; a parent that has been destroyed reads the same way.
  ObjectRef parent_;
  std::vector<ObjectRef> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  // Mutable so that the const query activeInHierarchy() can refresh its cache.
  mutable uint64_t activeVersion_ = 0;  // the scene's hierarchy version activeInHierarchy_ is for
  mutable bool activeInHierarchy_ = false;
};

// The active test runs again at each level, so an inactive object hides its whole subtree. Depth
// comes before breadth: if the first child has a match only in its own child, that grandchild
// still wins over a match on the second child.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& ch : children_)
    if (GameObject* g = ch.get())
      if (T* t = g->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

// Same order and pruning as the single search, but each level gathers its matches into a vector
// that the caller appends to its own.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (auto& ch : children_)
    if (GameObject* g = ch.get())
      for (T* t : g->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

// Starts with this object, then climbs to the nearest ancestor with a match. Unlike the downward
// searches it ignores active state.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_.get())
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace qe
