/*
 * Maintains an object's active state, its parent link and its component list, and notifies the
 * scene when they change. The old active state is read before a change and handed to the scene
 * with it. Active state is cached per hierarchy version, so queries climb the ancestors only when
 * that version has moved.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace qe {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(this) {}

bool GameObject::activeInHierarchy() const {
  uint64_t now = scene_->hierarchyVersion();
  if (activeVersion_ != now) {
    bool active = activeSelf_;
    if (active)
      if (const GameObject* p = parent_.get()) active = p->activeInHierarchy();
    activeInHierarchy_ = active;
    activeVersion_ = now;
  }
  return activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  scene_->MarkHierarchyChanged();
  scene_->OnActiveChanged(*this, was);
}

ObjectRef GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return {};
  return children_[static_cast<size_t>(index)];
}

ObjectRef GameObject::FindChild(const std::string& name) const {
  for (auto& c : children_)
    if (GameObject* g = c.get(); g && g->name() == name) return c;
  return {};
}

void GameObject::SetParent(ObjectRef parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused too,
  // silently.
  for (GameObject* p = parent.get(); p; p = p->parent_.get())
    if (p == this) return;  // would make a cycle
  // Read before parent_ changes, while the old parent still applies.
  Vec3 world = transform_.position();
  float rot = transform_.rotation();
  bool was = activeInHierarchy();
  ObjectRef old = parent_;
  parent_ = parent;
  transform_.MarkStale();
  if (worldPositionStays) {
    transform_.setPosition(world);
    transform_.setRotation(rot);
  }
  scene_->OnReparented(*this, old);
  // A new answer is possible only if the hierarchy version has moved since was was cached.
  if (was != activeInHierarchy()) scene_->OnActiveChanged(*this, was);
}

ObjectRef GameObject::ref() const {
  return ObjectRef(scene_, slot_, generation_);
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The owner must be set before OnAttached, which receives the component.
  ref.owner_ = this;
  components_.push_back(std::move(c));
  scene_->OnAttached(*this, ref);
  return ref;
}

}  // namespace qe
