#pragma once
// How keen a fish is on the fly, 1 to 10: the chance in ten that a strike roll succeeds.
// The species' taste for the weather and the fly, its size, the map, the streamer, a hatch on
// the dry fly and the bone bracelet all count.
namespace game {

struct StrikeConditions {
  int fishType = 0;
  int fishSize = 0;
  int weatherState = 0;    // 0 sunny, 1 cloudy, 2 rain or snow
  int tackleSelected = 0;  // 0 dry fly, 1 wet fly, 2 streamer
  int map = 0;
  bool boneBracelet = false;
  bool mayflyHatch = false;
};

// The score before clamping, and clamped to 1..10.
int RawStrikeScore(const StrikeConditions& c);
int StrikeScore(const StrikeConditions& c);

}  // namespace game
