#pragma once
// One mass of a simulated slack line.
#include "engine/core/Math.h"

namespace game {

struct Point {
  qe::Vec3 Pos;
  qe::Vec3 OldPos;
  qe::Vec3 Acceleration;
};

}  // namespace game
