/*
 * When it wakes, it goes through the direct children, picks those on the water layer with a
 * polygon collider, and gives each one that has no loop yet a child edge collider along the same
 * outline.
 */
#include "game/fish/FishShore.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/core/Layers.h"

namespace game {

void FishShore::Awake() {
  // Collect first: making the loops adds children while the water set is walked.
  std::vector<qe::ObjectRef> polygons;
  for (const qe::ObjectRef& child : gameObject().children())
    if (child && child->GetComponent<qe::PolygonCollider2D>() && child->layer() == layers::Water)
      polygons.push_back(child);
  for (const qe::ObjectRef& water : polygons) {
    qe::GameObject* w = water.get();
    bool traced = false;
    for (const qe::ObjectRef& c : w->children())
      if (c && c->name() == kFishShoreName) traced = true;
    if (traced) continue;  // a copied map brings its loops along
    const auto* poly = w->GetComponent<qe::PolygonCollider2D>();
    qe::EdgeColliderDef def;
    // The offset is added into each point, so a point at (1, 2) with offset (0.5, 0) becomes (1.5,
    // 2) on the loop.
    for (qe::Vec2 p : poly->points()) def.points.push_back(p + poly->offset());
    def.loop = true;
    qe::ObjectRef shore = scene().CreateObject(kFishShoreName, water);
    shore->SetLayer(layers::FishShore);
    shore->AddComponent<qe::EdgeCollider2D>(def);
  }
}

}  // namespace game
