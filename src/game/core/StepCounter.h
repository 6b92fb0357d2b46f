#pragma once
// Counting physics steps without wrapping.
#include <limits>

namespace game {

// One more step on a counter, which stops at the largest int rather than wrapping round to a
// large negative: a counter held at the limit (a session left running for a year, or a value set
// from the console) still reads "long ago" and never turns back into "just now".
inline void CountStep(int& counter) {
  if (counter < std::numeric_limits<int>::max()) ++counter;
}

}  // namespace game
