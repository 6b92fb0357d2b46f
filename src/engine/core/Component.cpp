/*
 * Resolves handles through the scene and links a component to its object, scene and engine by way
 * of owner_. transform, scene, objectRef and engine dereference owner_ directly, so they need an
 * attached component. sceneForHandles, isActiveAndEnabled and SetEnabled also work while owner_ is
 * null.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace qe {

void ThrowNullReference(const char* what) {
  throw std::logic_error(std::string("use of a null or destroyed ") + what + " reference");
}

GameObject* ResolveObject(const Scene* scene, uint32_t index, uint32_t generation) {
  return scene->ResolveObjectSlot(index, generation);
}

Component* ResolveComponent(const Scene* scene, uint32_t index, uint32_t generation) {
  return scene->ResolveComponentSlot(index, generation);
}

Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}
const Scene* Component::sceneForHandles() const {
  return owner_ ? &owner_->scene() : nullptr;
}
ObjectRef Component::objectRef() const {
  return owner_->ref();
}

Engine& Component::engine() const {
  Engine* e = owner_->scene().engine();
  if (!e) throw std::logic_error("component used outside an engine");
  return *e;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->pendingDestroy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (owner_) owner_->scene().MarkHierarchyChanged();
  if (!owner_ || !awoken_ || !owner_->activeInHierarchy()) return;
  // The flag changes before the callback so that a nested SetEnabled sees the current state:
  // SetEnabled(false) inside OnEnable finds enabledCalled_ true and runs the matching OnDisable.
  if (enabled && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

}  // namespace qe
