#pragma once
// The save file's text: one line of JSON with the record's keys in order, then the keys a
// newer version wrote that this one carries. Reading it keeps all it can: key order and
// missing keys do not matter, a whole number written as a float (1e2, 100.0) is that number,
// and a value of the wrong type or beyond 32 bits takes the field's initial value while every
// other field is kept. Only text that is not one JSON object (or nests too deeply) is refused.
#include <string>
#include <vector>

#include "game/save/SaveFields.h"

namespace game {

std::string SaveToJson(const GlobalGameInformationToSave& record);

// Fills out from text; false (with the reason, and out unchanged) when the text is not a JSON
// object. Keys the text lacks keep out's values; the names of the fields whose values could
// not be taken go to notRead.
bool ParseSave(const std::string& text, GlobalGameInformationToSave& out, std::string* why,
               std::vector<std::string>* notRead = nullptr);

// Puts the counts into the range the game counts in, keeping as much progress as it can: a
// saved value near the integer limit would overflow on the next catch or step.
void ClampLoadedRecord(GlobalGameInformationToSave& r);

// The largest value a count (gold, experience, totals, the hatch clock) reaches.
inline constexpr int kMaxCount = 1'000'000'000;

// v + d without wrapping: counts stop at 0 and kMaxCount.
int SaturatingAdd(int v, int d);

}  // namespace game
