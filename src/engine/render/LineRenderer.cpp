/*
 * Keeps the line's points and hands them out in world space, converting them on each call so that
 * local points follow the object.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace qe {

void LineRenderer::SetPositionCount(int count) {
  // Shrinking drops the points at the end. A negative count is raised to 0, as the cast would turn
  // it into a huge size.
  positions_.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vec3{};
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
  std::vector<Vec2> out;
  out.reserve(positions_.size());
  for (const Vec3& p : positions_)
    out.push_back(useWorldSpace ? p.xy() : transform().TransformPoint(p.xy()));
  return out;
}

}  // namespace qe
