#pragma once
// The finishing every clip gets after its renderer: DC and rumble removed, loops made
// seamless by folding their tail over their head, edges faded, and the level set to the
// recipe's loudness without ever passing the peak ceiling.
#include <string>

#include "Clip.h"
#include "Recipe.h"

namespace snd {

struct ClipStats {
  double seconds = 0;
  double peakDb = -120;
  double rmsDb = -120;  // over the part that sounds (above -50 dBFS windows)
  double dc = 0;        // mean sample value
  double seamJump = 0;  // loops: the jump across the loop point, in units of the
                        // clip's typical sample-to-sample step (about 1 is seamless)
};

void Finish(Clip& clip, const RenderContext& ctx);
ClipStats Measure(const Clip& clip, bool loop);
std::string FormatStats(const std::string& name, const ClipStats& s, bool loop);

}  // namespace snd
