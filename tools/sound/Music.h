#pragma once
// The two steps of the music renderer that do not need the synthesiser, open for tests:
// turning a score into timed events, and laying a loop's tail over its head.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Clip.h"
#include "MusicScore.h"

namespace snd {

struct MusicEvent {
  enum Kind { NoteOff = 0, Control = 1, NoteOn = 2 };  // the order at one frame
  size_t frame;
  Kind kind;
  int channel, a, b;  // note and velocity, or controller and value
};

// Every event of the score in time order, humanised from the seed. `length` is the piece's
// length in frames: no note starts before 0 or at or after it.
std::vector<MusicEvent> ScheduleMusic(const Score& score, uint64_t seed, size_t length);

// A clip of length + tail frames: the tail fades out over its last second, and for a loop
// is added onto the head and cut off, as if the piece were played again.
void FoldMusicTail(Clip& clip, size_t length, bool loop);

}  // namespace snd
