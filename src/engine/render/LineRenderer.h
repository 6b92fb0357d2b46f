#pragma once
// A polyline through world points (or points local to the object when useWorldSpace is
// off), its width and colour blended from start to end along its length. Widths are in
// world units and never thinner than one art pixel; a point lies in an art pixel and the
// line runs through that pixel's centre. Lines under two art pixels wide are drawn as a
// stepped pixel line (one pixel per column or row, no gaps, no doubling), wider ones as
// a strip with mitred joins.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class LineRenderer : public ComponentOf<LineRenderer> {
 public:
  QE_COMPONENT(LineRenderer)

  float startWidth = 0.01f, endWidth = 0.01f;
  Color startColor = Color::White(), endColor = Color::White();
  int sortingLayer = 0;
  int sortingOrder = 0;
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (reads give the origin).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  // The points in world space.
  std::vector<Vec2> WorldPoints() const;

 private:
  std::vector<Vec3> positions_;
};

}  // namespace qe
