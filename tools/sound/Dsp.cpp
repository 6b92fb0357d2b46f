/*
 * Turns random draws and input samples into audio, one sample per call at kRate. Each object
 * carries its own history (filter memory, delay lines, generator state), so a signal needs its own
 * object, called once per sample and in order. Coefficients and delay lengths are worked out ahead
 * in Set and the Reverb constructor, which leaves only short recurrences in the per-sample path.
 */
#include "Dsp.h"

#include <algorithm>

namespace snd {

float PinkNoise::Next() {
  float w = rng_.White();
  b0_ = 0.99886f * b0_ + w * 0.0555179f;
  b1_ = 0.99332f * b1_ + w * 0.0750759f;
  b2_ = 0.96900f * b2_ + w * 0.1538520f;
  b3_ = 0.86650f * b3_ + w * 0.3104856f;
  b4_ = 0.55000f * b4_ + w * 0.5329522f;
  b5_ = -0.7616f * b5_ - w * 0.0168980f;
  float out = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362f;
  // Stored after the sum, so this term reaches the output one sample late.
  b6_ = w * 0.115926f;
  return out * 0.11f;
}

float BrownNoise::Next() {
  // The leak keeps the sum from drifting away. The level settles near 0.58 RMS, so the tripled
  // output often goes beyond -1..1.
  y_ = 0.995f * y_ + rng_.White() * 0.1f;
  return y_ * 3.0f;
}

void Biquad::Set(Type t, double freq, double q, double gainDb) {
  // Holds the corner between 5 Hz and 21609 Hz, below Nyquist, and the next line keeps alpha's
  // divisor above zero.
  freq = std::clamp(freq, 5.0, kRate * 0.49);
  q = std::max(q, 0.05);
  const double w0 = 2 * kPi * freq / kRate;
  const double cw = std::cos(w0), sw = std::sin(w0);
  const double alpha = sw / (2 * q);
  // Divides by 40, not 20, because A acts twice: a 6 dB peak has A = 1.41 and a centre gain of A *
  // A = 2.
  const double A = std::pow(10.0, gainDb / 40);
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (t) {
    case Type::LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::BandPass:  // constant 0 dB peak gain
      b0 = alpha, b1 = 0, b2 = -alpha;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::Peak:
      b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A;
      a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
      break;
    case Type::LowShelf: {
      double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) - (A - 1) * cw + s), b1 = 2 * A * ((A - 1) - (A + 1) * cw);
      b2 = A * ((A + 1) - (A - 1) * cw - s);
      a0 = (A + 1) + (A - 1) * cw + s, a1 = -2 * ((A - 1) + (A + 1) * cw);
      a2 = (A + 1) + (A - 1) * cw - s;
      break;
    }
    case Type::HighShelf: {
      double s = 2 * std::sqrt(A) * alpha;
      b0 = A * ((A + 1) + (A - 1) * cw + s), b1 = -2 * A * ((A - 1) + (A + 1) * cw);
      b2 = A * ((A + 1) + (A - 1) * cw - s);
      a0 = (A + 1) - (A - 1) * cw + s, a1 = 2 * ((A - 1) - (A + 1) * cw);
      a2 = (A + 1) - (A - 1) * cw - s;
      break;
    }
  }
  // Only coefficients change here; z1_ and z2_ stay, so a sweep can retune in mid-signal without
  // restarting the filter.
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Wander::Next() {
  // t_ starts at 1, so the first call already draws a target, and the walk sets out from 0.
  if (t_ >= 1) {
    from_ = to_;
    to_ = rng_.Range(-1, 1);
    t_ = 0;
    // Each leg lasts between half and twice the typical interval.
    step_ = rate_ / (kRate * rng_.Range(0.5, 2.0));
  }
  t_ += step_;
  double s = t_ * t_ * (3 - 2 * t_);  // smoothstep: no corners, no clicks
  return static_cast<float>(from_ + (to_ - from_) * s);
}

Reverb::Reverb(double size, double damping, double wet)
    : feedback_(static_cast<float>(0.7 + 0.28 * size)),
      damp_(static_cast<float>(damping * 0.4)),
      wet_(static_cast<float>(wet)) {
  static const int kComb[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int kAll[4] = {556, 441, 341, 225};
  for (int c = 0; c < 2; ++c) {
    // The second channel's delays are 23 samples longer, so one mono input gives two different
    // tails.
    const int spread = c ? 23 : 0;
    for (int i = 0; i < 8; ++i) combs_[c][i].buf.assign(kComb[i] + spread, 0.0f);
    for (int i = 0; i < 4; ++i) allpass_[c][i].buf.assign(kAll[i] + spread, 0.0f);
  }
}

void Reverb::Process(float inL, float inR, float& outL, float& outR) {
  const float in = (inL + inR) * 0.015f;
  float out[2] = {0, 0};
  for (int c = 0; c < 2; ++c) {
    for (Comb& cb : combs_[c]) {
      // Reading before writing makes the delay exactly the buffer's length. The combs run in
      // parallel and are summed; the all-passes below run in series on that sum.
      float y = cb.buf[cb.i];
      cb.store = y * (1 - damp_) + cb.store * damp_;
      cb.buf[cb.i] = in + cb.store * feedback_;
      if (++cb.i == cb.buf.size()) cb.i = 0;
      out[c] += y;
    }
    for (AllPass& ap : allpass_[c]) {
      float b = ap.buf[ap.i];
      ap.buf[ap.i] = out[c] + b * 0.5f;
      out[c] = b - out[c];
      if (++ap.i == ap.buf.size()) ap.i = 0;
    }
  }
  outL = inL * (1 - wet_) + out[0] * wet_;
  outR = inR * (1 - wet_) + out[1] * wet_;
}

}  // namespace snd
