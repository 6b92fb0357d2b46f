#pragma once
// The angler's remarks: every phrase code with its texts, read from a content file
// (assets/world/phrases.json) so the Chinese lines live in one readable place.
//
//   {"phrases": [
//     {"code": 10, "texts": ["鱼断了线！", "那太难了！", "嗯...."]},
//     {"code": 40, "kind": "castDirection", "byFacing": ["…", "…", "…", "…"], "weak": "…"},
//     {"code": 232, "kind": "weather", "rain": "…", "rainDownpour": "…", "snow": "…",
//      "snowDownpour": "…", "counts": "numberTimesClick1"},
//     {"code": 305, "kind": "chain", "chain": [{"oneIn": 1001, "text": "…"}], "otherwise": "…"},
//     {"code": 306, "kind": "stalagmite", "texts": ["…", "…", "…", "…"]},
//     {"code": 1800, "kind": "cold", "texts": ["…"], "downpour": "…", "counter": -120}]}
//
// "kind" defaults to "choice": one of "texts" drawn uniformly. Every problem is reported as
// "file:line: what is wrong"; a table missing a code the game asks for is refused.
#include <string>
#include <vector>

namespace qe {
class JsonDocument;
}

namespace game {

struct PhraseRow {
  enum class Kind { Choice, CastDirection, Weather, Chain, Stalagmite, Cold };
  struct ChainStep {
    int oneIn = 1;  // the step speaks when a draw from 0 to oneIn - 1 gives 0
    std::string text;
  };

  int code = 0;
  Kind kind = Kind::Choice;
  std::vector<std::string> texts;     // Choice, Stalagmite, Cold (the calm-weather line)
  std::vector<std::string> byFacing;  // CastDirection: up, down, left, right
  std::string weak;                   // CastDirection: too few strokes
  std::string rain, rainDownpour, snow, snowDownpour;  // Weather
  std::vector<ChainStep> chain;                        // Chain
  std::string otherwise;                               // Chain
  std::string downpour;                                // Cold: the line in a downpour
  int counter = -10;                                   // where the bubble's countdown starts
  int counts = 0;          // 1 or 2: numberTimesClick1 / numberTimesClick2 count it
  bool savesGame = false;  // the tree-code reward saves the game
  int line = 0;            // of the row in its file
};

class PhraseTable {
 public:
  // Throws qe::AssetError ("file:line: what").
  static PhraseTable Load(const std::string& path);
  static PhraseTable Parse(const std::string& text, const std::string& sourceName);

  const PhraseRow* Find(int code) const;
  const std::vector<PhraseRow>& rows() const { return rows_; }
  const std::string& source() const { return source_; }

  // The codes the game itself passes; a table must hold every one of them.
  static const std::vector<int>& RequiredCodes();

 private:
  static PhraseTable FromDocument(const qe::JsonDocument& doc);
  std::string source_;
  std::vector<PhraseRow> rows_;
};

}  // namespace game
