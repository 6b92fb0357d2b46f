/*
 * Scores a fish's interest by adding small per-species offsets to a base of 4. RawStrikeScore
 * picks the table row by species and its columns by weather, fly, size and map group, then adds
 * the bracelet, streamer and hatch terms; StrikeScore bounds the sum. No state is kept between
 * calls.
 */
#include "game/fish/StrikeScore.h"

#include <algorithm>

#include "game/fish/LiveFish.h"

namespace game {

namespace {

int MapGroup(int map) {
  switch (map) {
    case 2:
      return 1;
    case 3:
    case 4:
    case 6:
      return 2;
    case 1:
      return 3;
    default:
      return 0;  // the ponds and the caves
  }
}

// Offsets around a neutral 0. MapGroup's result indexes group directly, so a new group number
// needs a fifth entry in each row.
struct Taste {
  int weather[3][3];  // [sunny, cloudy, rain][dry, wet, streamer]
  int size[3];        // small, medium, large
  int group[4];
};

// In fishTypes order.
constexpr Taste kTastes[9] = {
    {{{-1, 0, -1}, {2, 1, 1}, {-2, -2, -2}}, {2, 0, -1}, {1, 0, -1, 1}},  // rainbow
    {{{-1, 0, -1}, {1, 1, 2}, {-1, -1, -1}}, {1, 0, -1}, {1, 0, -1, 1}},  // cutthroat
    {{{-1, 0, -1}, {1, 1, 2}, {-1, -1, -1}}, {1, 0, -1}, {0, 1, -1, 0}},  // brown
    {{{1, 2, 1}, {1, 1, 1}, {0, 0, 0}}, {1, 1, -2}, {0, 0, 1, 1}},        // brook
    {{{1, 2, 1}, {2, 1, 1}, {-2, -2, -2}}, {1, 0, -1}, {1, 0, -1, 1}},    // golden
    {{{1, 2, 1}, {2, 1, 1}, {0, 0, 0}}, {1, 0, -2}, {0, 0, 1, 2}},        // grayling
    {{{-1, 0, -1}, {1, 2, 1}, {2, 3, 2}}, {1, 0, -1}, {0, 1, 1, 0}},      // white sucker
    {{{0, 2, 0}, {1, 3, 1}, {0, 2, 0}}, {1, 0, -1}, {1, 0, 1, 0}},        // whitefish
    {{{-1, -1, 0}, {0, 0, 1}, {1, 1, 2}}, {0, 0, -2}, {0, 0, 0, 0}},      // lake trout
};

}  // namespace

int RawStrikeScore(const StrikeConditions& c) {
  if (c.fishType < 0 || c.fishType > 8) return 4 + (c.boneBracelet ? 1 : 0);
  const Taste& t = kTastes[c.fishType];
  const int sizeIndex = c.fishSize == fishSizes::Large    ? 2
                        : c.fishSize == fishSizes::Medium ? 1
                                                          : 0;
  const int weather = std::clamp(c.weatherState, 0, 2);
  const int fly = std::clamp(c.tackleSelected, 0, 2);
  int streamer = 0;
  // Comes on top of the weather table's own streamer column: large fish gain a point, small ones
  // lose one.
  if (c.tackleSelected == 2) streamer = sizeIndex == 0 ? -1 : sizeIndex == 2 ? 1 : 0;
  const int hatch = c.mayflyHatch && c.tackleSelected == 0 ? 1 : 0;
  return 4 + (c.boneBracelet ? 1 : 0) + t.weather[weather][fly] + t.size[sizeIndex] +
         t.group[MapGroup(c.map)] + streamer + hatch;
}

// A large golden trout in rain on map 3, offered a dry fly, sums 4 - 2 - 1 - 1 = 0 and is raised
// to 1.
int StrikeScore(const StrikeConditions& c) {
  return std::clamp(RawStrikeScore(c), 1, 10);
}

}  // namespace game
