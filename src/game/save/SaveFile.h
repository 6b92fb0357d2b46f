#pragma once
// The save file's text: one line of JSON with the record's keys in order. Reading it is
// strict about what it takes (types, 32-bit integers, nesting) and lenient about what it
// ignores (key order, unknown keys, missing keys), so a damaged file is never half-loaded.
#include <string>

#include "game/save/SaveFields.h"

namespace game {

std::string SaveToJson(const GlobalGameInformationToSave& record);

// Fills out from text; false (with the reason) when the text is not a whole record. Keys the
// text lacks keep out's values.
bool ParseSave(const std::string& text, GlobalGameInformationToSave& out, std::string* why);

// Puts the counts into the range the game counts in, keeping as much progress as it can: a
// saved value near the integer limit would overflow on the next catch or step.
void ClampLoadedRecord(GlobalGameInformationToSave& r);

// The largest value a count (gold, experience, totals, the hatch clock) reaches.
inline constexpr int kMaxCount = 1'000'000'000;

// v + d without wrapping: counts stop at 0 and kMaxCount.
int SaturatingAdd(int v, int d);

}  // namespace game
