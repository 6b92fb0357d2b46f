/*
 * Reads the text form of a score into a Score and prints a bar-by-bar summary of one. Text is
 * first split into numbered lines of words; Run then walks the lines, gathers each block's words
 * with phrase references replaced, and hands them over when the block closes. Tracks become notes
 * and controller points on a running beat count, and harmony becomes timed chords. Channels and
 * bar counts are settled last, since they need all tracks. Errors found on the way are thrown as
 * qe::AssetError with file and line, so a caller gets a complete Score or none.
 */
#include "MusicScore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/core/JsonDocument.h"

namespace snd {

namespace {

// Slack for comparing beat positions. Lengths such as 1/3 are not exact in binary, so three of
// them may miss 1 by a hair and must still fill the beat.
constexpr double kEps = 1e-6;
constexpr double kMaxDurationBeats = 1024;  // far past any note, rest or swell of a piece

// One word of the score. It keeps the line it was written on even after being copied out of a
// phrase, so an error points at the phrase's own text while via names the place that used it.
struct Token {
  std::string text;
  int line = 0;
  std::string via;  // "@name at line N" when it came from a phrase
};

struct Line {
  int number = 0;
  std::vector<Token> words;
};

// Holds the state of one parse. The constructor only splits the text, and may already throw on bad
// brackets; Run does the rest and moves the result out, so a Parser serves for a single Run.
class Parser {
 public:
  Parser(const std::string& text, const std::string& file) : file_(file) { Split(text); }
  Score Run();

 private:
  [[noreturn]] void Fail(int line, const std::string& what, const std::string& via = {}) const {
    std::string msg = file_ + ":" + std::to_string(line) + ": " + what;
    if (!via.empty()) msg += " (from " + via + ")";
    throw qe::AssetError(msg);
  }
  [[noreturn]] void Fail(const Token& t, const std::string& what) const {
    Fail(t.line, what, t.via);
  }
  void Split(const std::string& text);
  double Number(const Token& t, double lo, double hi) const;
  int Integer(const Token& t, int lo, int hi) const;
  double Duration(const Token& t, const std::string& text) const;
  void Expand(const std::vector<Token>& in, std::vector<Token>& out, int depth) const;
  void TrackSetting(ScoreTrack& track, const Line& line) const;
  void TrackMusic(ScoreTrack& track, const std::vector<Token>& tokens, int endLine) const;
  void Harmony(const std::vector<Token>& tokens, int endLine);
  void Ramp(const Token& t, const std::string& spec, int lo, int hi, int& from, int& to,
            double& beats) const;

  std::string file_;
  std::vector<Line> lines_;
  // Bodies are kept as written, with any @ references still in them. They are looked up when a
  // track or harmony line uses the phrase, so a phrase may name one that is defined later, as long
  // as both are closed by then.
  std::map<std::string, std::vector<Token>> phrases_;
  Score score_;
};

// Cuts the text into words, keeping line numbers counted from 1. Lines with no words are dropped,
// so words[0] exists on each stored line and Run can read it unchecked.
void Parser::Split(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  for (int n = 1; std::getline(in, raw); ++n) {
    // Bar lines and chord brackets read as words of their own; a chord stays one word
    // with its duration: "[D4 F#4]:2".
    Line line{n, {}};
    std::string word;
    int depth = 0;
    auto flush = [&]() {
      if (!word.empty()) line.words.push_back({word, n, {}});
      word.clear();
    };
    for (size_t i = 0; i < raw.size(); ++i) {
      char c = raw[i];
      // Dropping carriage returns lets files with Windows line endings parse the same, which
      // matters because LoadScore reads in binary.
      if (c == '\r') continue;
      // A # starts a comment only where a new word would begin. Inside a word it is a sharp, so
      // "F#4" survives, and so does a # within chord brackets.
      if (c == '#' && word.empty() && depth == 0) break;
      if (c == '[') ++depth;
      if (c == ']') --depth;
      if (depth < 0) Fail(n, "a ] without its [");
      if (depth == 0 && (c == ' ' || c == '\t')) {
        flush();
      } else if (depth == 0 && c == '|') {
        flush();
        line.words.push_back({"|", n, {}});
      } else {
        word += c;
      }
    }
    if (depth > 0) Fail(n, "a chord [ ... ] must close on its line");
    flush();
    if (!line.words.empty()) lines_.push_back(std::move(line));
  }
}

// The whole word must be read as a number, so "12x" fails instead of passing as 12. The limits
// themselves are allowed values.
double Parser::Number(const Token& t, double lo, double hi) const {
  char* end = nullptr;
  double v = std::strtod(t.text.c_str(), &end);
  if (t.text.empty() || *end != '\0') Fail(t, "\"" + t.text + "\" is not a number");
  if (v < lo || v > hi) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s is outside %g..%g", t.text.c_str(), lo, hi);
    Fail(t, buf);
  }
  return v;
}

// The range is checked before the cast, which keeps the value within int. A whole value written as
// a decimal, such as "64.0", is accepted.
int Parser::Integer(const Token& t, int lo, int hi) const {
  double v = Number(t, lo, hi);
  if (v != std::floor(v)) Fail(t, "\"" + t.text + "\" must be a whole number");
  return static_cast<int>(v);
}

// "1", "1/2", "1.5", "2+1/2": a sum of decimals and fractions, in beats.
double Parser::Duration(const Token& t, const std::string& text) const {
  double total = 0;
  std::stringstream ss(text);
  std::string term;
  // Each term between plus signs is read alone: "2+1/2" gives 2, then 1/2 = 0.5, for a total of
  // 2.5. In a fraction the first number must stop exactly at the slash and the second must be
  // above 0, which also rules out dividing by zero.
  while (std::getline(ss, term, '+')) {
    size_t slash = term.find('/');
    char* end = nullptr;
    double num = std::strtod(term.c_str(), &end);
    bool ok = !term.empty() && end != term.c_str();
    if (ok && slash != std::string::npos) {
      ok = end == term.c_str() + slash;
      const char* den = term.c_str() + slash + 1;
      double d = std::strtod(den, &end);
      ok = ok && *den && *end == '\0' && d > 0;
      num = ok ? num / d : 0;
    } else {
      ok = ok && *end == '\0';
    }
    if (!ok) Fail(t, "\"" + text + "\" is not a duration (beats such as 1, 1/2, 3/2, 2+1/2)");
    total += num;
  }
  // Both limits are written as negated comparisons so that a NaN total, which compares false with
  // everything, is refused as well. Harmony relies on the lower limit: it uses 0 to mean that no
  // length was written.
  if (!(total > kEps)) Fail(t, "a duration must be more than 0 beats");
  // strtod reads "inf" and "1e67" too; a ramp that long would never end its steps.
  if (!(total <= kMaxDurationBeats))
    Fail(t, "a duration must be at most " + std::to_string(int(kMaxDurationBeats)) + " beats");
  return total;
}

// Copies words to out, replacing each @name by the phrase's body, itself expanded by recursion.
void Parser::Expand(const std::vector<Token>& in, std::vector<Token>& out, int depth) const {
  for (const Token& t : in) {
    if (t.text[0] != '@') {
      out.push_back(t);
      continue;
    }
    const std::string name = t.text.substr(1);
    auto it = phrases_.find(name);
    if (it == phrases_.end())
      Fail(t, "no phrase \"" + name + "\" (a phrase is defined before it is used)");
    // A phrase that uses itself would recurse without end; the depth limit turns that into an
    // error. Nesting up to this depth is allowed, so the message only asks about self-use.
    if (depth > 16) Fail(t, "phrases nest too deep (does \"" + name + "\" use itself?)");
    std::vector<Token> body;
    Expand(it->second, body, depth + 1);
    for (Token& b : body) {
      // The inner call has already labelled words from nested phrases, so only unlabelled ones are
      // marked here. An error therefore names the innermost phrase and the line that called for
      // it.
      if (b.via.empty()) b.via = "@" + name + " at line " + std::to_string(t.line);
      out.push_back(std::move(b));
    }
  }
}

// Applies one setting line to the track. The keys handled here must match the list in
// IsTrackSetting: a key missing there never arrives, and one listed there but not handled here
// would be accepted and do nothing.
void Parser::TrackSetting(ScoreTrack& tr, const Line& line) const {
  const std::vector<Token>& w = line.words;
  const std::string& key = w[0].text;
  auto need = [&](size_t n) {
    if (w.size() != n + 1)
      Fail(line.number,
           "\"" + key + "\" takes " + std::to_string(n) + (n == 1 ? " value" : " values"));
  };
  if (key == "program") {
    need(1);
    tr.program = Integer(w[1], 0, 127);
  } else if (key == "bank") {
    need(1);
    tr.bank = Integer(w[1], 0, 128);
  } else if (key == "channel") {
    need(1);
    tr.channel = Integer(w[1], 0, 15);
  } else if (key == "volume") {
    need(1);
    tr.volume = Integer(w[1], 0, 127);
  } else if (key == "pan") {
    need(1);
    tr.pan = Integer(w[1], -64, 63);
  } else if (key == "reverb") {
    need(1);
    tr.reverb = Integer(w[1], 0, 127);
  } else if (key == "chorus") {
    need(1);
    tr.chorus = Integer(w[1], 0, 127);
  } else if (key == "gate") {
    need(1);
    tr.gate = Number(w[1], 0.05, 1.0);
  } else if (key == "human") {
    need(2);
    tr.humanMs = Number(w[1], 0, 50);
    tr.humanVelocity = Integer(w[2], 0, 30);
  } else if (key == "accent") {
    need(1);
    tr.accent = Integer(w[1], 0, 40);
  } else if (key == "transpose") {
    need(1);
    tr.transpose = Integer(w[1], -36, 36);
  } else if (key == "range") {
    need(2);
    // ParsePitch gives -1 for text that is not a pitch, so the test for negatives below catches
    // bad names as well as a reversed pair. The range is compared with notes after transposing,
    // not with the pitches as written.
    tr.low = ParsePitch(w[1].text);
    tr.high = ParsePitch(w[2].text);
    if (tr.low < 0 || tr.high < 0 || tr.low > tr.high)
      Fail(line.number, "\"range\" takes the lowest and highest pitch, such as D4 D7");
  } else if (key == "pedal") {
    need(1);
    if (w[1].text != "bar" && w[1].text != "off") Fail(w[1], "\"pedal\" is bar or off");
    tr.pedalPerBar = w[1].text == "bar";
  } else if (key == "role") {
    need(1);
    const std::string& r = w[1].text;
    if (r == "melody")
      tr.role = TrackRole::Melody;
    else if (r == "bass")
      tr.role = TrackRole::Bass;
    else if (r == "other")
      tr.role = TrackRole::Other;
    else
      Fail(w[1], "\"role\" is melody, bass or other");
  }
}

bool IsTrackSetting(const std::string& w) {
  static const char* const kKeys[] = {"program", "bank",   "channel",   "volume", "pan",
                                      "reverb",  "chorus", "gate",      "human",  "accent",
                                      "range",   "role",   "transpose", "pedal"};
  return std::any_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return w == k; });
}

// Gives the velocity of a dynamic mark, or -1 when the word is something else, which lets
// TrackMusic use it as a test too.
int Dynamic(const std::string& w) {
  static const std::pair<const char*, int> kMarks[] = {{"ppp", 24}, {"pp", 36},  {"p", 48},
                                                       {"mp", 62},  {"mf", 76},  {"f", 92},
                                                       {"ff", 106}, {"fff", 118}};
  for (auto& [name, v] : kMarks)
    if (w == name) return v;
  return -1;
}

// "60>90:8" (a ramp from 60 to 90 over 8 beats) or "70" (a step).
void Parser::Ramp(const Token& t, const std::string& spec, int lo, int hi, int& from, int& to,
                  double& beats) const {
  size_t gt = spec.find('>');
  if (gt == std::string::npos) {
    from = to = Integer({spec, t.line, t.via}, lo, hi);
    beats = 0;
    return;
  }
  size_t colon = spec.find(':', gt);
  if (colon == std::string::npos) Fail(t, "a ramp reads from>to:beats, such as 60>100:8");
  from = Integer({spec.substr(0, gt), t.line, t.via}, lo, hi);
  to = Integer({spec.substr(gt + 1, colon - gt - 1), t.line, t.via}, lo, hi);
  beats = Duration(t, spec.substr(colon + 1));
}

// Walks the words with a beat cursor that only notes, chords and rests move forward. Marks,
// velocity and expression changes take effect at the cursor. Velocity, the last duration and open
// ties carry over bar lines, so a phrase's notes can depend on what came before it.
void Parser::TrackMusic(ScoreTrack& tr, const std::vector<Token>& tokens, int endLine) const {
  const double barLen = score_.beatsPerBar;
  double beat = 0, barStart = 0, lastDur = 1;
  int velocity = Dynamic("mf");
  int rampFrom = 0, rampTo = 0;
  double rampStart = 0, rampLen = 0;
  // Holds indexes into tr.notes, not pointers, because adding notes may move the vector's storage.
  std::map<int, size_t> tied;  // pitch -> note waiting for its continuation
  int lastExpr = -1;
  // Before the ramp's end the velocity is interpolated; after it the final value holds until a new
  // mark. With 60>90:8 begun at beat 0, a note at beat 4 gets 75 and one at beat 10 gets 90.
  auto velocityAt = [&](double b) {
    if (rampLen <= 0 || b >= rampStart + rampLen) return rampLen > 0 ? rampTo : velocity;
    double u = std::clamp((b - rampStart) / rampLen, 0.0, 1.0);
    return static_cast<int>(std::lround(rampFrom + (rampTo - rampFrom) * u));
  };
  // Adds a point for controller 11, MIDI expression, and drops repeats of the last value. Starting
  // lastExpr at -1, outside the allowed values, makes the first point go through.
  auto control = [&](double b, int v) {
    if (v == lastExpr) return;
    tr.controls.push_back({b, 11, v});
    lastExpr = v;
  };
  // Counts a bar if it holds exactly the beats the time signature asks for. A bar with nothing in
  // it is skipped, so a line may end with a bar line and the next begin with one.
  auto barLine = [&](const Token& t) {
    double have = beat - barStart;
    if (have < kEps && tr.bars == 0 && beat < kEps) return;  // the opening bar line
    if (have < kEps) return;                                 // "| |" across line ends
    if (std::fabs(have - barLen) > kEps) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "bar %d of track \"%s\" has %g beats; %d/%d needs %d",
                    tr.bars + 1, tr.name.c_str(), have, score_.beatsPerBar, score_.beatUnit,
                    score_.beatsPerBar);
      Fail(t, buf);
    }
    ++tr.bars;
    barStart = beat;
  };

  for (const Token& t : tokens) {
    const std::string& w = t.text;
    if (w == "|") {
      barLine(t);
      continue;
    }
    if (int d = Dynamic(w); d >= 0) {
      velocity = d;
      // A zero length cancels any ramp under way; otherwise velocityAt would go on using the ramp
      // and ignore the new mark.
      rampLen = 0;
      continue;
    }
    if (w.rfind("v=", 0) == 0 || w.rfind("expr=", 0) == 0) {
      const bool isVel = w[0] == 'v';
      int from, to;
      double len;
      Ramp(t, w.substr(isVel ? 2 : 5), isVel ? 1 : 0, 127, from, to, len);
      if (isVel) {
        velocity = from;
        rampFrom = from, rampTo = to, rampStart = beat, rampLen = len;
      } else if (len <= 0) {
        control(beat, from);
      } else {
        // Expression swells as small steps, fine enough that no step is heard.
        const int steps = std::max(1, static_cast<int>(std::ceil(len * 8)));
        for (int s = 0; s <= steps; ++s)
          control(beat + len * s / steps,
                  static_cast<int>(std::lround(from + (to - from) * double(s) / steps)));
      }
      continue;
    }

    // A note, a chord or a rest, with an optional duration and marks.
    std::string body = w;
    bool tie = false, staccato = false, accent = false;
    // Marks are peeled off the end in whatever order they were written, before the duration is
    // looked for, since they follow it: "D4:1/2~'" leaves "D4:1/2".
    while (!body.empty() && (body.back() == '~' || body.back() == '\'' || body.back() == '>')) {
      char c = body.back();
      body.pop_back();
      if (c == '~')
        tie = true;
      else if (c == '\'')
        staccato = true;
      else
        accent = true;
    }
    std::string head = body, dur;
    // In a chord only a colon after the closing bracket starts the duration.
    size_t colon = body.rfind(':');
    if (colon != std::string::npos && (body[0] != '[' || colon > body.find(']'))) {
      head = body.substr(0, colon);
      dur = body.substr(colon + 1);
    }
    const double length = dur.empty() ? lastDur : Duration(t, dur);
    // A word without a duration repeats the last one, rests and chords included: "D4:1/2 E4 r"
    // makes three halves of a beat. The first word of a track falls back to 1 beat.
    lastDur = length;
    std::vector<int> pitches;
    if (head == "r") {
      if (tie || staccato || accent) Fail(t, "a rest cannot be tied, short or accented");
    } else if (!head.empty() && head[0] == '[') {
      if (head.back() != ']') Fail(t, "a chord reads [C4 E4 G4]:duration");
      std::istringstream in(head.substr(1, head.size() - 2));
      for (std::string p; in >> p;) {
        int m = ParsePitch(p);
        if (m < 0) Fail(t, "\"" + p + "\" in the chord is not a pitch (such as F#4)");
        pitches.push_back(m);
      }
      if (pitches.empty()) Fail(t, "an empty chord");
    } else {
      int m = ParsePitch(head);
      if (m < 0)
        Fail(t, "\"" + w + "\" is not a note, rest, chord, bar line or mark" +
                    (IsTrackSetting(w) ? " (settings go on a line of their own)" : ""));
      pitches.push_back(m);
    }
    // Stops a note that crosses the bar line at the note itself, leaving barLine to catch bars
    // that are too short.
    if (beat - barStart + length > barLen + kEps) {
      char buf[160];
      std::snprintf(buf, sizeof buf,
                    "\"%s\" runs past the bar line of bar %d (tie across bars with ~)", w.c_str(),
                    tr.bars + 1);
      Fail(t, buf);
    }
    // Ties reach only the very next note, chord or rest. Continued pitches are taken out of tied
    // and collected here if they are tied again, so whatever remains in tied after the loop has
    // nothing to continue it.
    std::map<int, size_t> stillTied;
    for (int p : pitches) {
      const int pitch = p + tr.transpose;
      if (pitch < tr.low || pitch > tr.high)
        Fail(t, PitchName(pitch) + " is outside the range " + PitchName(tr.low) + ".." +
                    PitchName(tr.high) + " of track \"" + tr.name + "\"");
      size_t index;
      if (auto it = tied.find(pitch); it != tied.end()) {
        index = it->second;
        // A continuation lengthens the first note instead of striking a new one: "D4:2~ | D4:1"
        // becomes one note of 3 beats. Its velocity stays that of the start, while staccato
        // follows the last part.
        tr.notes[index].length += length;
        tr.notes[index].staccato = staccato;
        tied.erase(it);
      } else {
        // Both accents add up: at mf (76), a note marked > on the first beat of a track with
        // accent 10 gets 76 + 12 + 10 = 98. The clamp keeps loud sums within 127, and at least 1
        // because MIDI reads a note-on of velocity 0 as a note-off.
        int v = velocityAt(beat) + (accent ? 12 : 0);
        if (std::fabs(beat - barStart) < kEps) v += tr.accent;
        index = tr.notes.size();
        tr.notes.push_back({beat, length, pitch, std::clamp(v, 1, 127), staccato, t.line});
      }
      if (tie) stillTied[pitch] = index;
    }
    if (!tied.empty())
      Fail(t, "the tie from " + PitchName(tied.begin()->first) + " has no " +
                  PitchName(tied.begin()->first) + " to go on to");
    tied = std::move(stillTied);
    beat += length;
  }
  if (!tied.empty())
    Fail(endLine, "track \"" + tr.name + "\" ends in a tie from " + PitchName(tied.begin()->first));
  if (beat - barStart > kEps) {
    Token end{"|", endLine, {}};
    barLine(end);  // a last bar without its closing bar line is still checked
  }
  tr.beats = beat;
}

// Collects the chords of one bar, then gives them lengths and beats when the bar line or the end
// of the block is reached. This must wait for the whole bar, since chords without a length share
// what the others leave.
void Parser::Harmony(const std::vector<Token>& tokens, int endLine) {
  std::vector<std::pair<Token, double>> bar;  // chord token and its beats (0: share the rest)
  double beat = 0;
  int bars = 0;
  auto close = [&](int line) {
    if (bar.empty()) return;
    ++bars;
    double fixed = 0;
    int open = 0;
    for (auto& [t, len] : bar) len > 0 ? void(fixed += len) : void(++open);
    // In 4/4, "D A7:1" leaves 3 beats for D, and "D A" gives 2 each. "D:4 A" is refused because
    // A's share would be 0, and "D:2" alone because the bar is not full.
    const double share = open ? (score_.beatsPerBar - fixed) / open : 0;
    if (std::fabs(fixed + share * open - score_.beatsPerBar) > kEps || (open && share <= kEps))
      Fail(line, "the chords of harmony bar " + std::to_string(bars) + " do not fill " +
                     std::to_string(score_.beatsPerBar) + " beats");
    for (auto& [t, len] : bar) {
      ScoreChord c;
      c.beat = beat;
      c.length = len > 0 ? len : share;
      c.name = t.text.substr(0, t.text.find(':'));
      c.line = t.line;
      if (!ParseChord(c.name, c.tones, c.bassClass))
        Fail(t, "\"" + c.name + "\" is not a chord symbol (such as D, Bm, A7, F#m7, D/F#)");
      beat += c.length;
      score_.harmony.push_back(c);
    }
    bar.clear();
  };
  for (const Token& t : tokens) {
    if (t.text == "|") {
      close(t.line);
      continue;
    }
    size_t colon = t.text.find(':');
    bar.push_back({t, colon == std::string::npos ? 0 : Duration(t, t.text.substr(colon + 1))});
  }
  close(endLine);
}

// A block's words are only interpreted when it closes, by "end", by the next block or by the end
// of the text, so "end" may be left out. These leading keywords are tested before the open block
// is considered, so they keep their meaning inside a phrase as well.
Score Parser::Run() {
  score_.file = file_;
  enum class Block { Top, Track, Phrase, Harmony } block = Block::Top;
  std::vector<Token> music;  // the open block's music, phrases expanded
  ScoreTrack* track = nullptr;
  std::string phraseName;
  int lastLine = 0;
  // Hands the gathered words to the open block's handler and resets to Top. With no block open it
  // does nothing of note, so it can be called before each new block and once after the last line.
  auto closeBlock = [&](int line) {
    if (block == Block::Track) TrackMusic(*track, music, line);
    if (block == Block::Harmony) Harmony(music, line);
    if (block == Block::Phrase) phrases_[phraseName] = music;
    music.clear();
    block = Block::Top;
    track = nullptr;
  };
  for (const Line& line : lines_) {
    const std::string& key = line.words[0].text;
    const size_t n = line.words.size();
    lastLine = line.number;
    if (key == "tempo" || key == "time" || key == "tail") {
      // Refused once a track exists, because the bars of closed tracks were already measured
      // against beatsPerBar.
      if (block != Block::Top || !score_.tracks.empty())
        Fail(line.number, "\"" + key + "\" is set once, at the top of the score");
      if (n != 2) Fail(line.number, "\"" + key + "\" takes one value");
      const Token& v = line.words[1];
      if (key == "tempo") {
        score_.tempo = Number(v, 20, 300);
      } else if (key == "tail") {
        score_.tail = Number(v, 0, 30);
      } else {
        int a = 0, b = 0;
        char extra;
        // The extra %c catches trailing text: "3/4" fills two fields and passes, "3/4x" fills
        // three and fails.
        if (std::sscanf(v.text.c_str(), "%d/%d%c", &a, &b, &extra) != 2 || a < 1 || a > 16 ||
            (b != 2 && b != 4 && b != 8))
          Fail(v, "\"time\" reads like 3/4, 4/4 or 6/8");
        // A beat is the note named by the lower number, so a 6/8 bar has 6 beats and durations
        // count eighths there.
        score_.beatsPerBar = a;
        score_.beatUnit = b;
      }
    } else if (key == "track" || key == "phrase" || key == "harmony") {
      closeBlock(line.number);
      if (key == "harmony") {
        if (n != 1) Fail(line.number, "\"harmony\" stands on its own line");
        if (!score_.harmony.empty()) Fail(line.number, "a second harmony block");
        block = Block::Harmony;
        continue;
      }
      if (n != 2) Fail(line.number, "\"" + key + "\" takes a name");
      const std::string& name = line.words[1].text;
      if (key == "phrase") {
        if (phrases_.count(name)) Fail(line.number, "a second phrase \"" + name + "\"");
        block = Block::Phrase;
        phraseName = name;
      } else {
        for (const ScoreTrack& t : score_.tracks)
          if (t.name == name) Fail(line.number, "a second track \"" + name + "\"");
        score_.tracks.push_back({});
        // The pointer would dangle if tracks grew, but another track is only added after
        // closeBlock has finished with this one and cleared it.
        track = &score_.tracks.back();
        track->name = name;
        track->line = line.number;
        block = Block::Track;
      }
    } else if (key == "end") {
      if (block == Block::Top) Fail(line.number, "\"end\" without a block to end");
      closeBlock(line.number);
    } else if (block == Block::Track && IsTrackSetting(key)) {
      // The music is read in one go at the close of the block, so a setting placed midway would
      // also change the notes before it.
      if (!music.empty()) Fail(line.number, "track settings come before the track's music");
      TrackSetting(*track, line);
    } else if (block == Block::Top) {
      Fail(line.number, "\"" + key + "\" is outside any track, phrase or harmony block");
    } else if (block == Block::Phrase) {
      // Stored unexpanded; the other blocks expand as they go, which is why they need the phrase
      // to be closed already.
      music.insert(music.end(), line.words.begin(), line.words.end());
    } else {
      Expand(line.words, music, 0);
    }
  }
  closeBlock(lastLine);

  if (score_.tracks.empty()) Fail(lastLine, "a score needs at least one track");
  // Channels: as written, else the next free one; channel 9 is the drum kit, so it is only
  // used when asked for.
  std::vector<const ScoreTrack*> byChannel(16, nullptr);
  // Written channels are claimed in a first pass, so an automatic one cannot take a channel that a
  // later track asks for. Three tracks with none, 0 and none end up on 1, 0 and 2.
  for (const ScoreTrack& t : score_.tracks) {
    if (t.channel < 0) continue;
    if (byChannel[t.channel])
      Fail(t.line, "track \"" + t.name + "\" and \"" + byChannel[t.channel]->name +
                       "\" share channel " + std::to_string(t.channel));
    byChannel[t.channel] = &t;
  }
  for (ScoreTrack& t : score_.tracks) {
    if (t.channel >= 0) continue;
    for (int c = 0; c < 16 && t.channel < 0; ++c)
      if (c != 9 && !byChannel[c]) {
        t.channel = c;
        byChannel[c] = &t;
      }
    if (t.channel < 0) Fail(t.line, "more tracks than MIDI channels");
  }
  // The longest track sets the length of the piece and the others must match it; shorter parts
  // have to write out their rests.
  for (const ScoreTrack& t : score_.tracks) score_.bars = std::max(score_.bars, t.bars);
  for (const ScoreTrack& t : score_.tracks)
    if (t.bars != score_.bars)
      Fail(t.line, "track \"" + t.name + "\" has " + std::to_string(t.bars) +
                       " bars; the piece has " + std::to_string(score_.bars));
  score_.beats = double(score_.bars) * score_.beatsPerBar;
  if (!score_.harmony.empty()) {
    const ScoreChord& last = score_.harmony.back();
    // Harmony is optional, but when present its last chord must end with the piece.
    if (std::fabs(last.beat + last.length - score_.beats) > kEps)
      Fail(last.line,
           "the harmony has " +
               std::to_string(int(std::lround((last.beat + last.length) / score_.beatsPerBar))) +
               " bars; the piece has " + std::to_string(score_.bars));
  }
  return std::move(score_);
}

// Sharps only, so a pitch written Bb3 is reported as A#3.
const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Reads a letter and an optional # or b, returning 0 for C up to 11 for B, or -1. On success i is
// left just past what was read, for callers to go on from; on failure it is not touched. The final
// modulo wraps Cb to 11 and B# to 0.
int PitchClass(const std::string& s, size_t& i) {
  static const int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') return -1;
  int pc = kLetter[s[0] - 'A'];
  i = 1;
  if (i < s.size() && s[i] == '#')
    pc += 1, ++i;
  else if (i < s.size() && s[i] == 'b')
    pc -= 1, ++i;
  return (pc + 12) % 12;
}

}  // namespace

int ParsePitch(const std::string& name) {
  size_t i = 0;
  int pc = PitchClass(name, i);
  if (pc < 0 || i >= name.size()) return -1;
  // The octave belongs to the letter, so Cb4 is B3 and B#3 is C4.
  const int letter = name[0];
  // PitchClass has wrapped these two around the octave, and the shift undoes it. Cb4 is (4+1)*12 +
  // 11 - 12 = 59, and B#3 is (3+1)*12 + 0 + 12 = 60. Reading name[1] is fine because a bare letter
  // was turned away above.
  int shift = 0;
  if (letter == 'C' && name[1] == 'b') shift = 12;
  if (letter == 'B' && name[1] == '#') shift = -12;
  char* end = nullptr;
  long octave = std::strtol(name.c_str() + i, &end, 10);
  if (*end != '\0' || end == name.c_str() + i || octave < -1 || octave > 9) return -1;
  int midi = (static_cast<int>(octave) + 1) * 12 + pc - shift;
  // Octaves -1 and 9 are only partly inside the MIDI range: G9 is 127, while G#9 would be 128 and
  // gives -1.
  return midi >= 0 && midi <= 127 ? midi : -1;
}

std::string PitchName(int midi) {
  return std::string(kNames[((midi % 12) + 12) % 12]) + std::to_string(midi / 12 - 1);
}

// Sets tones to a mask with one bit per pitch class, and bassClass to the class after the slash,
// or the root without one. D has root 2, so bits 2, 6 and 9 are set. Both outputs may have been
// changed even when it returns false, so use them only on true.
bool ParseChord(const std::string& symbol, unsigned& tones, int& bassClass) {
  size_t i = 0;
  const int root = PitchClass(symbol, i);
  if (root < 0) return false;
  std::string rest = symbol.substr(i), quality = rest, bass;
  size_t slash = rest.find('/');
  if (slash != std::string::npos) {
    quality = rest.substr(0, slash);
    bass = rest.substr(slash + 1);
    if (bass.empty()) return false;
  }
  static const std::pair<const char*, std::vector<int>> kQualities[] = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}},      {"6", {0, 4, 7, 9}},
      {"m6", {0, 3, 7, 9}},    {"sus4", {0, 5, 7}},        {"sus2", {0, 2, 7}},
      {"add9", {0, 2, 4, 7}},  {"dim", {0, 3, 6}},         {"m7b5", {0, 3, 6, 10}},
      {"9", {0, 2, 4, 7, 10}}, {"maj9", {0, 2, 4, 7, 11}}, {"7sus4", {0, 5, 7, 10}}};
  const std::vector<int>* steps = nullptr;
  for (auto& [name, s] : kQualities)
    if (quality == name) steps = &s;
  // The quality must match a table entry in full, so an unlisted suffix fails rather than being
  // read as its nearest relative.
  if (!steps) return false;
  tones = 0;
  for (int s : *steps) tones |= 1u << ((root + s) % 12);
  bassClass = root;
  if (!bass.empty()) {
    size_t j = 0;
    bassClass = PitchClass(bass, j);
    // The bass is a pitch class without an octave, so "D/F#4" fails. A bass outside the chord is
    // added to the tones, so D/E also accepts E in the melody.
    if (bassClass < 0 || j != bass.size()) return false;
    tones |= 1u << bassClass;
  }
  return true;
}

// Appends the summary to out, keeping what is there, and returns the number of marked notes. Notes
// are judged where they start, so one tied over a bar line is not looked at again in the next bar.
int DescribeStructure(const Score& s, std::string& out) {
  int marked = 0;
  auto chordAt = [&](double beat) -> const ScoreChord* {
    // Both ends are moved back by the same slack, so a note on the border between two chords
    // belongs to the later one despite rounding.
    for (const ScoreChord& c : s.harmony)
      if (beat >= c.beat - kEps && beat < c.beat + c.length - kEps) return &c;
    return nullptr;
  };
  // Strong beats: the first of the bar, and the middle of an even bar of four or more.
  auto strong = [&](double inBar) {
    if (std::fabs(inBar) < kEps) return true;
    // A bar of 4 is also strong at beat 2 and a bar of 6 at beat 3, counting from 0; a bar of 3
    // only at its start.
    return s.beatsPerBar >= 4 && s.beatsPerBar % 2 == 0 &&
           std::fabs(inBar - s.beatsPerBar / 2) < kEps;
  };
  char buf[256];
  std::snprintf(buf, sizeof buf, "%s: %d bars of %d/%d at %g bpm, %.1f s\n", s.file.c_str(), s.bars,
                s.beatsPerBar, s.beatUnit, s.tempo, s.beats * s.SecondsPerBeat());
  out += buf;
  for (int bar = 0; bar < s.bars; ++bar) {
    const double b0 = double(bar) * s.beatsPerBar, b1 = b0 + s.beatsPerBar;
    std::string chords, melody, bass;
    for (const ScoreChord& c : s.harmony)
      if (c.beat >= b0 - kEps && c.beat < b1 - kEps) chords += (chords.empty() ? "" : " ") + c.name;
    for (const ScoreTrack& t : s.tracks) {
      if (t.role == TrackRole::Other) continue;
      for (const ScoreNote& n : t.notes) {
        if (n.beat < b0 - kEps || n.beat >= b1 - kEps) continue;
        const ScoreChord* c = chordAt(n.beat);
        const bool isStrong = strong(n.beat - b0);
        std::string name = PitchName(n.pitch);
        if (t.role == TrackRole::Melody) {
          // Melody may use any tone of the chord on strong beats. Where no chord is sounding,
          // nothing is marked.
          if (isStrong && c && !(c->tones >> (n.pitch % 12) & 1u)) {
            name += "!";
            ++marked;
          }
          melody += (melody.empty() ? "" : " ") + name;
        } else if (std::fabs(n.beat - b0) < kEps) {
          // Bass is held to a tighter rule and only on the first beat: it must be the chord's bass
          // class, so over D/F# an F# passes and a D is marked.
          if (c && n.pitch % 12 != c->bassClass) {
            name += "!";
            ++marked;
          }
          bass += (bass.empty() ? "" : " ") + name;
        }
      }
    }
    std::snprintf(buf, sizeof buf, "bar %2d  %-10s melody %-28s bass %s\n", bar + 1,
                  chords.empty() ? "-" : chords.c_str(), melody.empty() ? "-" : melody.c_str(),
                  bass.empty() ? "-" : bass.c_str());
    out += buf;
  }
  std::snprintf(buf, sizeof buf, "%d strong-beat notes off the chord (marked !)\n", marked);
  out += buf;
  return marked;
}

Score LoadScore(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw qe::AssetError(path + ": cannot read the score");
  std::string text((std::istreambuf_iterator<char>(f)), {});
  return ParseScore(text, path);
}

Score ParseScore(const std::string& text, const std::string& file) {
  return Parser(text, file).Run();
}

}  // namespace snd
