// Angle and vector helpers and the water probe that casting, fish and birds all rely on.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/core/PlayerController.h"

namespace game {

float PlayerController::Vector2ToDegrees(qe::Vec2 temp) {
  const double a =
      std::atan2(static_cast<double>(temp.y), static_cast<double>(temp.x)) * 57.29577951308232;
  return static_cast<float>(std::fmod(a + 360.0, 360.0));
}

qe::Vec2 PlayerController::DegreesToV2(float temp) {
  const double r = static_cast<double>(temp) * 0.017453292519943295;
  return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
}

qe::Vec2 PlayerController::V2DistanceBetweenTwoVector2s(qe::Vec2 V2_1, qe::Vec2 V2_2) {
  return {V2_2.x - V2_1.x, V2_2.y - V2_1.y};
}

bool PlayerController::CheckIfPositionV2HasWater(qe::Vec2 checkV2, float checkingRadius) {
  bool result = false;
  qe::GameObject* waterSet = ActiveWaterCollidersReference.get();
  if (!waterSet) return false;
  const qe::Vec2 p = checkV2;
  const float r = checkingRadius;
  // A point is water only when it and its four neighbours at distance r all lie in one and the
  // same polygon. Every polygon is tried; none ends the search early.
  for (const qe::ObjectRef& childRef : waterSet->children()) {
    qe::GameObject* child = childRef.get();
    if (!child) continue;
    const qe::PolygonCollider2D* poly = child->GetComponent<qe::PolygonCollider2D>();
    if (!poly) continue;
    if (!poly->OverlapPoint(p)) continue;
    if (!poly->OverlapPoint(p + qe::Vec2{r, 0})) continue;
    if (!poly->OverlapPoint(p + qe::Vec2{-r, 0})) continue;
    if (!poly->OverlapPoint(p + qe::Vec2{0, r})) continue;
    if (poly->OverlapPoint(p + qe::Vec2{0, -r})) result = true;
  }
  return result;
}

}  // namespace game
