#pragma once
// The note data of a piece of music: a small text format a composer can edit by hand, parsed
// into timed notes and controller moves per track. Times are in beats (the time signature's
// lower number); the renderer turns them into seconds with the piece's tempo.
//
//   # a comment: a # that starts a word runs to the end of the line (F#4 is a pitch)
//   tempo 84              beats per minute
//   time 3/4              bar lines are checked against this
//   tail 5                seconds rendered after the last bar (release and reverb)
//
//   phrase NAME           a named run of tokens, played in any track with @NAME
//     D3:1/2 A3:1/2 D4:1/2 F#4:1/2 D4:1/2 A3:1/2
//   end
//
//   harmony               chord symbols per bar, for the structure print-out only
//     | D | G | Em:2 A7:1 | ... |
//
//   track NAME            one instrument; settings first, then its music
//     program 73          General MIDI program (0-based); bank N for other banks
//     channel 0           MIDI channel (default: the next free one, skipping drums)
//     volume 100          CC7      pan -20 (-64..63, CC10)
//     reverb 60           CC91     chorus 10 (CC93)
//     gate 0.9            sounding part of each note's length
//     human 8 5           timing spread in ms and velocity spread, deterministic
//     accent 6            velocity added on each bar's first beat
//     range D4 D7         notes outside are a mistake in the score
//     transpose 0         semitones
//     role melody         melody | bass | other: what the structure print-out checks
//     pedal bar           sustain pedal held through each bar, lifted at the bar line
//
//     | mp D5:3/2 E5:1/2 F#5:1 | [D4 F#4 A4]:3 | r:1 G5:2~ | G5:3 |
//
// Music tokens: a note is a pitch name with octave (C4 is middle C, sharps #, flats b) and
// a duration in beats after a colon (1, 1/2, 3/2, 1.5, 2+1/2); `r:2` is a rest; a chord is
// [pitches]:duration; a trailing ~ ties into the same pitch of the next note; a trailing '
// plays the note short, a trailing > accents it. pp p mp mf f ff set the velocity, v=70 sets
// it exactly, v=60>90:8 ramps it over 8 beats; expr=70 and expr=60>110:6 set or swell the
// track's expression (CC11). | is a bar line.
#include <string>
#include <vector>

namespace snd {

struct ScoreNote {
  double beat = 0;    // start
  double length = 0;  // in beats, ties joined
  int pitch = 60;     // MIDI note number
  int velocity = 80;
  bool staccato = false;
  int line = 0;
};

struct ScoreControl {
  double beat = 0;
  int controller = 11;
  int value = 0;
};

enum class TrackRole { Other, Melody, Bass };

struct ScoreTrack {
  std::string name;
  int line = 0;
  int program = 0, bank = 0, channel = -1;
  int volume = 100, pan = 0, reverb = 40, chorus = 0;
  double gate = 0.92;
  double humanMs = 0;
  int humanVelocity = 0;
  int accent = 0;
  int transpose = 0;
  int low = 0, high = 127;
  TrackRole role = TrackRole::Other;
  bool pedalPerBar = false;
  std::vector<ScoreNote> notes;
  std::vector<ScoreControl> controls;  // in time order
  int bars = 0;
  double beats = 0;  // total length written
};

struct ScoreChord {
  double beat = 0, length = 0;
  std::string name;
  int bassClass = 0;   // pitch class 0..11 of the bass (the root unless a slash chord)
  unsigned tones = 0;  // bit per pitch class
  int line = 0;
};

struct Score {
  std::string file;
  double tempo = 90;
  int beatsPerBar = 4, beatUnit = 4;
  double tail = 5;
  std::vector<ScoreTrack> tracks;
  std::vector<ScoreChord> harmony;
  int bars = 0;      // the longest track
  double beats = 0;  // bars * beatsPerBar
  double SecondsPerBeat() const { return 60.0 / tempo; }
};

// Parses the text of a score; `file` names it in errors, which are qe::AssetError with
// "file:line: what".
Score ParseScore(const std::string& text, const std::string& file);
Score LoadScore(const std::string& path);

// Pitch name ("F#4", "Bb2") to MIDI number; -1 when it is not one.
int ParsePitch(const std::string& name);
std::string PitchName(int midi);
// Chord symbol ("D", "Bm", "A7", "F#m7", "Gmaj7", "Dsus4", "D/F#"): tone bits and bass
// class; false when it is not one.
bool ParseChord(const std::string& symbol, unsigned& tones, int& bassClass);

// The bar-by-bar structure: chords, the melody with strong-beat notes that are not chord
// tones marked, and the bass on each bar's first beat. Returns the number of marked notes.
int DescribeStructure(const Score& score, std::string& out);

}  // namespace snd
