/*
 * Turns the save record into JSON text and back, and keeps the numbers in it within bounds.
 * Writing, reading and the known-key test all expand the same field list, so a field added there
 * takes part in all three. Reading works on a copy of the caller's record and hands it over only
 * at the end. Range limits are a separate step: ParseSave accepts any 32-bit value, and
 * ClampLoadedRecord has to be called afterwards to bring the counts down to what the game can add
 * to.
 */
#include "game/save/SaveFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// A save is one flat object; anything nested deeper than this is not ours.
constexpr int kMaxDepth = 8;

bool Take(const Json& v, bool& out) {
  if (!v.is_boolean()) return false;
  out = v.get<bool>();
  return true;
}

// The unsigned test has to come first, because the library also counts an unsigned number as an
// integer. Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the
// range check below.
bool Take(const Json& v, int& out) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT32_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (v.is_number_float()) {
    // A whole value written as a float by another writer (1e2, 100.0) is that integer.
    const double d = v.get<double>();
    // 100.0 gives 100, while 99.5 and 2147483648.0 are refused. The range is tested before the
    // cast because converting an out-of-range double to int is undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT32_MIN || d > INT32_MAX) return false;
    out = static_cast<int>(d);
    return true;
  }
  if (!v.is_number_integer()) return false;
  const auto i = v.get<std::int64_t>();
  if (i < INT32_MIN || i > INT32_MAX) return false;
  out = static_cast<int>(i);
  return true;
}

// Expands to one comparison per listed field, against the field's name as text, such as
// "RainbowTrout_BiggestRecordedFishLb".
bool IsKnownKey(const std::string& key) {
#define QUILLMERE_KNOWN(type, name, init) \
  if (key == #name) return true;
  QUILLMERE_SAVE_FIELDS(QUILLMERE_KNOWN)
#undef QUILLMERE_KNOWN
  return false;
}

int Clamp(int v, int lo, int hi) {
  return std::clamp(v, lo, hi);
}

}  // namespace

std::string SaveToJson(const GlobalGameInformationToSave& r) {
  // The ordered JSON type keeps keys as they were inserted, so the file follows the field list and
  // the carried keys come last. Of two carried entries with the same key, the first is written.
  Json o = Json::object();
#define QUILLMERE_WRITE(type, name, init) o[#name] = r.name;
  QUILLMERE_SAVE_FIELDS(QUILLMERE_WRITE)
#undef QUILLMERE_WRITE
  for (const auto& [key, value] : r.carriedKeys) {
    // A carried key never stands in for one of ours, and only well-formed values go back out.
    if (IsKnownKey(key) || o.contains(key)) continue;
    // Parsing with exceptions off yields a discarded value for bad text, and that entry is taken
    // out again.
    o[key] = Json::parse(value, nullptr, false);
    if (o[key].is_discarded()) o.erase(key);
  }
  // An indent of -1 puts everything on one line. The replace handler swaps invalid UTF-8 for a
  // substitute character, where the default would throw and lose the whole save.
  return o.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ParseSave(const std::string& text, GlobalGameInformationToSave& out, std::string* why,
               std::vector<std::string>* notRead) {
  auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  Json doc;
  bool tooDeep = false;
  try {
    doc = Json::parse(text, [&](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDepth) {
        tooDeep = true;
        throw std::runtime_error("nested too deeply");
      }
      return true;
    });
  } catch (const nlohmann::json::parse_error& e) {
    // The library's message can quote the damaged bytes; the position is enough.
    return fail(tooDeep ? "is nested too deeply"
                        : "is not JSON (at byte " + std::to_string(e.byte) + ")");
  } catch (const std::exception&) {
    return fail(tooDeep ? "is nested too deeply" : "is not JSON");
  }
  if (!doc.is_object()) return fail("is not a JSON object");
  // Read into a copy, so text that is refused changes nothing.
  GlobalGameInformationToSave r = out;
  std::vector<std::string> unread;
// A missing key leaves the value the caller passed in, but a key with an unusable value resets the
// field: "gold": "12" gives 0 and adds "gold" to the unread names.
#define QUILLMERE_READ(type, name, init)                                  \
  if (auto it = doc.find(#name); it != doc.end() && !Take(*it, r.name)) { \
    r.name = init;                                                        \
    unread.push_back(#name);                                              \
  }
  QUILLMERE_SAVE_FIELDS(QUILLMERE_READ)
#undef QUILLMERE_READ
  r.carriedKeys.clear();
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (!IsKnownKey(it.key()))
      r.carriedKeys.emplace_back(it.key(),
                                 it.value().dump(-1, ' ', false, Json::error_handler_t::replace));
  if (notRead) *notRead = std::move(unread);
  out = r;
  return true;
}

void ClampLoadedRecord(GlobalGameInformationToSave& r) {
  if (r.tackleSelected < 0 || r.tackleSelected > 2) r.tackleSelected = 0;  // the dry fly
  for (int* count :
       {&r.exp, &r.gold, &r.totalGoldEverEarned, &r.achievements_TotalNumberOfFishCaught,
        &r.clockCounterSinceMayflyActivated, &r.lengthOfMayFlyInMinutes})
    *count = Clamp(*count, 0, kMaxCount);
  r.achievements_SpottedBigfoot = Clamp(r.achievements_SpottedBigfoot, 0, 1);
// Ounces stop at 15 because 16 make a pound. A stored 20 becomes 15, with nothing carried into the
// pounds.
#define QUILLMERE_CLAMP_SPECIES(S)                                                \
  r.S##_BiggestRecordedFishLb = Clamp(r.S##_BiggestRecordedFishLb, 0, kMaxCount); \
  r.S##_BiggestRecordedFishOz = Clamp(r.S##_BiggestRecordedFishOz, 0, 15);
  QUILLMERE_CLAMP_SPECIES(RainbowTrout)
  QUILLMERE_CLAMP_SPECIES(CutthroatTrout)
  QUILLMERE_CLAMP_SPECIES(BrownTrout)
  QUILLMERE_CLAMP_SPECIES(BrookTrout)
  QUILLMERE_CLAMP_SPECIES(GoldenTrout)
  QUILLMERE_CLAMP_SPECIES(Grayling)
  QUILLMERE_CLAMP_SPECIES(WhiteSucker)
  QUILLMERE_CLAMP_SPECIES(Whitefish)
  QUILLMERE_CLAMP_SPECIES(LakeTrout)
#undef QUILLMERE_CLAMP_SPECIES
}

// The sum is made in 64 bits, so it cannot overflow before it is limited: 999,999,990 + 20 gives
// 1,000,000,000, and 5 - 8 gives 0.
int SaturatingAdd(int v, int d) {
  const long long s = static_cast<long long>(v) + d;
  return static_cast<int>(std::clamp<long long>(s, 0, kMaxCount));
}

}  // namespace game
