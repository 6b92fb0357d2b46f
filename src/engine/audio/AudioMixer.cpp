#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace qe {

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;
void AudioMixer::Mix(float* stereo, int frames) { std::fill(stereo, stereo + 2 * frames, 0.0f); }
void AudioMixer::AdvanceSilent(double) {}

}  // namespace qe
