#pragma once
// Box2D world wrapper. Owns the b2World, keeps bodies in step with object transforms,
// buffers contact events during the step and dispatches them afterwards.
//
// Kinematic bodies are Box2D dynamic bodies with a very large mass whose velocity and pose the
// world restores after every step, and whose solid contacts with static and other kinematic
// bodies are switched off. That way Box2D still makes contacts for them, so a kinematic body
// gets trigger events against static trigger zones (which plain Box2D kinematic bodies never
// do), while it still moves exactly by its velocity and pushes dynamic bodies aside. Solid
// contacts between two bodies that are neither dynamic send no collision callbacks.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace qe {

class Engine;
class Scene;
class Component;
class Collider2D;
class Rigidbody2D;

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Vec2 point{};
  Vec2 normal{};
  float distance = 0;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Pushes moved transforms into bodies, advances the world, pulls body poses back.
  void Step(float dt);
  // Trigger enter, stay and leave, then collision callbacks, from the events buffered by Step.
  void DispatchContacts();

  // Which layers meet. Layers are 0..31; every pair collides until told otherwise. Applies
  // to triggers as well as solid contacts. Objects on a layer outside 0..31 meet nothing.
  void SetLayerCollision(int a, int b, bool collide);  // throws std::out_of_range
  bool LayersCollide(int a, int b) const;
  uint32_t LayerMask(int layer) const;  // the layers that layer meets, as bits

  Vec2 gravity() const;
  void SetGravity(Vec2 g);

  // Colliders (triggers included) containing the point, on layers in layerMask.
  std::vector<Ref<Collider2D>> OverlapPoint(Vec2 world, uint32_t layerMask = kAllLayers);
  // The nearest collider the ray meets within distance.
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      uint32_t layerMask = kAllLayers, bool hitTriggers = true);

  // Box2D bodies in the world, rigidbodies and standalone colliders' own bodies alike.
  int bodyCount() const;
  // The Box2D world itself, read-only, for measuring the engine against bare Box2D.
  const b2World& box2d() const { return *world_; }
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  // Collider pairs currently touching or overlapping.
  size_t contactPairCount() const { return pairs_.size(); }

  // Called by the physics components.
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void SetBodyEnabled(Rigidbody2D& rb, bool enabled);
  void ApplyBodySettings(Rigidbody2D& rb);
  void TeleportBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c, bool notify);
  void DisableCollider(Collider2D& c);
  void ColliderTriggerChanged(Collider2D& c);

 private:
  struct ContactListener;
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct Pair {
    Ref<Collider2D> a, b;  // a has the smaller key
    int fixtures = 0;      // fixture overlaps making up this pair
    bool trigger = false;
    bool entered = false;  // the enter callback has gone out
    int64_t enteredStep = 0;
    int64_t recheckStep = -1;  // fixtures were rebuilt: ends if still empty after this step
    Vec2 point{}, normal{};    // normal from a towards b
  };
  struct Event {
    Ref<Collider2D> a, b;
    bool begin = false;
    bool trigger = false;
    Vec2 point{}, normal{};  // normal from a towards b
  };
  struct Exit {
    Ref<Collider2D> a, b;
    bool trigger = false;
    bool notifyA = true, notifyB = true;
    Vec2 point{}, normal{};
  };

  void HookScene(Scene& scene);
  template <class T>
  static void SwapRemove(std::vector<Ref<T>>& list, int& slot);
  void Sync();
  void SyncBody(Rigidbody2D& rb);
  void SyncCollider(Collider2D& c);
  void BuildFixtures(Collider2D& c, b2Body* body);
  void DestroyFixtures(Collider2D& c);
  void ApplyMass(Rigidbody2D& rb);
  void ApplyFilter(Collider2D& c);
  void PrepareMotion(float dt);
  void FinishMotion();
  void WriteBack();
  void ProcessEvents();
  void WakeTouching(b2Body* body);

  void OnContact(b2Contact* contact, bool begin);
  // Ends every pair of this collider; the collider's own side hears nothing when it is gone.
  void EndPairsOf(const Collider2D& c, bool colliderGone);
  // The colliders with fixtures on b, each once: read from its fixtures, not found by a walk
  // over every collider, so switching one body off costs what that body holds. A collider whose
  // shapes all came out too small to build has no fixtures and is not listed.
  std::vector<Collider2D*> CollidersOn(b2Body* b) const;
  // Keeps the pairs but lets Box2D count their fixtures again during the next steps.
  void RecheckPairsOf(const Collider2D& c);
  void DeliverExit(const Exit& e);
  void ForgetComponent(Component& c);

  Engine& engine_;
  std::unique_ptr<ContactListener> listener_;
  std::unique_ptr<b2World> world_;
  uint32_t layerMasks_[32];
  const Scene* scene_ = nullptr;  // the scene whose destruction hook is set
  bool suppressEvents_ = false;   // our own fixture changes: pairs are handled directly
  int64_t stepIndex_ = 0;
  int64_t lastStayStep_ = -1;
  std::vector<Ref<Rigidbody2D>> bodies_;
  std::vector<Ref<Collider2D>> colliders_;
  // Which collider a fixture belongs to. Box2D keeps one pointer-sized word per fixture, too
  // narrow on 32-bit targets (the browser build) for a collider's index and generation, so
  // the word holds a slot of this table, one per collider with fixtures (slot 0 is unused).
  std::vector<uint64_t> fixtureKeys_{0};
  std::vector<uintptr_t> freeFixtureKeys_;
  uint64_t KeyOf(b2Fixture* f) const;
  void ReleaseFixtureKey(Collider2D& c);
  std::vector<Event> events_;
  std::map<PairKey, Pair> pairs_;
  // The same pairs keyed the other way round, (b, a), so the pairs of one collider are two
  // ranges instead of a walk over every pair.
  std::set<PairKey> pairsByB_;
  std::map<PairKey, Pair>::iterator ErasePair(std::map<PairKey, Pair>::iterator it);
  // The keys of every pair the collider is in, in pair order.
  std::vector<PairKey> PairsOf(uint64_t key) const;
  std::vector<Exit> exits_;
  struct Motion {
    Ref<Rigidbody2D> rb;
    Vec2 restoreVelocity{};
    float restoreDamping = 0, restoreGravity = 0;
    bool kinematic = false;
    bool moved = false;  // a MovePosition: damping and gravity are off for the step
    Vec2 expectedPosition{};
    float angle = 0;
  };
  std::vector<Motion> motions_;
};

}  // namespace qe
