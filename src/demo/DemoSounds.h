#pragma once
// The demo's two sounds, made from a few lines of synthesis rather than shipped as files.
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace demo {

qe::AudioClipPtr MakeSplashSound(qe::Random& random);
qe::AudioClipPtr MakeClickSound();

}  // namespace demo
