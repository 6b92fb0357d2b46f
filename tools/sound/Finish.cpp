#include "Finish.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Dsp.h"

namespace snd {

namespace {

double ToDb(double v) {
  return v > 1e-6 ? 20 * std::log10(v) : -120;
}

void RemoveDc(Clip& c) {
  for (int ch = 0; ch < c.channels; ++ch) {
    Biquad hp(Biquad::Type::HighPass, 25, 0.707);
    for (size_t f = 0; f < c.frames(); ++f) c.at(f, ch) = hp.Process(c.at(f, ch));
  }
}

// Equal-power fold of the last `cross` seconds onto the first, so the end runs straight
// into the beginning.
void FoldLoop(Clip& c, double cross) {
  size_t n = static_cast<size_t>(cross * kRate);
  if (n == 0 || 2 * n >= c.frames()) return;
  const size_t keep = c.frames() - n;
  for (size_t i = 0; i < n; ++i) {
    double t = (i + 0.5) / n;
    float in = static_cast<float>(std::sin(t * kPi / 2));
    float out = static_cast<float>(std::cos(t * kPi / 2));
    for (int ch = 0; ch < c.channels; ++ch)
      c.at(i, ch) = c.at(i, ch) * in + c.at(keep + i, ch) * out;
  }
  c.samples.resize(keep * c.channels);
}

void Fade(Clip& c, double in, double out) {
  size_t fi = std::min(c.frames(), static_cast<size_t>(in * kRate));
  size_t fo = std::min(c.frames(), static_cast<size_t>(out * kRate));
  for (size_t i = 0; i < fi; ++i)
    for (int ch = 0; ch < c.channels; ++ch) c.at(i, ch) *= static_cast<float>(i) / fi;
  for (size_t i = 0; i < fo; ++i)
    for (int ch = 0; ch < c.channels; ++ch)
      c.at(c.frames() - 1 - i, ch) *= static_cast<float>(i) / fo;
}

}  // namespace

ClipStats Measure(const Clip& c, bool loop) {
  ClipStats s;
  s.seconds = c.seconds();
  if (c.samples.empty()) return s;
  double peak = 0, sum = 0;
  for (float v : c.samples) {
    peak = std::max(peak, static_cast<double>(std::fabs(v)));
    sum += v;
  }
  s.peakDb = ToDb(peak);
  s.dc = sum / c.samples.size();
  // Loudness over 50 ms windows that sound, so a short hit with a long quiet tail is judged
  // by its hit.
  const size_t win = kRate / 20;
  double acc = 0;
  size_t counted = 0;
  for (size_t start = 0; start + win <= c.frames(); start += win) {
    double e = 0;
    for (size_t f = start; f < start + win; ++f)
      for (int ch = 0; ch < c.channels; ++ch) e += double(c.at(f, ch)) * c.at(f, ch);
    e /= win * c.channels;
    if (e > 1e-5) {
      acc += e;
      ++counted;
    }
  }
  s.rmsDb = counted ? ToDb(std::sqrt(acc / counted)) : -120;
  if (loop && c.frames() > 2) {
    double step = 0;
    for (size_t f = 1; f < c.frames(); ++f)
      for (int ch = 0; ch < c.channels; ++ch)
        step += std::fabs(c.samples[f * c.channels + ch] - c.samples[(f - 1) * c.channels + ch]);
    step /= (c.frames() - 1) * c.channels;
    double jump = 0;
    for (int ch = 0; ch < c.channels; ++ch)
      jump = std::max(jump, static_cast<double>(std::fabs(
                                c.samples[ch] - c.samples[(c.frames() - 1) * c.channels + ch])));
    s.seamJump = step > 0 ? jump / step : 0;
  }
  return s;
}

void Finish(Clip& c, const RenderContext& ctx) {
  const bool loop = ctx.Bool("loop", false);
  RemoveDc(c);
  if (loop) {
    FoldLoop(c, ctx.Float("crossfade", 1.0f));
  } else {
    Fade(c, ctx.Float("fadeIn", 0.002f), ctx.Float("fadeOut", 0.01f));
  }
  // Level: the loudness target when given, never above the peak ceiling (-1 dBFS unless the
  // recipe asks for less). The clip is brought to the ceiling before its loudness is
  // measured: which windows count as sounding is judged in dBFS, and must not depend on how
  // loud the render happened to come out.
  ClipStats s = Measure(c, loop);
  if (s.peakDb <= -119) return;
  const double ceiling = ctx.Float("peak", -1.0f);
  auto scale = [&c](double db) {
    const float g = static_cast<float>(std::pow(10.0, db / 20));
    for (float& v : c.samples) v *= g;
  };
  scale(ceiling - s.peakDb);
  if (ctx.recipe.contains("loudness")) {
    s = Measure(c, loop);
    const double down = ctx.Float("loudness", -18) - s.rmsDb;
    if (down < 0) scale(down);
  }
}

std::string FormatStats(const std::string& name, const ClipStats& s, bool loop) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%-24s %7.2f s  peak %6.1f dB  rms %6.1f dB  dc %+.5f%s",
                name.c_str(), s.seconds, s.peakDb, s.rmsDb, s.dc, loop ? "" : "");
  std::string out = buf;
  if (loop) {
    std::snprintf(buf, sizeof buf, "  seam %.2f", s.seamJump);
    out += buf;
  }
  return out;
}

}  // namespace snd
