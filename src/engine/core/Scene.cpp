/*
 * Owns the object tree and drives component lifecycles. Objects and components live in numbered
 * slots with a generation count, and handles resolve through these, so a handle to something
 * released reads null. Creating, moving and releasing objects marks two caches stale: the
 * depth-first object order and the list of active components that the start and update passes
 * walk. Destruction has two steps: Destroy and DestroyComponent only queue, and FlushDestroyed
 * runs the callbacks and frees. Component callbacks may change the scene at many points, so loops
 * here often walk copies or handles and check state again after a call.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace qe {

Scene::Scene(Engine* engine) : engine_(engine) {
  objects_.emplace_back();  // slot 0 is never used, so a zero handle is always null
  components_.emplace_back();
}

// Runs the normal teardown first, so OnDisable and OnDestroy are called while the slot tables
// still exist.
Scene::~Scene() {
  DestroyAll();
}

void Scene::DestroyAll() {
  for (auto& r : std::vector<ObjectRef>(roots_)) Destroy(r);
  FlushDestroyed();
}

// Releasing a slot raises its generation. A handle made at generation 3 stops matching once the
// slot is at 4, even if a new object now occupies it.
GameObject* Scene::ResolveObjectSlot(uint32_t index, uint32_t generation) const {
  if (index == 0 || index >= objects_.size()) return nullptr;
  const ObjectSlot& s = objects_[index];
  return s.generation == generation ? s.obj.get() : nullptr;
}

Component* Scene::ResolveComponentSlot(uint32_t index, uint32_t generation) const {
  if (index == 0 || index >= components_.size()) return nullptr;
  const ComponentSlot& s = components_[index];
  return s.generation == generation ? s.ptr : nullptr;
}

ObjectRef Scene::CreateObject(std::string name, ObjectRef parent) {
  uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<uint32_t>(objects_.size());
    objects_.emplace_back();
  }
  // Taken only after the possible emplace_back, which can move the slots. The GameObject itself is
  // held by pointer and stays put.
  ObjectSlot& slot = objects_[index];
  slot.obj = std::make_unique<GameObject>(*this, std::move(name));
  slot.obj->slot_ = index;
  slot.obj->generation_ = slot.generation;
  ObjectRef ref(this, index, slot.generation);
  // A null or already released parent makes the new object a root.
  if (GameObject* p = parent.get()) {
    slot.obj->parent_ = parent;
    p->children_.push_back(ref);
  } else {
    roots_.push_back(ref);
  }
  orderDirty_ = true;
  MarkHierarchyChanged();
  return ref;
}

ObjectRef Scene::CreateObject(const ObjectDef& def) {
  ObjectRef r = CreateObject(def.name, def.parent);
  GameObject& g = *r;
  g.SetTag(def.tag);
  g.SetLayer(def.layer);
  g.transform().setLocalPosition(def.position);
  g.transform().setLocalRotation(def.rotation);
  g.transform().setLocalScale(def.scale);
  g.SetActive(def.active);
  return r;
}

// Gives the component its slot, then wakes it at once if the object is active and the lifecycle is
// not suspended. Otherwise EnableSubtree wakes it later, and awoken_ makes sure Awake runs only
// once.
void Scene::OnAttached(GameObject& obj, Component& c) {
  uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = static_cast<uint32_t>(components_.size());
    components_.emplace_back();
  }
  components_[index].ptr = &c;
  MarkHierarchyChanged();
  c.slot_ = index;
  c.generation_ = components_[index].generation;
  if (suspendLifecycle_ || !obj.activeInHierarchy()) return;
  c.awoken_ = true;
  c.Awake();
  // Tested again because Awake may have disabled the component, detached it or switched the object
  // off, or OnEnable may already have run through a nested activation. enabledCalled_ keeps
  // OnEnable and OnDisable paired.
  if (c.enabled_ && !c.enabledCalled_ && c.owner_ && obj.activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

// Awake runs once in a component's life, while OnEnable runs again after each OnDisable. The
// handles in the snapshot read null if a callback removes a component, and the activity tests stop
// the rest if one switches the object off.
void Scene::AwakeAndEnable(GameObject& g) {
  // Snapshot: Awake may add components.
  std::vector<Ref<Component>> comps;
  for (auto& c : g.components_) comps.push_back(c->baseRef());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || !g.activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && g.activeInHierarchy()) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

// Parents wake before their children. A child switched off itself is skipped with everything below
// it. The child list is copied because callbacks may change it.
void Scene::EnableSubtree(GameObject& g) {
  AwakeAndEnable(g);
  for (auto& ch : std::vector<ObjectRef>(g.children_))
    if (GameObject* c = ch.get(); c && c->activeSelf_) EnableSubtree(*c);
}

// Leaves awoken_ set, so switching the object on again calls OnEnable but not Awake. The flag is
// cleared before the call, so a nested disable does not call OnDisable twice.
void Scene::DisableSubtree(GameObject& g) {
  for (auto& c : g.components_)
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  for (auto& ch : std::vector<ObjectRef>(g.children_))
    if (GameObject* c = ch.get(); c && c->activeSelf_) DisableSubtree(*c);
}

// was is the state in the hierarchy before the change. Switching on an object under an inactive
// parent leaves it inactive, so nothing is called.
void Scene::OnActiveChanged(GameObject& obj, bool was) {
  bool now = obj.activeInHierarchy();
  if (was == now) return;
  if (now)
    EnableSubtree(obj);
  else
    DisableSubtree(obj);
}

// Expects parent_ to hold the new parent already, which is why the old one is passed in. The
// object goes to the end of the new list, and so last among its siblings in the search order.
void Scene::OnReparented(GameObject& obj, ObjectRef oldParent) {
  ObjectRef me = obj.ref();
  auto& from = oldParent ? oldParent->children_ : roots_;
  from.erase(std::remove(from.begin(), from.end(), me), from.end());
  if (GameObject* p = obj.parent_.get())
    p->children_.push_back(me);
  else
    roots_.push_back(me);
  orderDirty_ = true;
  MarkHierarchyChanged();
}

// Copies the object, its components and its children depth first, recording each source and copy
// in map and pairs. It must run with the lifecycle suspended, or components would wake before
// their references are remapped.
ObjectRef Scene::CloneRecursive(GameObject& src, ObjectRef parent, CloneMap& map,
                                std::vector<std::pair<Component*, Component*>>& pairs) {
  ObjectRef copy = CreateObject(src.name_, parent);
  GameObject& g = *copy;
  g.tag_ = src.tag_;
  g.layer_ = src.layer_;
  // Written directly rather than through SetActive, so no enable or disable callbacks run; the
  // cached lists are marked stale by hand on the next line.
  g.activeSelf_ = src.activeSelf_;
  MarkHierarchyChanged();
  g.transform_.CopyLocalFrom(src.transform_);
  map.AddObject(src.ref(), copy);
  for (auto& c : src.components_) {
    Component& nc = g.Attach(c->CloneComponent());
    map.AddComponent(c->baseRef(), nc.baseRef());
    pairs.emplace_back(c.get(), &nc);
  }
  // Children already marked for destruction are left out of the copy.
  for (auto& ch : std::vector<ObjectRef>(src.children_))
    if (GameObject* c = ch.get(); c && !c->pendingDestroy_) CloneRecursive(*c, copy, map, pairs);
  return copy;
}

// Works in a fixed order: copy the whole tree, remap references, register the copies, then wake
// them. A copy of an inactive template stays asleep until something switches it on. A null
// template gives a null handle.
ObjectRef Scene::Instantiate(ObjectRef templ, ObjectRef parent) {
  GameObject* src = templ.get();
  if (!src) return {};
  CloneMap map;
  std::vector<std::pair<Component*, Component*>> pairs;
  // The old value is restored, not simply cleared, so a call made while the lifecycle is already
  // suspended leaves the waking to the outer caller.
  bool wasSuspended = suspendLifecycle_;
  suspendLifecycle_ = true;
  ObjectRef copy = CloneRecursive(*src, parent, map, pairs);
  suspendLifecycle_ = wasSuspended;
  // Waits until the whole tree is in the map, because a component may refer to an object that is
  // copied after it.
  for (auto& [from, to] : pairs) to->RemapReferences(map);
  // Copies of registered components are registered too, before they wake, so the console
  // can address every copy of a template.
  if (engine_)
    for (auto& [from, to] : pairs) engine_->registry().RegisterCopy(*from, to->baseRef());
  if (!suspendLifecycle_ && copy->activeInHierarchy()) EnableSubtree(*copy);
  return copy;
}

ObjectRef Scene::Instantiate(ObjectRef templ, Vec3 position, ObjectRef parent) {
  GameObject* src = templ.get();
  if (!src) return {};
  // Place the copy before its components wake, so bodies start where they belong.
  bool wasSuspended = suspendLifecycle_;
  suspendLifecycle_ = true;
  // With the lifecycle suspended the inner call copies, remaps and registers but wakes nothing,
  // leaving that to the end of this method.
  ObjectRef copy = Instantiate(templ, parent);
  suspendLifecycle_ = wasSuspended;
  copy->transform().setPosition(position);
  if (!suspendLifecycle_ && copy->activeInHierarchy()) EnableSubtree(*copy);
  return copy;
}

// Marks the whole subtree at once, so name and tag searches stop finding it, but queues only the
// top object. Memory and handles stay valid until FlushDestroyed. A second call on the same object
// does nothing.
void Scene::Destroy(ObjectRef obj) {
  GameObject* g = obj.get();
  if (!g || g->pendingDestroy_) return;
  std::vector<GameObject*> sub;
  CollectSubtree(*g, sub);
  for (GameObject* s : sub) s->pendingDestroy_ = true;
  pendingDestroy_.push_back(obj);
  MarkHierarchyChanged();
}

// Queueing the same component twice is harmless: once the first entry is released, the second
// handle reads null and is skipped.
void Scene::DestroyComponent(Ref<Component> component) {
  if (component) pendingComponentDestroy_.push_back(component);
}

// Observers run first, while the component's handle still resolves. This frees only the slot; the
// caller must delete the component itself afterwards.
void Scene::ReleaseComponent(Component& c) {
  for (auto& observer : destroyObservers_) observer(c);
  ComponentSlot& s = components_[c.slot_];
  s.ptr = nullptr;
  ++s.generation;
  freeComponents_.push_back(c.slot_);
  MarkHierarchyChanged();
}

// Lists a parent before its children and includes inactive and marked objects, so the same walk
// serves both destruction and the search order.
void Scene::CollectSubtree(GameObject& g, std::vector<GameObject*>& out) const {
  out.push_back(&g);
  for (auto& ch : g.children_)
    if (GameObject* c = ch.get()) CollectSubtree(*c, out);
}

// Frees children before their parent and calls no OnDisable or OnDestroy; FlushDestroyed must have
// done that, and must have taken the object out of its parent's list.
void Scene::Release(GameObject& g) {
  for (auto& ch : std::vector<ObjectRef>(g.children_))
    if (GameObject* c = ch.get()) Release(*c);
  for (auto& c : g.components_) ReleaseComponent(*c);
  g.components_.clear();
  uint32_t index = g.slot_;
  ObjectSlot& slot = objects_[index];
  // Raised before the object is deleted, so handles to it already read null while its destructor
  // runs.
  ++slot.generation;
  freeObjects_.push_back(index);
  slot.obj.reset();
  MarkHierarchyChanged();
}

// Handles single components first, then whole objects. Each loop swaps the queue into a local
// batch, because callbacks may queue more while it is being walked; the outer while picks those up
// in the same flush.
void Scene::FlushDestroyed() {
  while (!pendingComponentDestroy_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingComponentDestroy_);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      // A component that never woke gets no OnDestroy, so the callback can rely on Awake having
      // run.
      if (c->awoken_) c->OnDestroy();
      if (!r.get()) continue;  // its object went in the meantime
      GameObject& g = *c->owner_;
      ReleaseComponent(*c);
      std::erase_if(g.components_,
                    [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
  }
  while (!pendingDestroy_.empty()) {
    std::vector<ObjectRef> batch;
    batch.swap(pendingDestroy_);
    for (auto& r : batch) {
      GameObject* g = r.get();
      // Null when an earlier entry already took this object with it, as when a child and then its
      // parent were both destroyed.
      if (!g) continue;
      std::vector<GameObject*> sub;
      CollectSubtree(*g, sub);
      // OnDisable runs over the whole subtree before the first OnDestroy, and nothing is freed
      // until both passes end, so callbacks can still reach other objects in the subtree.
      for (GameObject* s : sub)
        for (auto& c : s->components_)
          if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
          }
      for (GameObject* s : sub)
        for (auto& c : s->components_)
          if (c->awoken_) c->OnDestroy();
      // The handle is taken before Release, which deletes the object and makes g unusable.
      ObjectRef me = g->ref();
      auto& siblings = g->parent_ ? g->parent_->children_ : roots_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), me), siblings.end());
      Release(*g);
      orderDirty_ = true;
    }
  }
}

// Rebuilds the depth-first list only when it is stale. The pointers are raw and the vector is
// reused, so callers should not keep the result across changes to the tree.
const std::vector<GameObject*>& Scene::Order() const {
  if (orderDirty_) {
    order_.clear();
    for (auto& r : roots_)
      if (GameObject* g = r.get()) CollectSubtree(*g, order_);
    orderDirty_ = false;
  }
  return order_;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  // Working from handles lets fn create or destroy objects: released ones are skipped, and ones
  // made during the walk are not visited.
  std::vector<ObjectRef> refs;
  for (GameObject* g : Order()) refs.push_back(g->ref());
  for (auto& r : refs)
    if (GameObject* g = r.get()) fn(*g);
}

GameObject* Scene::FirstInOrder(const std::function<bool(const GameObject&)>& match) const {
  // The cached list is still current, so a plain scan gives the same first match as the tree walk
  // below.
  if (!orderDirty_) {
    for (GameObject* g : order_)
      if (match(*g)) return g;
    return nullptr;
  }
  // The order is stale (objects were made or moved since): walk the tree in the same order
  // and stop at the first match, instead of rebuilding the whole list for one look-up.
  std::function<GameObject*(GameObject&)> walk = [&](GameObject& g) -> GameObject* {
    if (match(g)) return &g;
    for (auto& ch : g.children_)
      if (GameObject* c = ch.get())
        if (GameObject* hit = walk(*c)) return hit;
    return nullptr;
  };
  for (auto& r : roots_)
    if (GameObject* g = r.get())
      if (GameObject* hit = walk(*g)) return hit;
  return nullptr;
}

// Finds inactive objects too, which makes it suitable for looking up templates. With duplicate
// names the first in depth-first order wins.
ObjectRef Scene::Find(std::string_view name) const {
  GameObject* g =
      FirstInOrder([&](const GameObject& o) { return o.name_ == name && !o.pendingDestroy_; });
  return g ? g->ref() : ObjectRef{};
}

ObjectRef Scene::FindActive(std::string_view name) const {
  GameObject* g = FirstInOrder([&](const GameObject& o) {
    return o.name_ == name && !o.pendingDestroy_ && o.activeInHierarchy();
  });
  return g ? g->ref() : ObjectRef{};
}

std::vector<ObjectRef> Scene::FindActiveWithTag(std::string_view tag) const {
  std::vector<ObjectRef> out;
  for (GameObject* g : Order())
    if (g->tag_ == tag && !g->pendingDestroy_ && g->activeInHierarchy()) out.push_back(g->ref());
  return out;
}

// Unlike FindActiveWithTag, this also returns inactive objects.
std::vector<ObjectRef> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<ObjectRef> out;
  for (GameObject* g : Order())
    if (g->tag_ == tag && !g->pendingDestroy_) out.push_back(g->ref());
  return out;
}

// Counts inactive objects, and destroyed ones until the next flush.
size_t Scene::objectCount() const {
  return Order().size();
}

namespace {
// Depth-first, skipping inactive subtrees.
void CollectActiveComponents(const GameObject& g, std::vector<Ref<Component>>& out) {
  // Components that are disabled on an active object are still listed; the passes test that for
  // each one just before calling it.
  if (!g.activeSelf() || g.pendingDestroy()) return;
  for (auto& c : g.components()) out.push_back(c->baseRef());
  for (auto& ch : g.children())
    if (GameObject* c = ch.get()) CollectActiveComponents(*c, out);
}
}  // namespace

// A stale list is replaced by a new one, never edited, so a pass that holds the old pointer can go
// on walking it. The reserve leaves room for 16 more than last time to limit regrowth.
std::shared_ptr<const Scene::ComponentList> Scene::ActiveComponents() const {
  if (!active_ || activeVersion_ != hierarchyVersion_) {
    auto out = std::make_shared<ComponentList>();
    out->reserve(active_ ? active_->size() + 16 : 256);
    for (auto& r : roots_)
      if (GameObject* g = r.get()) CollectActiveComponents(*g, *out);
    active_ = std::move(out);
    activeVersion_ = hierarchyVersion_;
  }
  return active_;
}

void Scene::RunPendingStarts() {
  // Nothing woke, came on or was switched on since the last pass: no Start can be due.
  if (startsCheckedAt_ == hierarchyVersion_) return;
  // Read before any Start runs. If the version is 10 and a Start raises it to 11, 10 is stored at
  // the end, so the next call makes another pass and finds the newcomers.
  uint64_t checking = hierarchyVersion_;
  // Held here: a Start that changes the hierarchy and asks for the list again replaces the
  // scene's copy, and this loop must not be left walking a freed one.
  const std::shared_ptr<const ComponentList> list = ActiveComponents();
  for (auto& r : *list) {
    Component* c = r.get();
    if (c && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) {
      // Set before the call, so a nested pass made from within Start cannot start the component
      // again.
      c->started_ = true;
      c->Start();
    }
  }
  startsCheckedAt_ = checking;
}

namespace {
// Calls fn on started components only, so one added during the pass waits until RunPendingStarts
// has reached it. State is tested right before each call, since an earlier component may have
// removed this one or switched it off.
template <class F>
void RunPass(const Scene& scene, F&& fn) {
  // Held for the whole pass, as above: a component may change the hierarchy and then look
  // something up (the main camera) that builds a fresh list.
  const std::shared_ptr<const Scene::ComponentList> list = scene.ActiveComponents();
  for (auto& r : *list) {
    Component* c = r.get();
    if (c && c->started() && c->isActiveAndEnabled()) fn(*c);
  }
}
}  // namespace

// The three update passes differ only in the callback they make; a component needs a
// RunPendingStarts call before any of them reaches it.
void Scene::RunFixedUpdate() {
  RunPass(*this, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
  RunPass(*this, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
  RunPass(*this, [](Component& c) { c.LateUpdate(); });
}

}  // namespace qe
