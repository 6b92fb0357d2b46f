// Tests of the score format and the music renderer's timing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "Music.h"
#include "MusicScore.h"
#include "Recipe.h"
#include "engine/core/JsonDocument.h"

namespace snd {
namespace {

// Returns the parser's message, or a marker that matches none of the expected texts, so a score
// wrongly accepted shows up readably. Exceptions other than AssetError pass through and fail the
// test by themselves.
std::string ErrorOf(const std::string& text) {
  try {
    ParseScore(text, "t.score");
  } catch (const qe::AssetError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(MusicScore, PitchNames) {
  // Numbers are 12 * (octave + 1) plus the semitone, so C4 is 60. The octave goes with the letter
  // and not with the sound: Cb4 is 59, one below C4, and B#3 is 60. G#9 would be 128, past the
  // MIDI range, and gives -1 like a malformed name.
  const std::pair<const char*, int> cases[] = {
      {"C4", 60},  {"A4", 69},  {"F#4", 66}, {"Bb2", 46}, {"Cb4", 59}, {"B#3", 60}, {"C-1", 0},
      {"G9", 127}, {"G#9", -1}, {"H4", -1},  {"C", -1},   {"C4x", -1}, {"c4", -1},  {"#4", -1}};
  for (auto& [name, midi] : cases) EXPECT_EQ(ParsePitch(name), midi) << name;
  // 66 could also be spelled Gb4; names are written with sharps.
  EXPECT_EQ(PitchName(66), "F#4");
  EXPECT_EQ(ParsePitch(PitchName(33)), 33);
}

TEST(MusicScore, ChordSymbols) {
  // Builds a set of pitch classes with bit 0 for C up to bit 11 for B, so the order of the tones
  // does not matter. D major, {2, 6, 9}, is 4 + 64 + 512 = 580.
  auto bits = [](std::initializer_list<int> pcs) {
    unsigned b = 0;
    for (int p : pcs) b |= 1u << p;
    return b;
  };
  struct Case {
    const char* symbol;
    unsigned tones;
    int bass;
  };
  // A bass after the slash that is already a chord tone changes only the bass, as in D/F#. One
  // from outside joins the tones: C/Bb gains pitch class 10.
  const Case cases[] = {{"D", bits({2, 6, 9}), 2},         {"Bm", bits({11, 2, 6}), 11},
                        {"A7", bits({9, 1, 4, 7}), 9},     {"F#m", bits({6, 9, 1}), 6},
                        {"Gmaj7", bits({7, 11, 2, 6}), 7}, {"D/F#", bits({2, 6, 9}), 6},
                        {"Bb", bits({10, 2, 5}), 10},      {"C/Bb", bits({0, 4, 7, 10}), 10}};
  for (const Case& c : cases) {
    // Reset for each symbol, so values left from the one before cannot pass for a result.
    unsigned tones = 0;
    int bass = -1;
    ASSERT_TRUE(ParseChord(c.symbol, tones, bass)) << c.symbol;
    EXPECT_EQ(tones, c.tones) << c.symbol;
    EXPECT_EQ(bass, c.bass) << c.symbol;
  }
  unsigned tones;
  int bass;
  for (const char* bad : {"Dx", "H", "D/", "D/Q", "m"})
    EXPECT_FALSE(ParseChord(bad, tones, bass)) << bad;
}

TEST(MusicScore, NotesTiesChordsAndMarks) {
  // A note without a duration takes the one before it, so D4 in the phrase lasts half a beat and
  // the last two C4 one beat. The sharp in "F#4" is part of a name, whereas a # standing alone
  // starts a comment. The last bar goes on over a line break, since only the bar lines count.
  const Score s = ParseScore(R"(tempo 120
time 3/4
phrase up
  C4:1/2 D4 E4:1
end
track a
  transpose 12
  accent 10
  | p @up G4:1 | [C4 E4]:2~ [C4 E4]:1 |   # a comment
  | v=40>100:3 C4:1 C4' C4> | ff G4:3/2 # F#4 here is a comment
  r:3/2 |
)",
                             "t.score");
  ASSERT_EQ(s.tracks.size(), 1u);
  const ScoreTrack& t = s.tracks[0];
  // Four bars of three beats make twelve.
  EXPECT_EQ(s.bars, 4);
  EXPECT_DOUBLE_EQ(s.beats, 12);
  EXPECT_EQ(t.channel, 0);
  struct Want {
    double beat, length;
    int pitch, velocity;
    bool staccato;
  };
  // Transposing by 12 turns C4 from 60 into 72. The ramp climbs 60 steps over three beats, so the
  // notes one and two beats in get 60 and 80 before any mark. A tied chord becomes one note per
  // pitch, of length 2 + 1.
  const Want want[] = {{0, 0.5, 72, 48 + 10, false},  // p, plus the accent on the bar's first beat
                       {0.5, 0.5, 74, 48, false},     // the phrase's durations carry on
                       {1, 1, 76, 48, false},
                       {2, 1, 79, 48, false},
                       {3, 3, 72, 58, false},  // the tied chord, joined
                       {3, 3, 76, 58, false},
                       {6, 1, 72, 40 + 10, false},  // a ramp from 40 to 100 over 3 beats
                       {7, 1, 72, 60, true},
                       {8, 1, 72, 80 + 12, false},  // the > mark
                       {9, 1.5, 79, 106 + 10, false}};
  ASSERT_EQ(t.notes.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const ScoreNote& n = t.notes[i];
    EXPECT_DOUBLE_EQ(n.beat, want[i].beat) << i;
    EXPECT_DOUBLE_EQ(n.length, want[i].length) << i;
    EXPECT_EQ(n.pitch, want[i].pitch) << i;
    EXPECT_EQ(n.velocity, want[i].velocity) << i;
    EXPECT_EQ(n.staccato, want[i].staccato) << i;
  }
}

TEST(MusicScore, ExpressionSwellsEndOnTheirValue) {
  // The swell starts at beat 2 and lasts two beats, so its last control belongs at beat 4, which
  // is also the end of the piece. It begins on the value already set, 40, and that must not be
  // stored twice.
  const Score s = ParseScore("track a\n| expr=40 C4:2 expr=40>100:2 C4:2 |\n", "t.score");
  const std::vector<ScoreControl>& c = s.tracks[0].controls;
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c.front().value, 40);
  EXPECT_DOUBLE_EQ(c.back().beat, 4);
  EXPECT_EQ(c.back().value, 100);
  for (size_t i = 1; i < c.size(); ++i) {
    EXPECT_GT(c[i].beat, c[i - 1].beat);
    EXPECT_GT(c[i].value, c[i - 1].value) << "no repeated values";
  }
}

TEST(MusicScore, ErrorsNameTheLine) {
  // A bad word inside a phrase is reported at its own line in the phrase, along with the place
  // that used it. A phrase of the wrong length is reported where it is used, since only there does
  // it meet a bar. A track shorter than the piece is named at its "track" line, because that shows
  // only when the whole score is read.
  const std::pair<const char*, const char*> cases[] = {
      {"time 3/4\ntrack a\n| C4:1 C4:1 |\n", "t.score:3: bar 1 of track \"a\" has 2 beats"},
      {"time 3/4\ntrack a\n| C4:2 C4:2 |\n", "t.score:3: \"C4:2\" runs past the bar line"},
      {"track a\n| C4:4 |\n| C4:3\n", "t.score:3: bar 2 of track \"a\" has 3 beats"},
      {"track a\n| Q4:4 |\n", "t.score:2: \"Q4:4\" is not a note"},
      {"track a\n| C4:1/0 r:3 |\n", "t.score:2: \"1/0\" is not a duration"},
      {"track a\n| C4:2~ D4:2 |\n", "t.score:2: the tie from C4 has no C4"},
      {"track a\n| C4:4~ |\n", "t.score:2: track \"a\" ends in a tie"},
      {"track a\nrange C4 C5\n| C6:4 |\n", "t.score:3: C6 is outside the range C4..C5"},
      {"track a\n| @nope |\n", "t.score:2: no phrase \"nope\""},
      {"phrase p\n  C4:1 Q4\nend\ntrack a\n| @p |\n",
       "t.score:2: \"Q4\" is not a note, rest, chord, bar line or mark (from @p at line 5)"},
      {"phrase p\n  C4:3\nend\ntrack a\n| @p |\n", "t.score:5: bar 1 of track \"a\" has 3"},
      {"track a\n| C4:4 |\ntrack b\n| C4:4 | C4:4 |\n",
       "t.score:1: track \"a\" has 1 bars; the piece has 2"},
      {"track a\nchannel 3\n| C4:4 |\ntrack b\nchannel 3\n| C4:4 |\n", "share channel 3"},
      {"track a\n| C4:4 |\nvolume 3\n", "t.score:3: track settings come before"},
      {"track a\n| C4:4 |\ntempo 90\n", "t.score:3: \"tempo\" is set once"},
      {"time 5/5\n", "t.score:1: \"time\" reads like 3/4"},
      {"harmony\n| D | Xm |\ntrack a\n| C4:4 | C4:4 |\n",
       "t.score:2: \"Xm\" is not a chord symbol"},
      {"harmony\n| D |\ntrack a\n| C4:4 | C4:4 |\n", "the harmony has 1 bars; the piece has 2"},
      {"track a\n| [C4 E4:4 |\n", "t.score:2: a chord [ ... ] must close on its line"},
      {"track a\n| C4:4 |\nend\nend\n", "t.score:4: \"end\" without a block"},
      {"C4:4\n", "t.score:1: \"C4:4\" is outside any track"},
      // strtod reads these too; a swell that long once overflowed its step count.
      {"track a\n| expr=60>110:1e67 C4:4 |\n", "t.score:2: a duration must be at most 1024 beats"},
      {"track a\n| C4:inf |\n", "t.score:2: a duration must be at most 1024 beats"},
  };
  // The expected text may be just a part of the message, so a few cases leave out the line number.
  for (auto& [text, expected] : cases)
    EXPECT_NE(ErrorOf(text).find(expected), std::string::npos)
        << "score:\n"
        << text << "error: " << ErrorOf(text) << "\nwanted: " << expected;
}

TEST(MusicScore, ChannelsSkipTheDrumKit) {
  std::string text;
  // Eleven tracks without a channel of their own are enough to see the numbering both before and
  // after the gap.
  for (int i = 0; i < 11; ++i) text += "track t" + std::to_string(i) + "\n| C4:4 |\n";
  const Score s = ParseScore(text, "t.score");
  EXPECT_EQ(s.tracks[8].channel, 8);
  // Channels count from 0, so index 9 is MIDI channel 10, which General MIDI keeps for drums. The
  // tenth track moves on to 10 and those after it follow.
  EXPECT_EQ(s.tracks[9].channel, 10);
  EXPECT_EQ(s.tracks[10].channel, 11);
}

TEST(MusicScore, StructureMarksOffChordNotes) {
  const Score s = ParseScore(R"(time 3/4
harmony
  | D | G |
track tune
  role melody
  | D5:1 E5:1 F#5:1 | A5:1 G5:2 |
track low
  role bass
  | D2:3 | A1:3 |
)",
                             "t.score");
  // Two results come back: the number of marked notes as the return value, and the written-out
  // structure in `text`, where "!" follows a marked note.
  std::string text;
  EXPECT_EQ(DescribeStructure(s, text), 2) << text;  // A5 over G on beat 1, and the bass A1
  EXPECT_NE(text.find("A5!"), std::string::npos) << text;
  EXPECT_NE(text.find("A1!"), std::string::npos) << text;
  // E is not in the D chord either, so this shows that the beat decides as well as the pitch.
  EXPECT_EQ(text.find("E5!"), std::string::npos) << "beat 2 of 3/4 is not strong\n" << text;
}

TEST(MusicSchedule, NotesStayInsideTheLoopAndRepeatsDoNotCutEachOther) {
  // At tempo 60 a beat lasts one second, so the two bars fill 8 * kRate frames. C4 is struck five
  // times in a row, the last time inside the chord, so a shifted start could easily overlap the
  // note before.
  const Score s = ParseScore(R"(tempo 60
track a
  human 40 10
  gate 1
  | C4:1 C4:1 C4:1 C4:1 | [C4 E4]:4 |
)",
                             "t.score");
  const size_t length = 8 * kRate;
  // Several seeds, because a clash between random shifts may show with one and not with another.
  for (uint64_t seed : {1ull, 2ull, 3ull, 99ull}) {
    const std::vector<MusicEvent> ev = ScheduleMusic(s, seed, length);
    std::map<int, int> sounding;
    size_t last = 0;
    int ons = 0;
    for (const MusicEvent& e : ev) {
      EXPECT_GE(e.frame, last) << "events in time order";
      last = e.frame;
      if (e.kind == MusicEvent::NoteOn) {
        EXPECT_LT(e.frame, length);
        // The count before the increment must be 0: a second note-on while the pitch is held would
        // let the first note-off cut the new note short.
        EXPECT_EQ(sounding[e.a]++, 0) << "pitch " << e.a << " struck while still held";
        ++ons;
      } else if (e.kind == MusicEvent::NoteOff) {
        // A note-off without a note-on before it would take the count to -1 and fail.
        EXPECT_EQ(--sounding[e.a], 0) << "pitch " << e.a << " released twice";
      }
    }
    // Four single notes and a chord of two; none may be lost when it is moved.
    EXPECT_EQ(ons, 6);
    // Whatever the seed, the first event stays on frame 0, so the loop does not open with a gap.
    EXPECT_EQ(ev.front().frame, 0u);
  }
  EXPECT_EQ(ScheduleMusic(s, 7, length).size(), ScheduleMusic(s, 7, length).size());
}

TEST(MusicSchedule, FoldAddsTheTailOntoTheHead) {
  Clip c;
  c.channels = 2;
  const size_t length = 3 * kRate, tail = 2 * kRate;
  // The buffer holds the loop followed by its tail, three and two seconds, with two interleaved
  // samples per frame.
  c.samples.assign((length + tail) * 2, 0.0f);
  c.at(0, 0) = 0.5f;                  // the first beat's attack
  c.at(length + 10, 1) = 0.25f;       // reverb that rang on past the end
  c.at(length + tail - 1, 0) = 1.0f;  // the very end of the tail: faded away
  FoldMusicTail(c, length, true);
  ASSERT_EQ(c.frames(), length);
  // The tail is added to the head and not crossfaded with it, so an attack at frame 0 keeps its
  // level.
  EXPECT_FLOAT_EQ(c.at(0, 0), 0.5f) << "the attack is not doubled";
  // Frame length + 10 lands on frame 10, still at full level, as the fade has barely begun.
  EXPECT_FLOAT_EQ(c.at(10, 1), 0.25f);
  // The last tail frame lands on frame tail - 1. There the fade must have reached zero, or the
  // ringing would break off audibly inside the loop.
  EXPECT_NEAR(c.at(tail - 1, 0), 0.0f, 1e-6);

  // The clip is half a second longer than the length passed in; without looping that extra must
  // survive.
  Clip once = Clip::Silence(1.5, 2);
  FoldMusicTail(once, kRate, false);
  EXPECT_EQ(once.frames(), size_t(1.5 * kRate)) << "a one-shot keeps its tail";
}

TEST(MusicRender, RendersALoopOfExactLength) {
  if (!std::filesystem::exists(QUILLMERE_SOUNDFONT)) GTEST_SKIP() << "no soundfont";
  const auto dir = std::filesystem::temp_directory_path() / "quillmere-music-test";
  std::filesystem::create_directories(dir);
  // The stream is a temporary and closes here, so the score is complete on disk before RenderMusic
  // opens it.
  std::ofstream(dir / "a.score") << "tempo 120\ntrack a\nprogram 73\n| D5:2 A4:2 | D4:4 |\n";
  const std::string recipe =
      R"({"name": "m", "kind": "music", "score": "a.score", "sources": ["a.score"],
          "loop": true, "crossfade": 0})";
  const qe::JsonDocument doc = qe::JsonDocument::Parse(recipe, (dir / "m.json").string());
  const RenderContext ctx{doc, doc.root(), dir, 1};
  const Clip clip = RenderMusic(ctx);
  EXPECT_EQ(clip.channels, 2);
  // Eight beats of half a second make four seconds. The count is exact because what rings past the
  // end is folded back onto the head.
  EXPECT_EQ(clip.frames(), size_t(4 * kRate)) << "two bars of 4/4 at 120 bpm";
  // A silent clip would have the right length too, so the summed squares show that notes really
  // sounded.
  double energy = 0;
  for (float v : clip.samples) energy += double(v) * v;
  EXPECT_GT(energy, 1.0);

  // These use the same score file that rendered above, so what fails is the recipe: no "sources",
  // a loop that leaves out the crossfade, and a key that belongs in the score.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"name": "m", "kind": "music", "score": "a.score", "loop": true, "crossfade": 0})",
       "list the score"},
      {R"({"name": "m", "kind": "music", "score": "a.score", "sources": ["a.score"],
           "loop": true})",
       "set \"crossfade\": 0"},
      {R"({"name": "m", "kind": "music", "score": "a.score", "sources": ["a.score"],
           "tempo": 3})",
       "tempo"},
  };
  for (auto& [text, expected] : bad) {
    const qe::JsonDocument d = qe::JsonDocument::Parse(text, "m.json");
    std::string err = "(no error)";
    try {
      RenderMusic({d, d.root(), dir, 1});
    } catch (const qe::AssetError& e) {
      err = e.what();
    }
    EXPECT_NE(err.find(expected), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace snd
