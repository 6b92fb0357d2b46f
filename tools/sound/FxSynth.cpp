/*
 * Turns a layer's JSON into mono samples in three steps: ReadLayer checks and parses it, Instances
 * expands it into timed events, and RenderInstance synthesizes one event at a time. Within an
 * event a Source makes the raw signal, which then passes through formants, drive, filters and the
 * envelope. Random choices come from generators seeded through Mix, so the same layer and seed
 * give the same events. Layer times are in unstretched seconds; an event's stretch is applied when
 * it is rendered.
 */
#include "FxSynth.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace snd::fx {

namespace {

using qe::Json;

double Num(const RenderContext& ctx, const Json& n, const char* what) {
  if (!n.is_number()) ctx.Fail(n, std::string(what) + " must be a number");
  return n.get<double>();
}

// A missing key gives the fallback as a constant curve, and a plain number gives that number. With
// `ratio`, list points must be above zero, since Curve::At divides by one value and raises the
// quotient to a power.
Curve ReadCurve(const RenderContext& ctx, const Json& obj, const char* key, double fallback,
                bool ratio) {
  Curve c;
  c.ratio = ratio;
  c.constant = fallback;
  if (!obj.contains(key)) return c;
  const Json& n = obj[key];
  if (n.is_number()) {
    c.constant = n.get<double>();
    return c;
  }
  if (!n.is_array() || n.empty())
    ctx.Fail(n, std::string("\"") + key + "\" must be a number or a list of [seconds, value]");
  double last = -1e9;
  for (const Json& p : n) {
    if (!p.is_array() || p.size() != 2)
      ctx.Fail(p, std::string("a point of \"") + key + "\" must be [seconds, value]");
    double t = Num(ctx, p[0], "a time"), v = Num(ctx, p[1], "a value");
    // Equal times are allowed and make a step: with points at (1, 2) and (1, 5), the curve is 2 at
    // t = 1 and goes on from 5 just after.
    if (t < last) ctx.Fail(p, "curve points must go forward in time");
    if (ratio && v <= 0) ctx.Fail(p, "a frequency must be above zero");
    last = t;
    c.points.emplace_back(t, v);
  }
  // Modal reads only `constant`, so a modal layer given a frequency list is tuned to its first
  // point.
  c.constant = c.points.front().second;
  return c;
}

// Leaves `out` untouched when the key is missing, so the defaults already in the Scatter stand. A
// single number sets both ends, which makes the later random draw a fixed value.
void ReadPair(const RenderContext& ctx, const Json& obj, const char* key, double out[2]) {
  if (!obj.contains(key)) return;
  const Json& n = obj[key];
  if (n.is_number()) {
    out[0] = out[1] = n.get<double>();
    return;
  }
  if (!n.is_array() || n.size() != 2)
    ctx.Fail(n, std::string("\"") + key + "\" must be a number or [low, high]");
  out[0] = Num(ctx, n[0], "low");
  out[1] = Num(ctx, n[1], "high");
}

std::vector<double> ReadList(const RenderContext& ctx, const Json& obj, const char* key) {
  std::vector<double> v;
  if (!obj.contains(key)) return v;
  const Json& n = obj[key];
  if (!n.is_array()) ctx.Fail(n, std::string("\"") + key + "\" must be a list of numbers");
  for (const Json& e : n) v.push_back(Num(ctx, e, key));
  return v;
}

int FilterType(const RenderContext& ctx, const Json& node, const std::string& name) {
  static const char* kNames[] = {"lowpass", "highpass", "bandpass",
                                 "peak",    "lowshelf", "highshelf"};
  // The index is cast back to Biquad::Type in Retune, so kNames must keep the enum's order: "peak"
  // is 3, as is Type::Peak.
  for (int i = 0; i < 6; ++i)
    if (name == kNames[i]) return i;
  // The function has no return after this, so it relies on Fail not returning.
  ctx.Fail(node, "filter type \"" + name +
                     "\" is not lowpass, highpass, bandpass, peak, lowshelf or highshelf");
}

std::vector<FilterSpec> ReadFilters(const RenderContext& ctx, const Json& obj, const char* key,
                                    bool formants) {
  std::vector<FilterSpec> out;
  if (!obj.contains(key)) return out;
  const Json& list = obj[key];
  if (!list.is_array()) ctx.Fail(list, std::string("\"") + key + "\" must be a list");
  for (const Json& f : list) {
    if (!f.is_object()) ctx.Fail(f, "a filter must be an object");
    FilterSpec s;
    // Formants are always band-passes, and their "db" becomes a mixing weight in RenderInstance.
    // For ordinary filters "db" goes to Biquad::Set, where it shapes only the peak and shelf
    // types.
    if (formants) {
      ctx.doc.CheckKeys(f, {"freq", "q", "db"}, "a formant");
      s.type = static_cast<int>(Biquad::Type::BandPass);
      s.q = 5;
    } else {
      ctx.doc.CheckKeys(f, {"filter", "freq", "q", "db"}, "a filter");
      s.type = FilterType(ctx, f, ctx.doc.String(f, "filter", "lowpass"));
    }
    if (!f.contains("freq")) ctx.Fail(f, "a filter needs a \"freq\"");
    s.freq = ReadCurve(ctx, f, "freq", 1000, true);
    s.q = ctx.doc.Float(f, "q", static_cast<float>(s.q));
    s.gainDb = ctx.doc.Float(f, "db", 0);
    out.push_back(std::move(s));
  }
  return out;
}

Envelope ReadEnvelope(const RenderContext& ctx, const Json& obj) {
  Envelope e;
  if (!obj.contains("env")) return e;
  const Json& n = obj["env"];
  if (n.is_array()) {
    e.points = true;
    e.shape = ReadCurve(ctx, obj, "env", 0, false);
    return e;
  }
  if (!n.is_object())
    ctx.Fail(n, "\"env\" must be {attack, hold, decay} or [[seconds, level], ...]");
  ctx.doc.CheckKeys(n, {"attack", "hold", "decay"}, "an envelope");
  // The floor keeps Envelope::At from dividing by zero for an attack of 0.
  e.attack = std::max(1e-4f, ctx.doc.Float(n, "attack", 0.003f));
  e.hold = ctx.doc.Float(n, "hold", n.contains("decay") ? 0.0f : -1.0f);
  // A negative decay marks an envelope that stays at full level after its attack. At and Length
  // both test for it before they use `hold`, so the -1 hold is never added in.
  e.decay = ctx.doc.Float(n, "decay", -1);
  return e;
}

// Band-limited step correction for the saw and pulse oscillators.
double PolyBlep(double t, double dt) {
  // Just after the jump the correction climbs from -1 to 0 over one sample's worth of phase; just
  // before it, below, it climbs from 0 to 1. For the saw this brings both sides of the jump to 0.
  // The two windows stay apart as long as dt is under 0.5.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// Derives a new seed from a parent seed and a small tag. Each use within an event has its own tag,
// so noise, jitter, detuning and flutter do not share a random sequence. Changing a tag changes
// the sound of existing recipes.
uint64_t Mix(uint64_t a, uint64_t b) {
  uint64_t h = a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace

double Curve::At(double t) const {
  if (points.empty()) return constant;
  if (t <= points.front().first) return points.front().second;
  if (t >= points.back().first) return points.back().second;
  // The checks above put t strictly between the first and last times, so this search stops inside
  // the list.
  size_t i = 1;
  while (points[i].first < t) ++i;
  const auto& [t0, v0] = points[i - 1];
  const auto& [t1, v1] = points[i];
  double u = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
  // Ratio curves move by equal intervals in pitch: halfway from 600 to 1100 Hz is about 812 Hz,
  // where a straight line would give 850.
  return ratio ? v0 * std::pow(v1 / v0, u) : v0 + (v1 - v0) * u;
}

double Envelope::At(double t) const {
  if (t < 0) return 0;
  if (points) return std::max(0.0, shape.At(t));
  if (t < attack) return t / attack;
  if (decay < 0 || t < attack + hold) return 1;
  return std::exp(-(t - attack - hold) / decay);
}

// Returns -1 when the envelope has no end of its own; RenderInstance then picks the length another
// way.
double Envelope::Length() const {
  if (points) return shape.End();
  if (decay < 0) return -1;
  return attack + hold + decay * 6.9;  // -60 dB
}

// Sets every field whatever the layer's type, and fails on values the renderer could not handle.
// Sentinels such as a length of -1 are kept here and resolved in RenderInstance.
Layer ReadLayer(const RenderContext& ctx, const Json& n) {
  if (!n.is_object()) ctx.Fail(n, "a layer must be an object");
  ctx.doc.CheckKeys(
      n, {"at",       "length",  "db",        "pan",    "drive",   "repeat", "env",    "filters",
          "formants", "flutter", "scatter",   "color",  "density", "wave",   "freq",   "width",
          "vibrato",  "jitter",  "harmonics", "breath", "rough",   "modes",  "detune", "strike"},
      "a layer");
  Layer l;
  l.type = ctx.doc.String(n, "type", "");
  if (l.type != "noise" && l.type != "tone" && l.type != "modal" && l.type != "voice")
    ctx.Fail(n, "a layer's \"type\" must be noise, tone, modal or voice");
  l.at = ctx.doc.Float(n, "at", 0);
  l.length = ctx.doc.Float(n, "length", -1);
  l.gainDb = ctx.doc.Float(n, "db", 0);
  l.pan = ctx.doc.Float(n, "pan", 0);
  l.drive = ctx.doc.Float(n, "drive", 0);
  l.repeat = ctx.doc.Bool(n, "repeat", false);
  l.env = ReadEnvelope(ctx, n);
  l.filters = ReadFilters(ctx, n, "filters", false);
  l.formants = ReadFilters(ctx, n, "formants", true);
  if (n.contains("flutter")) {
    const Json& f = n["flutter"];
    ctx.doc.CheckKeys(f, {"rate", "depth"}, "a flutter");
    l.flutterRate = ctx.doc.Float(f, "rate", 20);
    l.flutterDepth = ctx.doc.Float(f, "depth", 0.5f);
  }
  l.color = ctx.doc.String(n, "color", "white");
  if (l.color != "white" && l.color != "pink" && l.color != "brown" && l.color != "crackle")
    ctx.Fail(n, "noise \"color\" must be white, pink, brown or crackle");
  l.density = ctx.doc.Float(n, "density", 200);
  l.wave = ctx.doc.String(n, "wave", l.type == "voice" ? "saw" : "sine");
  static const char* kWaves[] = {"sine", "saw", "square", "pulse", "triangle", "additive"};
  // Wave treats any name it does not test for as additive, so an unknown one has to be stopped
  // here.
  if (std::find_if(std::begin(kWaves), std::end(kWaves),
                   [&](const char* w) { return l.wave == w; }) == std::end(kWaves))
    ctx.Fail(n, "\"wave\" must be sine, saw, square, pulse, triangle or additive");
  l.freq = ReadCurve(ctx, n, "freq", 440, true);
  l.width = ctx.doc.Float(n, "width", 0.5f);
  for (const char* key : {"vibrato", "jitter"}) {
    if (!n.contains(key)) continue;
    const Json& v = n[key];
    ctx.doc.CheckKeys(v, {"rate", "depth"}, std::string("a ") + key);
    double rate = ctx.doc.Float(v, "rate", 6), depth = ctx.doc.Float(v, "depth", 0.2f);
    (key[0] == 'v' ? l.vibRate : l.jitRate) = rate;
    (key[0] == 'v' ? l.vibDepth : l.jitDepth) = depth;
  }
  l.harmonics = ReadList(ctx, n, "harmonics");
  if (l.wave == "additive" && l.harmonics.empty())
    ctx.Fail(n, "an additive wave needs \"harmonics\"");
  l.breath = ctx.doc.Float(n, "breath", 0);
  l.rough = ctx.doc.Float(n, "rough", 0);
  l.detune = ctx.doc.Float(n, "detune", 0);
  // The default lies below the -190 dB limit in Modal, so no strike noise is made unless a recipe
  // asks for it.
  l.strikeDb = ctx.doc.Float(n, "strike", -200);
  if (n.contains("modes")) {
    for (const Json& m : n["modes"]) {
      if (!m.is_array() || m.size() != 3) ctx.Fail(m, "a mode must be [ratio, db, decay seconds]");
      l.modes.push_back({Num(ctx, m[0], "a ratio"), Num(ctx, m[1], "a level"),
                         std::max(1e-4, Num(ctx, m[2], "a decay"))});
    }
  }
  if (l.type == "modal" && l.modes.empty()) ctx.Fail(n, "a modal layer needs \"modes\"");
  if (n.contains("scatter")) {
    const Json& s = n["scatter"];
    ctx.doc.CheckKeys(s,
                      {"times", "semitones", "count", "from", "to", "jitter", "slope", "even",
                       "rate", "pitch", "db", "stretch", "pan", "bend"},
                      "a scatter");
    Scatter& sc = l.scatter;
    sc.on = true;
    sc.times = ReadList(ctx, s, "times");
    sc.semitones = ReadList(ctx, s, "semitones");
    // Instances looks up semitones by the index of the time, so the two lists must match in
    // length.
    if (!sc.semitones.empty() && sc.semitones.size() != sc.times.size())
      ctx.Fail(s, "\"semitones\" needs one entry per time in \"times\"");
    sc.count = ctx.doc.Int(s, "count", 0);
    // As many events as the "rate" form stops at.
    if (sc.count > kMaxScatterEvents)
      ctx.Fail(s["count"],
               "a scatter's \"count\" must be at most " + std::to_string(kMaxScatterEvents));
    sc.from = ctx.doc.Float(s, "from", 0);
    sc.to = ctx.doc.Float(s, "to", static_cast<float>(sc.from));
    sc.jitter = ctx.doc.Float(s, "jitter", 0);
    sc.slopeDb = ctx.doc.Float(s, "slope", 0);
    sc.even = ctx.doc.Bool(s, "even", false);
    sc.rate = ReadCurve(ctx, s, "rate", 0, false);
    if (sc.times.empty() && sc.count <= 0 && !s.contains("rate"))
      ctx.Fail(s, "a scatter needs \"times\", a \"count\" or a \"rate\"");
    if (s.contains("rate")) {
      // ReadCurve was called without `ratio` and so did not check the sign. Instances steps
      // forward by 1 / rate, which must be finite and positive.
      for (auto& p : sc.rate.points)
        if (p.second <= 0) ctx.Fail(s["rate"], "a rate must be above zero");
      if (!sc.rate.Varies() && sc.rate.constant <= 0)
        ctx.Fail(s["rate"], "a rate must be above zero");
    }
    ReadPair(ctx, s, "pitch", sc.pitch);
    ReadPair(ctx, s, "db", sc.db);
    ReadPair(ctx, s, "stretch", sc.stretch);
    ReadPair(ctx, s, "pan", sc.pan);
    ReadPair(ctx, s, "bend", sc.bend);
  }
  return l;
}

// Explicit times win over a count, and a count over a rate. Times, levels, pitches and the rest
// are drawn from one generator in sequence, so adding or reordering a draw changes the events that
// follow.
std::vector<Instance> Instances(const Layer& l, uint64_t seed) {
  std::vector<Instance> out;
  Rng rng(Mix(seed, 0x5ca7));
  if (!l.scatter.on) {
    // Gain, pitch and stretch are neutral at 1; the layer's own "db" is applied later, in
    // RenderInstance.
    out.push_back({l.at, 1, 1, 1, l.pan, Mix(seed, 1)});
    return out;
  }
  const Scatter& s = l.scatter;
  std::vector<double> times;
  if (!s.times.empty()) {
    times = s.times;
  } else if (s.count > 0) {
    for (int i = 0; i < s.count; ++i) {
      double u = s.even ? (s.count > 1 ? double(i) / (s.count - 1) : 0) : rng.Uniform();
      // Jitter moves an event by at most half a gap per unit: with 5 events the gap is 0.25, so a
      // jitter of 1 shifts each by up to 0.125 of the range. The clamp below keeps the end events
      // inside it.
      if (s.even) u += s.jitter * rng.Range(-0.5, 0.5) / std::max(1, s.count - 1);
      times.push_back(s.from + (s.to - s.from) * std::clamp(u, 0.0, 1.0));
    }
    std::sort(times.begin(), times.end());
  } else {
    // At 4 events a second and a jitter of 0.5, gaps run from 0.125 to 0.375 s. The rate curve
    // counts time from the scatter's start, not the layer's, and the event cap bounds the loop
    // however small the steps get.
    for (double t = s.from; t < s.to && times.size() < kMaxScatterEvents;) {
      times.push_back(t);
      t += (1.0 / s.rate.At(t - s.from)) * (1 + s.jitter * rng.Range(-1, 1));
    }
  }
  const double span = std::max(1e-6, s.to - s.from);
  for (size_t i = 0; i < times.size(); ++i) {
    Instance in;
    in.time = l.at + times[i];
    // The slope is spread over the scatter's range: with -12 dB from 0 to 2 s, an event at 0.5 s
    // gets -3 dB on top of its random level.
    double db =
        rng.Range(s.db[0], s.db[1]) + s.slopeDb * std::clamp((times[i] - s.from) / span, 0.0, 1.0);
    in.gain = std::pow(10.0, db / 20);
    in.pitch = rng.Range(s.pitch[0], s.pitch[1]);
    if (!s.semitones.empty()) in.pitch *= std::pow(2.0, s.semitones[i] / 12);
    in.stretch = rng.Range(s.stretch[0], s.stretch[1]);
    in.pan = std::clamp(l.pan + rng.Range(s.pan[0], s.pan[1]), -1.0, 1.0);
    // Drawn last and only when asked for, so scatters without a bend keep their events.
    if (s.bend[0] != 0 || s.bend[1] != 0) in.bend = rng.Range(s.bend[0], s.bend[1]);
    in.seed = Mix(seed, i + 17);
    out.push_back(in);
  }
  return out;
}

namespace {

// The raw source of one event, before the envelope and filters.
class Source {
 public:
  // Keeps references to the layer and the instance, so both must outlive the Source. `seconds` is
  // the unstretched length, over which the bend is spread: 3 semitones over 0.5 s is 6 per second.
  Source(const Layer& l, const Instance& in, double seconds)
      : l_(l),
        in_(in),
        rng_(Mix(in.seed, 2)),
        pink_(Mix(in.seed, 3)),
        brown_(Mix(in.seed, 4)),
        jitter_(Mix(in.seed, 5), l.jitRate),
        bendPerSecond_(seconds > 0 ? in.bend / seconds : 0) {
    // One factor per mode, fixed for the whole event and matched to l.modes by index.
    Rng r(Mix(in.seed, 6));
    for (size_t i = 0; i < l.modes.size(); ++i) detunes_.push_back(1 + l.detune * r.Range(-1, 1));
  }

  // Advances phase and random state by one output sample, so it must be called exactly once per
  // sample, in order. Noise and modal layers return early, which leaves them without vibrato,
  // jitter, bend, roughness or breath.
  float Next(double t) {  // t in the layer's own (unstretched) seconds
    if (l_.type == "noise") return Noise();
    if (l_.type == "modal") return Modal(t);
    double f = l_.freq.At(t) * in_.pitch;
    double semis = bendPerSecond_ * t;
    if (l_.vibDepth > 0) semis += l_.vibDepth * std::sin(2 * kPi * l_.vibRate * t);
    if (l_.jitDepth > 0) semis += l_.jitDepth * jitter_.Next();
    if (semis != 0) f *= std::pow(2.0, semis / 12);
    // The cap keeps PolyBlep's two windows from overlapping and makes a single subtraction enough
    // to wrap the phase.
    double dt = std::min(0.45, f / kRate);
    phase_ += dt;
    bool wrapped = false;
    if (phase_ >= 1) {
      phase_ -= 1;
      wrapped = true;
    }
    // Rasp: every other cycle a little weaker (a growl an octave down) plus random shimmer.
    if (wrapped && l_.rough > 0)
      cycleGain_ = 1 - l_.rough * (0.5 * rng_.Uniform() + 0.5 * (++cycle_ & 1));
    // The gain changes only on a wrap and holds for the cycle. With a rough of 0.4, even cycles
    // play at 0.8 to 1 and odd ones at 0.6 to 0.8.
    double v = Wave(dt) * cycleGain_;
    if (l_.breath > 0) v += l_.breath * rng_.White();
    return static_cast<float>(v);
  }

 private:
  float Noise() {
    if (l_.color == "pink") return pink_.Next() * 2.0f;
    if (l_.color == "brown") return brown_.Next();
    if (l_.color == "crackle") {
      // A chance per sample: a density of 200 at a stretch of 1 gives a click about every 220
      // samples, with random size and sign.
      if (rng_.Uniform() < l_.density * in_.stretch / kRate) {
        float a = static_cast<float>(rng_.Range(0.2, 1.0));
        return rng_.Uniform() < 0.5 ? a : -a;
      }
      return 0;
    }
    return rng_.White();
  }

  float Modal(double t) {
    double v = 0;
    double base = l_.freq.constant * in_.pitch;
    for (size_t i = 0; i < l_.modes.size(); ++i) {
      const Mode& m = l_.modes[i];
      double f = base * m.ratio * detunes_[i];
      // Modes from 19845 Hz up are left out, as they would come close to Nyquist or fold back as
      // false tones.
      if (f >= kRate * 0.45) continue;
      v += std::pow(10.0, m.gainDb / 20) * std::exp(-t / m.decay) * std::sin(2 * kPi * f * t);
    }
    // The hit itself: a millisecond of noise, so a struck thing has its tick.
    if (l_.strikeDb > -190 && t < 0.0015)
      v += std::pow(10.0, l_.strikeDb / 20) * rng_.White() * (1 - t / 0.0015);
    return static_cast<float>(v);
  }

  double Wave(double dt) {
    const double p = phase_;
    if (l_.wave == "sine") return std::sin(2 * kPi * p);
    if (l_.wave == "triangle") return 4 * std::fabs(p - 0.5) - 1;
    if (l_.wave == "saw") return 2 * p - 1 - PolyBlep(p, dt);
    if (l_.wave == "square" || l_.wave == "pulse") {
      double w = l_.wave == "square" ? 0.5 : std::clamp(l_.width, 0.02, 0.98);
      double v = p < w ? 1 : -1;
      // The pulse has two edges: a rise at phase 0, corrected here, and a fall at w, corrected
      // with q, the phase since that fall.
      v += PolyBlep(p, dt);
      double q = p - w;
      if (q < 0) q += 1;
      v -= PolyBlep(q, dt);
      // A width of 0.25 averages -0.5, so the levels become 1.5 and -0.5.
      return v - (2 * w - 1);  // centre the pulse so it carries no DC
    }
    double v = 0;  // additive
    for (size_t k = 0; k < l_.harmonics.size(); ++k) {
      // Higher harmonics would alias, and the rest of the list is higher still. At 440 Hz the
      // first 45 are kept.
      if ((k + 1) * dt >= 0.45) break;
      v += l_.harmonics[k] * std::sin(2 * kPi * (k + 1) * p);
    }
    return v;
  }

  const Layer& l_;
  const Instance& in_;
  Rng rng_;
  PinkNoise pink_;
  BrownNoise brown_;
  Wander jitter_;
  std::vector<double> detunes_;
  double bendPerSecond_;
  double phase_ = 0, cycleGain_ = 1;
  unsigned cycle_ = 0;
};

// Pairs a filter's settings, still owned by the layer, with the running state of one event. `gain`
// is used only for formants.
struct LiveFilter {
  const FilterSpec* spec;
  Biquad bq;
  double gain;
};

// Ordinary filters follow the event's pitch, so a raised event keeps its brightness relative to
// its note.
void Retune(LiveFilter& f, double t, double pitch) {
  f.bq.Set(static_cast<Biquad::Type>(f.spec->type), f.spec->freq.At(t) * pitch, f.spec->q,
           f.spec->gainDb);
}

}  // namespace

// Without a set length the envelope decides, for modal layers cut to the longest mode's fall to
// -60 dB. If neither gives an end, the event fills maxSeconds, which also caps the stretched
// length.
std::vector<float> RenderInstance(const Layer& l, const Instance& in, double maxSeconds) {
  double len = l.length;
  if (len < 0) {
    double envLen = l.env.Length();
    if (l.type == "modal") {
      double m = 0;
      for (const Mode& mode : l.modes) m = std::max(m, mode.decay * 6.9);
      envLen = envLen < 0 ? m : std::min(envLen, m);
    }
    len = envLen < 0 ? maxSeconds : envLen;
  }
  len = std::min(len * in.stretch, maxSeconds);
  const size_t n = static_cast<size_t>(std::max(0.0, len) * kRate);
  std::vector<float> out(n);
  if (n == 0) return out;

  // Dividing by the stretch turns the final length back into layer seconds, the unit of the t
  // passed to Next.
  Source src(l, in, len / in.stretch);
  std::vector<LiveFilter> formants, filters;
  for (const FilterSpec& f : l.formants)
    formants.push_back({&f, {}, std::pow(10.0, f.gainDb / 20)});
  for (const FilterSpec& f : l.filters) filters.push_back({&f, {}, 1});
  Wander flutter(Mix(in.seed, 7), std::max(0.1, l.flutterRate));
  const double gain = std::pow(10.0, l.gainDb / 20) * in.gain;
  // Every event ends in a short fade, so one cut off by its length does not click. Very short
  // events give it at most a quarter of their time.
  const double release = std::min(0.003, len / 4);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate / in.stretch;
    // Moving filters are retuned every 16 samples, about 0.36 ms, which saves most of the
    // trigonometry; fixed ones are set only on the first sample.
    if (i % 16 == 0) {
      for (LiveFilter& f : formants)
        if (i == 0 || f.spec->freq.Varies()) {
          // Formants belong to the throat, not the pitch: they stay put when an event is bent.
          f.bq.Set(Biquad::Type::BandPass, f.spec->freq.At(t), f.spec->q);
        }
      for (LiveFilter& f : filters)
        if (i == 0 || f.spec->freq.Varies()) Retune(f, t, in.pitch);
    }
    float v = src.Next(t);
    // Formants run side by side on the same input and their weighted sum replaces it, while the
    // filters further down run one after another.
    if (!formants.empty()) {
      double sum = 0;
      for (LiveFilter& f : formants) sum += f.gain * f.bq.Process(v);
      v = static_cast<float>(sum);
    }
    // Scaled so that an input of 1 stays 1 while quieter parts rise: with a drive of 3, 0.25
    // becomes about 0.76. It comes before the filters, so they also shape the overtones it adds.
    if (l.drive > 0) v = static_cast<float>(std::tanh(v * (1 + l.drive)) / std::tanh(1 + l.drive));
    for (LiveFilter& f : filters) v = f.bq.Process(v);
    double e = l.env.At(t);
    // Adds a 0.5 ms rise to a modal onset, except when the recipe draws its own envelope by
    // points.
    if (l.type == "modal" && !l.env.points && t < 0.0005) e *= t / 0.0005;
    // Maps the wander's -1..1 to 0..1, so flutter only lowers the level: a depth of 0.5 moves it
    // between 0.5 and 1.
    if (l.flutterDepth > 0) e *= 1 - l.flutterDepth * 0.5 * (1 + flutter.Next());
    const double tail = static_cast<double>(n - 1 - i) / kRate;
    if (tail < release) e *= tail / release;
    out[i] = static_cast<float>(v * e * gain);
  }
  return out;
}

}  // namespace snd::fx
