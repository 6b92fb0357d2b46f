#include "game/fishing/CastingCone.h"

#include <vector>

namespace game {

// A backward aim is mirrored forward and the result held inside the facing's 90° cone; rows
// are tried in order, bounds included.
float FoldIntoCone(int facing, float a) {
  struct Row {
    float lo, hi;
    float to;  // < 0: a + 180
  };
  static const std::vector<Row> kRows[4] = {
      // up: cone 45..135
      {{0, 45, 45}, {135, 180, 135}, {180, 225, 45}, {315, 360, 135}, {225, 315, -1}},
      // down: cone 225..315
      {{180, 225, 225}, {315, 360, 315}, {135, 180, 315}, {0, 45, 225}, {45, 135, -1}},
      // left: cone 135..225
      {{90, 135, 135},
       {225, 270, 225},
       {45, 90, 225},
       {270, 315, 135},
       {0, 45, -1},
       {315, 360, -1}},
      // right: cone 315..45
      {{45, 90, 45}, {270, 315, 315}, {90, 135, 315}, {225, 270, 45}, {135, 225, -1}},
  };
  if (facing < 0 || facing > 3) return a;
  for (const Row& r : kRows[facing])
    if (a >= r.lo && a <= r.hi) return r.to < 0 ? a + 180 : r.to;
  return a;
}

}  // namespace game
