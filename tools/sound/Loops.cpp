// Loops: the place ambiences and the footstep loops. A recipe stacks layers:
//   "bed"    continuous filtered noise with slow swells, flutter and filter sweeps (wind,
//            water, falls, room tone), rendered straight over the loop plus its crossfade;
//   "events" voices scattered in time (birds, frogs, drips, steps...), placed modulo the
//            loop length so an event across the loop point simply continues at the start.
// Events also feed a room (reverb and echo) that is run to its steady state over the loop,
// so tails wrap around the seam too. With "seamInLull" the events are turned round the loop so
// its joint falls in their quietest stretch.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "AmbVoices.h"
#include "Dsp.h"
#include "Recipe.h"

namespace snd {

namespace {

using amb::Params;
using amb::Span;

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

double Db(double db) {
  return std::pow(10.0, db / 20.0);
}

double Rms(const std::vector<float>& v) {
  double e = 0;
  for (float x : v) e += double(x) * x;
  return v.empty() ? 0 : std::sqrt(e / v.size());
}

// A stereo signal exactly one loop long; writing past the end wraps to the start.
struct Ring {
  std::vector<float> l, r;
  explicit Ring(size_t frames) : l(frames, 0.0f), r(frames, 0.0f) {}
  size_t size() const { return l.size(); }
  void Add(const std::vector<float>& src, size_t at, float gl, float gr) {
    const size_t n = size();
    for (size_t i = 0, d = at % n; i < src.size(); ++i, d = d + 1 == n ? 0 : d + 1) {
      l[d] += src[i] * gl;
      r[d] += src[i] * gr;
    }
  }
};

void EqualPower(double pan, float gain, float& gl, float& gr) {
  pan = std::clamp(pan, -1.0, 1.0);
  gl = gain * static_cast<float>(std::sqrt(0.5 * (1 - pan)));
  gr = gain * static_cast<float>(std::sqrt(0.5 * (1 + pan)));
}

void RenderEvents(const RenderContext& ctx, const qe::Json& layer, uint64_t seed, double loopSec,
                  Ring& dry, Ring& send) {
  const Params p(ctx, layer, "an events layer",
                 {{"every", {5, 10}},
                  {"start", {-1, -1}},
                  {"jitter", {0, 0}},
                  {"group", {1, 1}},
                  {"groupGap", {0.2, 0.6}},
                  {"level", {0, 0}},
                  {"pan", {-0.8, 0.8}},
                  {"send", {0.3, 0.3}},
                  {"dry", {1, 1}}},
                 {"voices", "filters"});
  const qe::Json& vs = ctx.doc.Require(layer, "voices");
  if (!vs.is_array() || vs.empty()) ctx.Fail(vs, "\"voices\" must be a list of voices");
  std::vector<amb::Voice> voices;
  for (const qe::Json& v : vs) voices.emplace_back(ctx, v);
  const std::vector<amb::FilterSpec> filters = amb::ReadFilters(ctx, layer);
  const Span every = p["every"];
  if (every.lo <= 0.01) ctx.Fail(layer, "\"every\" must be more than 0.01 seconds");

  // Timing has its own stream so retuning a voice does not move the events.
  Rng timing(seed);
  const double first = p["start"].lo;
  double t = first >= 0 ? p.Pick("start", timing) : timing.Uniform() * every.Pick(timing);
  for (; t < loopSec - 1e-3; t += every.Pick(timing)) {
    const int group = std::max(1, static_cast<int>(std::lround(p.Pick("group", timing))));
    double tg = t;
    for (int g = 0; g < group; ++g, tg += p.Pick("groupGap", timing)) {
      Rng rng(timing.Next());
      double te = tg + p.Pick("jitter", rng) * (rng.Uniform() * 2 - 1);
      te = std::fmod(te + loopSec, loopSec);
      const float eventGain = static_cast<float>(Db(p.Pick("level", rng)));
      const double pan = p.Pick("pan", rng);
      const float dryAmt = static_cast<float>(p.Pick("dry", rng));
      const float sendAmt = static_cast<float>(p.Pick("send", rng));
      for (const amb::Voice& voice : voices) {
        if (rng.Uniform() >= voice.chance.Pick(rng)) continue;
        std::vector<float> s = voice.Render(rng);
        for (const amb::FilterSpec& fs : filters) {
          Biquad f(fs.type, fs.p.Pick("freq", rng), fs.p.Pick("q", rng), fs.p.Pick("gain", rng));
          for (float& x : s) x = f.Process(x);
        }
        float peak = 0;
        for (float x : s) peak = std::max(peak, std::fabs(x));
        if (peak < 1e-9f) continue;
        float gl, gr;
        EqualPower(pan, eventGain * static_cast<float>(Db(voice.level.Pick(rng))) / peak, gl, gr);
        const size_t at = static_cast<size_t>(std::lround((te + voice.offset.Pick(rng)) * kRate));
        if (dryAmt > 0) dry.Add(s, at, gl * dryAmt, gr * dryAmt);
        if (sendAmt > 0) send.Add(s, at, gl * sendAmt, gr * sendAmt);
      }
    }
  }
}

// Continuous noise, written over `frames` (the loop plus its crossfade) and scaled so its RMS
// is the layer's level.
void RenderBed(const RenderContext& ctx, const qe::Json& layer, uint64_t seed, Clip& out) {
  const Params p(ctx, layer, "a bed layer",
                 {{"level", {-12, -12}}, {"width", {1, 1}}, {"pan", {0, 0}}},
                 {"color", "filters", "swell", "flutter", "sweep", "sync"});
  Rng rng(seed);
  const int color = amb::ReadColor(ctx, layer);
  const std::vector<amb::FilterSpec> specs = amb::ReadFilters(ctx, layer);
  // Beds with the same "sync" share their swell, so a whistle can rise with the gust it rides.
  const uint64_t swellSeed = layer.contains("sync")
                                 ? ctx.seed ^ (kGolden * (7 + ctx.doc.Int(layer, "sync", 0)))
                                 : rng.Next();
  auto mod = [&](const char* key, Params::Defaults d) -> std::optional<Params> {
    if (!layer.contains(key)) return std::nullopt;
    return Params(ctx, layer[key], std::string("\"") + key + "\"", d, {"follow"});
  };
  const auto swell = mod("swell", {{"rate", {0.1, 0.1}}, {"depth", {6, 6}}, {"shape", {1, 1}}});
  const auto flutter = mod("flutter", {{"rate", {4, 4}}, {"depth", {4, 4}}});
  const auto sweep = mod("sweep", {{"rate", {0.1, 0.1}}, {"octaves", {0.5, 0.5}}});
  const bool follow = sweep && ctx.doc.Bool(layer["sweep"], "follow", false);

  struct Band {
    Biquad::Type type;
    double freq, q, gain;
  };
  std::vector<Band> bands;
  for (const amb::FilterSpec& f : specs)
    bands.push_back({f.type, f.p.Pick("freq", rng), f.p.Pick("q", rng), f.p.Pick("gain", rng)});
  std::vector<Biquad> chain[2];
  for (auto& c : chain)
    for (const Band& b : bands) c.emplace_back(b.type, b.freq, b.q, b.gain);

  const size_t frames = out.frames();
  const int chans = out.channels;
  amb::Noise common(color, rng.Next()), sideL(color, rng.Next()), sideR(color, rng.Next());
  // Stepped once per block, so their rates are scaled by it.
  constexpr size_t kBlock = 16;
  Wander swellW(swellSeed, (swell ? swell->Pick("rate", rng) : 0.1) * kBlock);
  Wander flutW(rng.Next(), (flutter ? flutter->Pick("rate", rng) : 1) * kBlock);
  Wander sweepW(rng.Next(), (sweep ? sweep->Pick("rate", rng) : 0.1) * kBlock);
  const double swDepth = swell ? swell->Pick("depth", rng) : 0,
               swShape = swell ? swell->Pick("shape", rng) : 1;
  const double flDepth = flutter ? flutter->Pick("depth", rng) : 0;
  const double octaves = sweep ? sweep->Pick("octaves", rng) : 0;
  const double width = std::clamp(p.Pick("width", rng), 0.0, 1.0);
  const float wc = static_cast<float>(std::sqrt(1 - width)),
              ws = static_cast<float>(std::sqrt(width));

  std::vector<float> buf[2] = {std::vector<float>(frames),
                               std::vector<float>(chans == 2 ? frames : 0)};
  // The level moves slowly: it is worked out every block and ramped in between.
  double gain = 1, gainStep = 0, u = 0.5;
  for (size_t i = 0; i < frames; ++i) {
    if (i % kBlock == 0) {
      u = 0.5 * (swellW.Next() + 1);
      double gainDb = swell ? swDepth * (std::pow(u, swShape) - 1) : 0;
      if (flutter) gainDb += flDepth * 0.5 * (flutW.Next() - 1);
      if (i == 0) gain = Db(gainDb);
      gainStep = (Db(gainDb) - gain) / kBlock;
    }
    gain += gainStep;
    if (sweep && i % kBlock == 0) {
      const double m = std::pow(2.0, octaves * (follow ? 2 * u - 1 : sweepW.Next()));
      for (int c = 0; c < chans; ++c)
        for (size_t k = 0; k < bands.size(); ++k)
          chain[c][k].Set(bands[k].type, bands[k].freq * m, bands[k].q, bands[k].gain);
    }
    const float g = static_cast<float>(gain);
    const float n0 = chans == 1 || wc > 0 ? common.Next() : 0.0f;
    for (int c = 0; c < chans; ++c) {
      float x = n0;
      if (chans == 2) x = ws > 0 ? wc * n0 + ws * (c ? sideR.Next() : sideL.Next()) : n0;
      for (Biquad& f : chain[c]) x = f.Process(x);
      buf[c][i] = x * g;
    }
  }
  double rms = 0;
  for (int c = 0; c < chans; ++c) rms += Rms(buf[c]) / chans;
  if (rms < 1e-12) return;
  // Centred, each side keeps the full level; mono takes it as it is.
  const float scale = static_cast<float>(Db(p.Pick("level", rng)) / rms);
  float g[2] = {scale, scale};
  if (chans == 2) EqualPower(p.Pick("pan", rng), scale * std::sqrt(2.0f), g[0], g[1]);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < chans; ++c) out.at(i, c) += buf[c][i] * g[c];
}

// Runs step(i, keep) over a loop of n frames as a processor with memory must see it to sound
// the same on every lap: first the last `tail` seconds (as many laps as that takes) to fill its
// state, then one whole lap from frame 0 with keep set.
template <class Step>
void ForLoopSteadyState(size_t n, double tail, Step step) {
  const size_t warm = static_cast<size_t>(std::max(0.0, tail) * kRate);
  for (size_t k = 0, i = (n - warm % n) % n; k < warm + n; ++k, i = i + 1 == n ? 0 : i + 1)
    step(i, k >= warm);
}

// The place's room, fed by the events' send: discrete echoes (a feedback delay with a darkening
// loop) and a reverb. Both are run over the loop until their state repeats, and the last pass
// is kept, so the tails that ring past the end are already there at the start.
void ApplyRoom(const RenderContext& ctx, const Ring& send, Ring& dry) {
  const size_t n = send.size();
  Rng rng(ctx.seed ^ 0x5eedull);
  Ring wet(n);
  bool any = false;
  if (ctx.recipe.contains("echo")) {
    const Params e(ctx, ctx.recipe["echo"], "\"echo\"",
                   {{"delay", {0.3, 0.3}},
                    {"feedback", {0.4, 0.4}},
                    {"lowpass", {3000, 3000}},
                    {"spread", {0.1, 0.1}},
                    {"level", {-6, -6}}});
    const double delay = std::max(0.01, e.Pick("delay", rng));
    const double fb = std::clamp(e.Pick("feedback", rng), 0.0, 0.95);
    const size_t dl = static_cast<size_t>(delay * kRate);
    const size_t dr = static_cast<size_t>(delay * (1 + e.Pick("spread", rng)) * kRate);
    const float g = static_cast<float>(Db(e.Pick("level", rng)));
    const double tail = delay * (1 + std::log(1e-4) / std::log(std::max(fb, 1e-3)));
    std::vector<float> bl(dl, 0.0f), br(dr, 0.0f);
    const double lpFreq = e.Pick("lowpass", rng);
    Biquad lpL(Biquad::Type::LowPass, lpFreq, 0.707), lpR(Biquad::Type::LowPass, lpFreq, 0.707);
    size_t il = 0, ir = 0;
    ForLoopSteadyState(n, tail, [&](size_t i, bool keep) {
      // Every return is darker than the last, the first one too; cross-fed so the echoes
      // wander between the walls.
      const float yl = lpL.Process(bl[il]), yr = lpR.Process(br[ir]);
      bl[il] = send.l[i] + static_cast<float>(fb) * (0.7f * yl + 0.3f * yr);
      br[ir] = send.r[i] + static_cast<float>(fb) * (0.7f * yr + 0.3f * yl);
      il = il + 1 == dl ? 0 : il + 1;
      ir = ir + 1 == dr ? 0 : ir + 1;
      if (keep) wet.l[i] = g * yl, wet.r[i] = g * yr;
    });
    any = true;
  }
  if (ctx.recipe.contains("reverb")) {
    const Params r(ctx, ctx.recipe["reverb"], "\"reverb\"",
                   {{"size", {0.6, 0.6}}, {"damping", {0.5, 0.5}}, {"level", {-6, -6}}});
    const double size = std::clamp(r.Pick("size", rng), 0.0, 1.0);
    Reverb room(size, std::clamp(r.Pick("damping", rng), 0.0, 1.0), 1.0);
    // Comb feedback 0.7..0.98 over ~35 ms: the time to fall 80 dB.
    const double fb = 0.7 + 0.28 * size;
    const double tail = 0.035 * std::log(1e-4) / std::log(fb);
    std::vector<float> rl(n), rr(n);
    ForLoopSteadyState(n, tail, [&](size_t i, bool) {
      room.Process(send.l[i] + wet.l[i], send.r[i] + wet.r[i], rl[i], rr[i]);
    });
    // The reverb's level is given against what is sent into it, whatever the room size.
    const double in = Rms(send.l) + Rms(send.r) + Rms(wet.l) + Rms(wet.r);
    const double outRms = Rms(rl) + Rms(rr);
    const float g = outRms > 1e-12 ? static_cast<float>(Db(r.Pick("level", rng)) * in / outRms) : 0;
    for (size_t i = 0; i < n; ++i) wet.l[i] += g * rl[i], wet.r[i] += g * rr[i];
    any = true;
  }
  if (!any) return;
  for (size_t i = 0; i < n; ++i) dry.l[i] += wet.l[i], dry.r[i] += wet.r[i];
}

// The events and their room are periodic, so any turn of them is as good a loop; turning them
// so the quietest stretch lies on the loop point leaves only the crossfaded beds at the joint.
void TurnToLull(Ring& dry, double window) {
  const size_t n = dry.size(), w = std::clamp<size_t>(static_cast<size_t>(window * kRate), 1, n);
  auto e = [&](size_t i) { return double(dry.l[i]) * dry.l[i] + double(dry.r[i]) * dry.r[i]; };
  // Sliding energy of the window centred on each frame, round the loop.
  double sum = 0;
  for (size_t k = 0; k < w; ++k) sum += e((n - w / 2 + k) % n);
  double best = sum;
  size_t at = 0;
  for (size_t i = 1; i < n; ++i) {
    sum += e((i + w - w / 2 - 1) % n) - e((i + n - w / 2 - 1) % n);
    if (sum < best) best = sum, at = i;
  }
  std::rotate(dry.l.begin(), dry.l.begin() + at, dry.l.end());
  std::rotate(dry.r.begin(), dry.r.begin() + at, dry.r.end());
}

}  // namespace

Clip RenderLoop(const RenderContext& ctx) {
  ctx.doc.CheckKeys(ctx.recipe, {SND_COMMON_KEYS, "seconds", "channels", "layers", "reverb", "echo",
                                 "seamInLull"});
  const double loopSec = ctx.Float("seconds", 40);
  const int chans = ctx.Int("channels", 2);
  if (chans != 1 && chans != 2) ctx.Fail(ctx.recipe, "\"channels\" must be 1 or 2");
  if (loopSec < 0.5 || loopSec > 120) ctx.Fail(ctx.recipe, "\"seconds\" must be 0.5 to 120");
  if (!ctx.Bool("loop", false)) ctx.Fail(ctx.recipe, "a loop recipe needs \"loop\": true");
  // The same frame counts the finishing step uses to fold the tail over the head.
  const size_t loopFrames = static_cast<size_t>(std::lround(loopSec * kRate));
  const size_t cross =
      static_cast<size_t>(static_cast<double>(ctx.Float("crossfade", 1.0f)) * kRate);
  if (2 * cross >= loopFrames) ctx.Fail(ctx.recipe, "\"crossfade\" must be under half the loop");

  Clip out;
  out.channels = chans;
  out.samples.assign((loopFrames + cross) * chans, 0.0f);
  Ring dry(loopFrames), send(loopFrames);
  const qe::Json& layers = ctx.doc.Require(ctx.recipe, "layers");
  if (!layers.is_array() || layers.empty()) ctx.Fail(layers, "\"layers\" must be a list of layers");
  uint64_t index = 0;
  for (const qe::Json& layer : layers) {
    const uint64_t seed = ctx.seed ^ (kGolden * ++index);
    const std::string type = ctx.doc.String(layer, "type", "");
    if (type == "bed")
      RenderBed(ctx, layer, seed, out);
    else if (type == "events")
      RenderEvents(ctx, layer, seed, static_cast<double>(loopFrames) / kRate, dry, send);
    else
      ctx.Fail(layer, "layer \"type\" must be \"bed\" or \"events\"");
  }
  ApplyRoom(ctx, send, dry);
  if (ctx.Bool("seamInLull", false)) TurnToLull(dry, 0.25);

  // The periodic part is weighted so that the fold (head * sin + tail * cos, equal power)
  // gives it back exactly: sin^2 + cos^2 = 1.
  for (size_t j = 0; j < loopFrames + cross; ++j) {
    const size_t s = j % loopFrames;
    double w = 1;
    if (j < cross) w = std::sin((j + 0.5) / cross * kPi / 2);
    if (j >= loopFrames) w = std::cos((j - loopFrames + 0.5) / cross * kPi / 2);
    const float fw = static_cast<float>(w);
    if (chans == 2) {
      out.at(j, 0) += fw * dry.l[s];
      out.at(j, 1) += fw * dry.r[s];
    } else {
      out.at(j, 0) += fw * 0.5f * (dry.l[s] + dry.r[s]);
    }
  }
  return out;
}

}  // namespace snd
