/*
 * Turns a JSON phrase file into a list of rows and refuses it at the first problem. Load and Parse
 * differ only in where the text comes from; both go through FromDocument, which has ReadRow check
 * one row at a time and then looks at the list as a whole for repeated and absent codes. The hub
 * picks texts by index without checking sizes again for some kinds, so it relies on the lengths
 * enforced here.
 */
#include "game/world/PhraseTable.h"

#include <algorithm>
#include <set>

#include "engine/core/JsonDocument.h"

namespace game {

namespace {

using qe::Json;
using qe::JsonDocument;

std::string Text(const JsonDocument& doc, const Json& row, const char* key) {
  const Json& v = doc.Require(row, key);
  if (!v.is_string()) doc.Fail(v, std::string("\"") + key + "\" must be a string");
  return v.get<std::string>();
}

// An `exactly` of 0 accepts any length but empty. byFacing asks for 4 because the hub indexes it
// with facingDirection, 0 to 3.
std::vector<std::string> Texts(const JsonDocument& doc, const Json& row, const char* key,
                               size_t exactly = 0) {
  const Json& v = doc.Require(row, key);
  if (!v.is_array() || v.empty())
    doc.Fail(v, std::string("\"") + key + "\" must be a non-empty list of strings");
  if (exactly && v.size() != exactly)
    doc.Fail(v, std::string("\"") + key + "\" must hold " + std::to_string(exactly) +
                    " strings, not " + std::to_string(v.size()));
  std::vector<std::string> out;
  for (const Json& t : v) {
    if (!t.is_string()) doc.Fail(t, std::string("\"") + key + "\" must hold only strings");
    out.push_back(t.get<std::string>());
  }
  return out;
}

PhraseRow ReadRow(const JsonDocument& doc, const Json& row) {
  if (!row.is_object()) doc.Fail(row, "a phrase must be a JSON object");
  PhraseRow r;
  r.line = doc.LineOf(row);
  const Json& code = doc.Require(row, "code");
  if (!code.is_number_integer()) doc.Fail(code, "\"code\" must be a whole number");
  r.code = code.get<int>();
  // A row without "kind" counts as a choice, which is also PhraseRow's initial kind, so that
  // branch leaves r.kind alone.
  std::string kind = doc.String(row, "kind", "choice");
  const std::string owner = "phrase " + std::to_string(r.code);
  if (kind == "choice") {
    doc.CheckKeys(row, {"code", "kind", "texts", "counter", "counts", "savesGame"}, owner);
    r.texts = Texts(doc, row, "texts");
  } else if (kind == "castDirection") {
    r.kind = PhraseRow::Kind::CastDirection;
    doc.CheckKeys(row, {"code", "kind", "byFacing", "weak", "counter"}, owner);
    r.byFacing = Texts(doc, row, "byFacing", 4);
    r.weak = Text(doc, row, "weak");
  } else if (kind == "weather") {
    r.kind = PhraseRow::Kind::Weather;
    doc.CheckKeys(
        row, {"code", "kind", "rain", "rainDownpour", "snow", "snowDownpour", "counter", "counts"},
        owner);
    r.rain = Text(doc, row, "rain");
    r.rainDownpour = Text(doc, row, "rainDownpour");
    r.snow = Text(doc, row, "snow");
    r.snowDownpour = Text(doc, row, "snowDownpour");
  } else if (kind == "chain") {
    r.kind = PhraseRow::Kind::Chain;
    doc.CheckKeys(row, {"code", "kind", "chain", "otherwise", "counter"}, owner);
    const Json& steps = doc.Require(row, "chain");
    if (!steps.is_array() || steps.empty()) doc.Fail(steps, "\"chain\" must be a non-empty list");
    for (const Json& s : steps) {
      if (!s.is_object()) doc.Fail(s, "a chain step must be a JSON object");
      doc.CheckKeys(s, {"oneIn", "text"}, "a chain step");
      PhraseRow::ChainStep step;
      // A missing "oneIn" reads as 0 and is refused by the next check. The hub tries steps in
      // order and stops at the first hit: two steps of 2 speak 1/2 and 1/4 of the time, leaving
      // 1/4 for "otherwise". A step of 1 hits on every draw, so nothing after it is reached.
      step.oneIn = doc.Int(s, "oneIn", 0);
      if (step.oneIn < 1) doc.Fail(s, "\"oneIn\" must be 1 or more");
      step.text = Text(doc, s, "text");
      r.chain.push_back(std::move(step));
    }
    r.otherwise = Text(doc, row, "otherwise");
  } else if (kind == "stalagmite") {
    r.kind = PhraseRow::Kind::Stalagmite;
    doc.CheckKeys(row, {"code", "kind", "texts", "counter"}, owner);
    r.texts = Texts(doc, row, "texts");
    // The hub marks the stalagmite remark as spoken when it draws index 1 or higher. With the
    // warning alone that could not happen.
    if (r.texts.size() < 2)
      doc.Fail(row["texts"], "\"texts\" needs the warning first and at least one remark after it");
  } else if (kind == "cold") {
    r.kind = PhraseRow::Kind::Cold;
    doc.CheckKeys(row, {"code", "kind", "texts", "downpour", "counter"}, owner);
    r.texts = Texts(doc, row, "texts", 1);
    r.downpour = Text(doc, row, "downpour");
  } else {
    doc.Fail(row["kind"], "unknown phrase kind \"" + kind +
                              "\" (choice, castDirection, weather, chain, stalagmite, cold)");
  }
  // The hub's countdown adds 1 per step and clears the bubble on reaching 71, so -10 lasts 81
  // steps and -120 lasts 191. Indexing row["counter"] in the error is sound because a missing key
  // gives -10 and passes.
  r.counter = doc.Int(row, "counter", -10);
  if (r.counter > 70) doc.Fail(row["counter"], "\"counter\" above 70 would never show the phrase");
  // The key lists above name "counts" for choice and weather rows and "savesGame" for choice rows
  // alone.
  if (row.contains("counts")) {
    std::string c = doc.String(row, "counts", "");
    if (c == "numberTimesClick1")
      r.counts = 1;
    else if (c == "numberTimesClick2")
      r.counts = 2;
    else
      doc.Fail(row["counts"], "\"counts\" must be numberTimesClick1 or numberTimesClick2");
  }
  r.savesGame = doc.Bool(row, "savesGame", false);
  return r;
}

}  // namespace

// A file may hold further codes; these are the minimum. Code 0 is among them because the hub falls
// back to it during the tutorial.
const std::vector<int>& PhraseTable::RequiredCodes() {
  static const std::vector<int> codes = {
      0,    10,   11,   20,   21,   30,   40,   50,   200,  201,  220,  221,  230,  231,
      232,  240,  250,  251,  252,  300,  301,  302,  303,  305,  306,  500,  1337, 1338,
      1339, 1340, 1345, 1500, 1501, 1502, 1503, 1504, 1505, 1506, 1800, 1801, 1802, 1803};
  return codes;
}

PhraseTable PhraseTable::Load(const std::string& path) {
  return FromDocument(JsonDocument::Load(path));
}

PhraseTable PhraseTable::Parse(const std::string& text, const std::string& sourceName) {
  return FromDocument(JsonDocument::Parse(text, sourceName));
}

PhraseTable PhraseTable::FromDocument(const qe::JsonDocument& doc) {
  const Json& root = doc.root();
  if (!root.is_object()) doc.Fail(root, "a phrase file must be a JSON object");
  doc.CheckKeys(root, {"phrases"}, "the phrase file");
  const Json& list = doc.Require(root, "phrases");
  if (!list.is_array()) doc.Fail(list, "\"phrases\" must be a list");
  PhraseTable t;
  t.source_ = doc.source();
  std::set<int> seen;
  for (const Json& row : list) {
    PhraseRow r = ReadRow(doc, row);
    // Find returns the first match, so a second row with the same code could never be spoken.
    if (!seen.insert(r.code).second)
      doc.Fail(row["code"], "phrase " + std::to_string(r.code) + " is listed twice");
    t.rows_.push_back(std::move(r));
  }
  // Checked after the loop, when every row has been seen. An absent code has no row to point at,
  // so the error names the list.
  for (int code : RequiredCodes())
    if (!seen.count(code))
      doc.Fail(list, "phrase " + std::to_string(code) + " is missing from the list");
  return t;
}

// Null for an unknown code, on which the hub leaves the bubble's text as it is. The pointer leads
// into rows_ and is good no longer than the table's rows are.
const PhraseRow* PhraseTable::Find(int code) const {
  auto it = std::find_if(rows_.begin(), rows_.end(),
                         [code](const PhraseRow& r) { return r.code == code; });
  return it == rows_.end() ? nullptr : &*it;
}

}  // namespace game
