// Effects: one-shots and the fishing loops, built from layers (see FxSynth.h) mixed on a
// mono or stereo bus, then optionally through a feedback echo and a room reverb.
//
//   {"name": "plop", "kind": "effect", "length": 0.5, "stereo": false,
//    "layers": [ {"type": "tone", "freq": [[0, 600], [0.05, 1100]], "env": {...}}, ... ],
//    "echo": {"left": 0.3, "right": 0.34, "feedback": 0.4, "lowpass": 3000, "db": -6},
//    "reverb": {"size": 0.8, "damping": 0.3, "db": -6, "lowpass": 6000, "predelay": 0.02}}
//
// For "loop": true the clip is rendered `crossfade` seconds longer than `length`, and layers
// marked "repeat" are laid down modulo the loop and weighted like the fold onto the head, so
// the pattern continues exactly across the join.
#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "FxSynth.h"
#include "Recipe.h"

namespace snd {

namespace {

using qe::Json;

// The longest effect, echo or reverb delay a recipe may ask for; the game's run to 3 s.
constexpr double kMaxEffectSeconds = 30;

float Db(double db) {
  return static_cast<float>(std::pow(10.0, db / 20));
}

void MixMono(Clip& bus, const std::vector<float>& src, double at, float gain, double pan) {
  const long start = std::lround(at * kRate);
  const float p = static_cast<float>(std::clamp(pan, -1.0, 1.0));
  const float gl = bus.channels == 2 ? gain * std::sqrt(0.5f * (1 - p)) * 1.4142f : gain;
  const float gr = bus.channels == 2 ? gain * std::sqrt(0.5f * (1 + p)) * 1.4142f : gain;
  for (size_t i = 0; i < src.size(); ++i) {
    long f = start + static_cast<long>(i);
    if (f < 0) continue;
    if (static_cast<size_t>(f) >= bus.frames()) break;
    bus.at(f, 0) += src[i] * gl;
    if (bus.channels == 2) bus.at(f, 1) += src[i] * gr;
  }
}

// MixMono onto a loop of ring.frames(): whatever runs past the end carries on at the start.
void MixRing(Clip& ring, const std::vector<float>& src, double at, double pan) {
  const long n = static_cast<long>(ring.frames());
  if (n == 0) return;
  const float p = static_cast<float>(std::clamp(pan, -1.0, 1.0));
  const float gl = ring.channels == 2 ? std::sqrt(0.5f * (1 - p)) * 1.4142f : 1.0f;
  const float gr = ring.channels == 2 ? std::sqrt(0.5f * (1 + p)) * 1.4142f : 1.0f;
  long f = std::lround(at * kRate) % n;
  if (f < 0) f += n;
  for (size_t i = 0; i < src.size(); ++i, f = f + 1 == n ? 0 : f + 1) {
    ring.at(f, 0) += src[i] * gl;
    if (ring.channels == 2) ring.at(f, 1) += src[i] * gr;
  }
}

struct Bands {
  Biquad lp, hp;
  bool useLp = false, useHp = false;
  float Process(float v) {
    if (useLp) v = lp.Process(v);
    if (useHp) v = hp.Process(v);
    return v;
  }
};

Bands ReadBands(const RenderContext& ctx, const Json& n) {
  Bands b;
  if (n.contains("lowpass")) {
    b.useLp = true;
    b.lp.Set(Biquad::Type::LowPass, ctx.doc.Float(n, "lowpass", 8000), 0.707);
  }
  if (n.contains("highpass")) {
    b.useHp = true;
    b.hp.Set(Biquad::Type::HighPass, ctx.doc.Float(n, "highpass", 100), 0.707);
  }
  return b;
}

// Two feedback delay lines, optionally crossing over, with the repeats filtered so each one
// is darker than the last, as off real rock.
Clip Echo(const RenderContext& ctx, const Json& n, const Clip& dry) {
  ctx.doc.CheckKeys(n, {"left", "right", "feedback", "cross", "lowpass", "highpass", "db"},
                    "an echo");
  const double left = ctx.doc.Float(n, "left", 0.3f);
  const double right = ctx.doc.Float(n, "right", static_cast<float>(left));
  if (left <= 0.001 || right <= 0.001) ctx.Fail(n, "echo times must be above 1 ms");
  if (left > kMaxEffectSeconds || right > kMaxEffectSeconds)
    ctx.Fail(n,
             "echo times must be at most " + std::to_string(int(kMaxEffectSeconds)) + " seconds");
  const float fb = std::clamp(ctx.doc.Float(n, "feedback", 0.4f), 0.0f, 0.95f);
  const float cross = std::clamp(ctx.doc.Float(n, "cross", 0.0f), 0.0f, 1.0f);
  const float wet = Db(ctx.doc.Float(n, "db", -6));
  Bands band[2] = {ReadBands(ctx, n), ReadBands(ctx, n)};
  std::vector<float> buf[2] = {std::vector<float>(static_cast<size_t>(left * kRate), 0.0f),
                               std::vector<float>(static_cast<size_t>(right * kRate), 0.0f)};
  size_t pos[2] = {0, 0};
  Clip out = Clip::Silence(dry.seconds(), 2);
  out.samples.resize(dry.samples.size());
  for (size_t f = 0; f < dry.frames(); ++f) {
    float read[2] = {buf[0][pos[0]], buf[1][pos[1]]};
    for (int c = 0; c < 2; ++c) {
      float back = (1 - cross) * read[c] + cross * read[1 - c];
      buf[c][pos[c]] = band[c].Process(dry.at(f, c) + fb * back);
      if (++pos[c] == buf[c].size()) pos[c] = 0;
      out.at(f, c) = read[c] * wet;
    }
  }
  return out;
}

Clip Room(const RenderContext& ctx, const Json& n, const Clip& in) {
  ctx.doc.CheckKeys(n, {"size", "damping", "db", "lowpass", "highpass", "predelay"}, "a reverb");
  Reverb rev(std::clamp(ctx.doc.Float(n, "size", 0.6f), 0.0f, 1.0f),
             std::clamp(ctx.doc.Float(n, "damping", 0.4f), 0.0f, 1.0f), 1.0);
  const float wet = Db(ctx.doc.Float(n, "db", -6));
  const double predelay = ctx.doc.Float(n, "predelay", 0);
  if (predelay > kMaxEffectSeconds)
    ctx.Fail(n, "a reverb's \"predelay\" must be at most " +
                    std::to_string(int(kMaxEffectSeconds)) + " seconds");
  const size_t pre = static_cast<size_t>(std::max(0.0, predelay) * kRate);
  Bands band[2] = {ReadBands(ctx, n), ReadBands(ctx, n)};
  Clip out = Clip::Silence(in.seconds(), 2);
  out.samples.resize(in.samples.size());
  for (size_t f = 0; f < in.frames(); ++f) {
    float l = 0, r = 0;
    if (f >= pre) rev.Process(in.at(f - pre, 0), in.at(f - pre, 1), l, r);
    out.at(f, 0) = band[0].Process(l) * wet;
    out.at(f, 1) = band[1].Process(r) * wet;
  }
  return out;
}

// Pulls the loudest hits down by up to `db` with a look-ahead peak limiter, so a sharp slap
// or crack does not hold the whole clip's level hostage to the peak ceiling. A short
// `release` also rides the peaks of a dense noisy body, which a slow one leaves standing.
void Limit(Clip& c, double db, double releaseSeconds) {
  const size_t n = c.frames();
  if (n == 0 || db <= 0) return;
  std::vector<float> peak(n);
  float top = 0;
  for (size_t f = 0; f < n; ++f) {
    float p = 0;
    for (int ch = 0; ch < c.channels; ++ch) p = std::max(p, std::fabs(c.at(f, ch)));
    peak[f] = p;
    top = std::max(top, p);
  }
  if (top <= 0) return;
  const float threshold = top * Db(-db);
  const size_t ahead = kRate / 500;  // 2 ms
  const float release =
      static_cast<float>(std::exp(-1.0 / (std::max(0.001, releaseSeconds) * kRate)));
  // The gain each frame needs, ramped in over the look-ahead so it is reached by the hit
  // without a step.
  std::vector<float> need(n, 1.0f);
  for (size_t f = 0; f < n; ++f)
    if (peak[f] > threshold) {
      const float g = threshold / peak[f];
      const size_t from = f >= ahead ? f - ahead : 0;
      for (size_t k = from; k <= f; ++k) {
        float u = static_cast<float>(k - from + 1) / static_cast<float>(f - from + 1);
        need[k] = std::min(need[k], 1 - (1 - g) * u);
      }
    }
  float g = 1;
  for (size_t f = 0; f < n; ++f) {
    g = need[f] < g ? need[f] : need[f] + (g - need[f]) * release;
    for (int ch = 0; ch < c.channels; ++ch) c.at(f, ch) *= g;
  }
}

}  // namespace

Clip RenderEffect(const RenderContext& ctx) {
  ctx.doc.CheckKeys(ctx.recipe,
                    {SND_COMMON_KEYS, "length", "stereo", "layers", "echo", "reverb", "limit"});
  const double length = ctx.Float("length", 0);
  if (length <= 0) ctx.Fail(ctx.recipe, "an effect needs a \"length\" in seconds");
  // A slip of the keyboard (3000 for 3.0) must be reported, not fill the memory.
  if (length > kMaxEffectSeconds)
    ctx.Fail(ctx.recipe["length"], "an effect's \"length\" must be at most " +
                                       std::to_string(int(kMaxEffectSeconds)) + " seconds");
  const bool loop = ctx.Bool("loop", false);
  const float crossfade = loop ? ctx.Float("crossfade", 1.0f) : 0.0f;
  if (crossfade < 0 || (loop && 2 * crossfade >= length + crossfade))
    ctx.Fail(ctx.recipe, "a loop's \"crossfade\" must be from 0 to under its \"length\"");
  const double total = length + std::max(0.0f, crossfade);
  const bool stereo =
      ctx.Bool("stereo", false) || ctx.recipe.contains("echo") || ctx.recipe.contains("reverb");
  if (!ctx.recipe.contains("layers") || !ctx.recipe["layers"].is_array())
    ctx.Fail(ctx.recipe.contains("layers") ? ctx.recipe["layers"] : ctx.recipe,
             "an effect needs a list of \"layers\"");

  Clip bus = Clip::Silence(total, stereo ? 2 : 1);
  // The same frame counts the finishing step folds with; past half the clip it would not fold.
  const size_t cross = static_cast<size_t>(static_cast<double>(std::max(0.0f, crossfade)) * kRate);
  if (crossfade < 0 || (loop && 2 * cross >= bus.frames()))
    ctx.Fail(ctx.recipe, "a loop's \"crossfade\" must be from 0 to under its \"length\"");
  const size_t keep = bus.frames() - cross;
  Clip ring;  // the "repeat" layers, one loop long
  ring.channels = bus.channels;
  uint64_t layerSeed = ctx.seed;
  for (const Json& node : ctx.recipe["layers"]) {
    layerSeed = layerSeed * 6364136223846793005ull + 1442695040888963407ull;
    fx::Layer layer = fx::ReadLayer(ctx, node);
    for (const fx::Instance& in : fx::Instances(layer, layerSeed)) {
      if (in.time >= total) continue;
      std::vector<float> s = fx::RenderInstance(layer, in, total - std::max(0.0, in.time));
      if (loop && layer.repeat) {
        if (ring.samples.empty()) ring.samples.assign(keep * ring.channels, 0.0f);
        MixRing(ring, s, in.time, in.pan);
      } else {
        MixMono(bus, s, in.time, 1.0f, in.pan);
      }
    }
  }
  // Head and tail of the repeating part weighted so the fold (head * sin + tail * cos) gives
  // it back exactly: sin^2 + cos^2 = 1, where plain copies would swell by up to 3 dB.
  if (!ring.samples.empty())
    for (size_t j = 0; j < bus.frames(); ++j) {
      float w = 1;
      if (j < cross) w = static_cast<float>(std::sin((j + 0.5) / cross * kPi / 2));
      if (j >= keep) w = static_cast<float>(std::cos((j - keep + 0.5) / cross * kPi / 2));
      for (int ch = 0; ch < bus.channels; ++ch) bus.at(j, ch) += w * ring.at(j % keep, ch);
    }
  // "limit": dB, or {"db": dB, "release": seconds}.
  double limit = 0, release = 0.06;
  if (ctx.recipe.contains("limit") && ctx.recipe["limit"].is_object()) {
    const Json& n = ctx.recipe["limit"];
    ctx.doc.CheckKeys(n, {"db", "release"}, "a limit");
    limit = ctx.doc.Float(n, "db", 0);
    release = ctx.doc.Float(n, "release", static_cast<float>(release));
  } else {
    limit = ctx.Float("limit", 0);
  }
  if (!stereo) {
    Limit(bus, limit, release);
    return bus;
  }

  Clip wet = Clip::Silence(total, 2);
  wet.samples.resize(bus.samples.size());
  if (ctx.recipe.contains("echo")) {
    Clip e = Echo(ctx, ctx.recipe["echo"], bus);
    for (size_t i = 0; i < wet.samples.size(); ++i) wet.samples[i] += e.samples[i];
  }
  if (ctx.recipe.contains("reverb")) {
    Clip send = bus;
    for (size_t i = 0; i < send.samples.size(); ++i) send.samples[i] += wet.samples[i];
    Clip r = Room(ctx, ctx.recipe["reverb"], send);
    for (size_t i = 0; i < wet.samples.size(); ++i) wet.samples[i] += r.samples[i];
  }
  for (size_t i = 0; i < bus.samples.size(); ++i) bus.samples[i] += wet.samples[i];
  Limit(bus, limit, release);
  return bus;
}

}  // namespace snd
