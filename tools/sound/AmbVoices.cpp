/*
 * Turns the JSON description of a sound into checked settings, then synthesises one-off mono
 * events from them. The Voice constructor works out the kind, reads its settings into p_ and any
 * notes or formants into parts_, and keeps them as ranges. Voice::Render is const and passes the
 * caller's generator to one synthesis method, which settles its ranges, sizes a buffer from the
 * longest time it can need and adds its samples into it. The same generator state gives the same
 * event, so the order and number of random draws are part of the sound.
 */
#include "AmbVoices.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace snd::amb {

namespace {

// Semitones to a frequency ratio: 12 gives 2, -12 gives 0.5 and 0 leaves the pitch alone.
double Semis(double s) {
  return std::pow(2.0, s / 12.0);
}
// Decibels to an amplitude factor: 20 gives 10, -6 gives about 0.5.
double Db(double db) {
  return std::pow(10.0, db / 20.0);
}

// Smooth 0 -> 1 ramp: edges of events never click.
double Ramp(double x) {
  // Callers pass times outside the ramp, and the squared sine would fall again past 1, so both
  // ends are clamped first.
  if (x >= 1) return 1;
  if (x <= 0) return 0;
  // The squared sine is flat at both ends and passes 0.5 at x = 0.5.
  double s = std::sin(x * kPi / 2);
  return s * s;
}

// Negative times count as zero and one frame is added, so a buffer sized with this is never empty.
size_t Frames(double seconds) {
  return static_cast<size_t>(std::max(0.0, seconds) * kRate) + 1;
}

// Placement settings that every voice kind accepts: by default no delay, 0 dB and certain to
// sound.
const Params::Defaults kPlacement = {{"offset", {0, 0}}, {"level", {0, 0}}, {"chance", {1, 1}}};

Params::Defaults With(Params::Defaults own) {
  own.insert(own.end(), kPlacement.begin(), kPlacement.end());
  return own;
}

}  // namespace

// A plain number becomes a span with lo == hi, for which Pick draws nothing from the generator.
// Turning a fixed setting into a range therefore shifts every later random choice of the event.
// The function ends on ctx.Fail without a return value, so it relies on Fail not returning.
Span ReadSpan(const RenderContext& ctx, const qe::Json& node) {
  if (node.is_number()) return {node.get<double>(), node.get<double>()};
  if (node.is_array() && node.size() == 2 && node[0].is_number() && node[1].is_number()) {
    Span s{node[0].get<double>(), node[1].get<double>()};
    if (s.lo > s.hi) ctx.Fail(node, "a range [lo, hi] needs lo <= hi");
    return s;
  }
  ctx.Fail(node, "expected a number or a range [lo, hi]");
}

// The defaults list does two jobs: it says which numeric keys are read and which are allowed. A
// key that is absent from the object takes its default.
Params::Params(const RenderContext& ctx, const qe::Json& obj, const std::string& owner,
               const Defaults& defaults, const std::vector<const char*>& extra) {
  if (!obj.is_object()) ctx.Fail(obj, owner + " must be an object");
  // These keys are accepted in every object and never read here, so recipes can carry remarks.
  std::set<std::string> known = {"type", "comment", "note"};
  for (const char* e : extra) known.insert(e);
  for (const auto& [key, span] : defaults) {
    known.insert(key);
    auto it = obj.find(key);
    // An entry is stored whether or not the recipe has the key, so a lookup of any declared
    // setting finds a value.
    values_.emplace_back(key, it == obj.end() ? span : ReadSpan(ctx, *it));
  }
  // Unknown keys are errors, so a misspelt "atack" is reported instead of quietly leaving the
  // default attack in place.
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (!known.count(it.key()))
      ctx.Fail(it.value(), owner + " has no setting \"" + it.key() + "\"");
}

// A linear search that returns the first match. The lists are short, and the synthesis methods
// look settings up before their sample loops.
Span Params::operator[](const char* key) const {
  for (const auto& [k, v] : values_)
    if (k == key) return v;
  return {};  // only reached for a key the kind never declared: a programming slip
}

FilterSpec ReadFilter(const RenderContext& ctx, const qe::Json& node) {
  static const std::pair<const char*, Biquad::Type> kTypes[] = {
      {"lowpass", Biquad::Type::LowPass},   {"highpass", Biquad::Type::HighPass},
      {"bandpass", Biquad::Type::BandPass}, {"peak", Biquad::Type::Peak},
      {"lowshelf", Biquad::Type::LowShelf}, {"highshelf", Biquad::Type::HighShelf}};
  if (!node.is_object()) ctx.Fail(node, "a filter must be an object");
  std::string type = ctx.doc.String(node, "type", "");
  // LowPass only fills the field until the name is matched below. The settings are checked first,
  // so a bad key is reported before a bad type.
  FilterSpec f{Biquad::Type::LowPass,
               Params(ctx, node, "a filter",
                      {{"freq", {1000, 1000}}, {"q", {0.707, 0.707}}, {"gain", {0, 0}}})};
  for (const auto& [name, t] : kTypes) {
    if (type != name) continue;
    f.type = t;
    return f;
  }
  ctx.Fail(node,
           "filter \"type\" must be lowpass, highpass, bandpass, peak, lowshelf or highshelf");
}

// A missing list means no filters and gives an empty result. The order of the recipe is kept.
std::vector<FilterSpec> ReadFilters(const RenderContext& ctx, const qe::Json& obj) {
  std::vector<FilterSpec> out;
  auto it = obj.find("filters");
  if (it == obj.end()) return out;
  if (!it->is_array()) ctx.Fail(*it, "\"filters\" must be a list of filters");
  for (const qe::Json& f : *it) out.push_back(ReadFilter(ctx, f));
  return out;
}

// The codes must match the choice in Noise::Next: 0 is white, 1 is pink and anything else plays
// brown.
int ReadColor(const RenderContext& ctx, const qe::Json& obj) {
  std::string c = ctx.doc.String(obj, "color", "white");
  if (c == "white") return 0;
  if (c == "pink") return 1;
  if (c == "brown") return 2;
  // A missing colour reads as white and has returned above, so the key exists when it is looked up
  // for the error.
  ctx.Fail(obj["color"], "\"color\" must be white, pink or brown");
}

// Params has no default constructor, so p_ starts from an empty object and is replaced once the
// kind is known.
Voice::Voice(const RenderContext& ctx, const qe::Json& node) : p_(ctx, qe::Json::object(), "", {}) {
  if (!node.is_object()) ctx.Fail(node, "a voice must be an object");
  const std::string type = ctx.doc.String(node, "type", "");
  const std::string owner = "a \"" + type + "\" voice";
  if (type == "tone") {
    kind_ = Kind::Tone;
    // Each branch must list in its defaults every key its synthesis method picks, since an
    // undeclared key reads as 0. Keys holding lists or names go in the extra list, or they would
    // be rejected as unknown.
    p_ = Params(ctx, node, owner,
                With({{"pitch", {0, 0}},
                      {"speed", {1, 1}},
                      {"repeat", {1, 1}},
                      {"repeatGap", {0.1, 0.1}},
                      {"repeatPitch", {0, 0}},
                      {"jitter", {0, 0}},
                      {"rough", {0, 0}},
                      {"roughRate", {90, 90}},
                      {"vibratoRate", {0, 0}},
                      {"vibratoDepth", {0, 0}},
                      {"am", {0, 0}},
                      {"amDepth", {1, 1}},
                      {"amDuty", {0.5, 0.5}},
                      {"attack", {0.006, 0.006}},
                      {"release", {0.02, 0.02}}}),
                {"notes", "harmonics"});
    const qe::Json& notes = ctx.doc.Require(node, "notes");
    if (!notes.is_array() || notes.empty()) ctx.Fail(notes, "\"notes\" must be a list of notes");
    // Notes stay unpicked ranges, so each Render draws new pitches and lengths. A "to" of 0 means
    // the note holds its starting pitch.
    for (const qe::Json& n : notes)
      parts_.emplace_back(ctx, n, "a note",
                          Params::Defaults{{"from", {2000, 2000}},
                                           {"to", {0, 0}},
                                           {"dur", {0.1, 0.1}},
                                           {"gap", {0.05, 0.05}},
                                           {"level", {0, 0}},
                                           {"bend", {0, 0}},
                                           {"curve", {1, 1}},
                                           {"skip", {0, 0}}});
    // Without a list the tone is a plain sine. The first level belongs to the fundamental, the
    // second to twice its frequency, and so on.
    harmonics_ = {1.0};
    if (auto h = node.find("harmonics"); h != node.end()) {
      if (!h->is_array() || h->empty()) ctx.Fail(*h, "\"harmonics\" must be a list of levels");
      // The recipe's list replaces the default outright, so a fundamental of 0 is possible.
      harmonics_.clear();
      for (const qe::Json& v : *h) {
        if (!v.is_number()) ctx.Fail(v, "a harmonic level must be a number");
        harmonics_.push_back(v.get<double>());
      }
    }
  } else if (type == "buzz") {
    kind_ = Kind::Buzz;
    // A "rateEnd" of 0 keeps the pulse rate steady, and a "gate" of 0 switches the gating off.
    p_ = Params(ctx, node, owner,
                With({{"pitch", {0, 0}},
                      {"rate", {100, 100}},
                      {"rateEnd", {0, 0}},
                      {"jitter", {0, 0}},
                      {"dur", {0.2, 0.2}},
                      {"syllables", {1, 1}},
                      {"syllableGap", {0.05, 0.05}},
                      {"gate", {0, 0}},
                      {"gateDuty", {0.5, 0.5}},
                      {"attack", {0.01, 0.01}},
                      {"release", {0.04, 0.04}},
                      {"lowpass", {5000, 5000}}}),
                {"formants"});
    const qe::Json& fs = ctx.doc.Require(node, "formants");
    if (!fs.is_array() || fs.empty()) ctx.Fail(fs, "\"formants\" must be a list of formants");
    for (const qe::Json& f : fs)
      parts_.emplace_back(ctx, f, "a formant",
                          Params::Defaults{{"freq", {800, 800}}, {"q", {5, 5}}, {"gain", {0, 0}}});
  } else if (type == "drop") {
    kind_ = Kind::Drop;
    p_ = Params(ctx, node, owner,
                With({{"freq", {1500, 1500}},
                      {"rise", {1.5, 1.5}},
                      {"decay", {0.03, 0.03}},
                      {"bubbles", {1, 1}},
                      {"spread", {0, 0}},
                      {"ring", {0, 0}},
                      {"splash", {0, 0}},
                      {"splashFreq", {3000, 3000}},
                      {"splashTop", {9000, 9000}},
                      {"splashAttack", {0.002, 0.002}},
                      {"splashDecay", {0.01, 0.01}}}));
  } else if (type == "noise") {
    kind_ = Kind::Noise;
    p_ = Params(ctx, node, owner,
                With({{"freq", {1000, 1000}},
                      {"freqEnd", {0, 0}},
                      {"q", {0.7, 0.7}},
                      {"attack", {0.01, 0.01}},
                      {"hold", {0, 0}},
                      {"decay", {0.1, 0.1}},
                      {"flutter", {0, 0}},
                      {"flutterDepth", {0.8, 0.8}},
                      {"highpass", {0, 0}},
                      {"lowpass", {0, 0}}}),
                {"color", "filter"});
    color_ = ReadColor(ctx, node);
    std::string f = ctx.doc.String(node, "filter", "bandpass");
    if (f == "bandpass")
      filter_ = Biquad::Type::BandPass;
    else if (f == "lowpass")
      filter_ = Biquad::Type::LowPass;
    else if (f == "highpass")
      filter_ = Biquad::Type::HighPass;
    else
      ctx.Fail(node["filter"], "\"filter\" must be bandpass, lowpass or highpass");
  } else if (type == "grains") {
    kind_ = Kind::Grains;
    p_ = Params(ctx, node, owner,
                With({{"count", {20, 20}},
                      {"spread", {0.1, 0.1}},
                      {"freq", {3000, 3000}},
                      {"q", {3, 3}},
                      {"decay", {0.002, 0.002}},
                      {"shape", {1, 1}},
                      {"fade", {0, 0}},
                      {"attack", {0, 0}},
                      {"levelJitter", {6, 6}}}));
  } else if (type == "knock") {
    kind_ = Kind::Knock;
    p_ = Params(ctx, node, owner,
                With({{"count", {12, 12}},
                      {"rate", {18, 18}},
                      {"rateEnd", {0, 0}},
                      {"freq", {1200, 1200}},
                      {"q", {4, 4}},
                      {"decay", {0.006, 0.006}},
                      {"fade", {6, 6}},
                      {"body", {0, 0}}}));
  } else {
    ctx.Fail(node, "voice \"type\" must be tone, buzz, drop, noise, grains or knock");
  }
  // Copied out for whoever places the event. Render applies none of the three, so its result
  // starts at once and at the voice's own level.
  offset = p_["offset"];
  level = p_["level"];
  chance = p_["chance"];
}

std::vector<float> Voice::Render(Rng& rng) const {
  switch (kind_) {
    case Kind::Tone:
      return Tone(rng);
    case Kind::Buzz:
      return Buzz(rng);
    case Kind::Drop:
      return Drop(rng);
    case Kind::Noise:
      return NoiseBurst(rng);
    case Kind::Grains:
      return Grains(rng);
    case Kind::Knock:
      return Knock(rng);
  }
  return {};
}

// Whistled notes: each a pitch glide with an optional arch (bend), vibrato, rasp (rough) and
// amplitude pulsing (am, for insect trills); the note list is a phrase that may repeat,
// drifting in pitch, the way a bird repeats a motif.
std::vector<float> Voice::Tone(Rng& rng) const {
  // The notes are settled in a first pass and played in a second, because the buffer length
  // depends on which notes are skipped and how long the others turn out.
  struct Note {
    double f0, f1, dur, gap, amp, bend, curve;
    bool endsPhrase;
  };
  // "speed" multiplies note lengths and gaps, so 2 makes the phrase twice as long, not twice as
  // fast.
  const double pitch = Semis(p_.Pick("pitch", rng)), speed = p_.Pick("speed", rng);
  const int reps = std::max(1, static_cast<int>(std::lround(p_.Pick("repeat", rng))));
  const double repGap = p_.Pick("repeatGap", rng), repPitch = p_.Pick("repeatPitch", rng);
  const double jitter = p_.Pick("jitter", rng), rough = p_.Pick("rough", rng);
  const double vibRate = p_.Pick("vibratoRate", rng), vibDepth = p_.Pick("vibratoDepth", rng);
  const double am = p_.Pick("am", rng), amDepth = p_.Pick("amDepth", rng);
  // The lower limit keeps the division by amDuty below finite. The floors on attack and release do
  // the same for the ramps.
  const double amDuty = std::clamp(p_.Pick("amDuty", rng), 0.05, 1.0);
  const double attack = std::max(1e-3, p_.Pick("attack", rng));
  const double release = std::max(1e-3, p_.Pick("release", rng));

  std::vector<Note> notes;
  double total = 0;
  for (int r = 0; r < reps; ++r) {
    // The drift adds up per repeat: with repeatPitch 1 the third pass (r = 2) is two semitones up,
    // a ratio of about 1.12.
    const double ratio = pitch * Semis(repPitch * r);
    for (const Params& np : parts_) {
      // A skipped note takes its gap with it, so the phrase closes up instead of leaving a hole.
      if (rng.Uniform() < np.Pick("skip", rng)) continue;
      Note n;
      // One draw serves both ends of the glide, so jitter moves the whole note and keeps its
      // interval. A jitter of 1 shifts it by up to a semitone either way.
      const double j = Semis(jitter * (rng.Uniform() * 2 - 1));
      n.f0 = std::max(20.0, np.Pick("from", rng)) * ratio * j;
      const double to = np.Pick("to", rng);
      // The glide below needs a positive end frequency, so 0 or less falls back to the start.
      n.f1 = to > 0 ? to * ratio * j : n.f0;
      n.dur = std::max(0.005, np.Pick("dur", rng) * speed);
      n.gap = std::max(0.0, np.Pick("gap", rng) * speed);
      n.amp = Db(np.Pick("level", rng));
      n.bend = np.Pick("bend", rng);
      n.curve = std::max(0.05, np.Pick("curve", rng));
      n.endsPhrase = false;
      notes.push_back(n);
      total += n.dur + n.gap;
    }
    total += repGap;
    // If every note of a repeat was skipped, the mark lands on the last note of an earlier one.
    // The total still counts that gap, so the buffer is only longer than needed.
    if (!notes.empty()) notes.back().endsPhrase = true;
  }
  std::vector<float> out(Frames(total + 0.02), 0.0f);
  // One wander runs through all the notes, so the rasp does not start over at each.
  Wander rasp(rng.Next(), std::max(1.0, p_.Pick("roughRate", rng)));
  // phase is in cycles and carries on from note to note. t0 is the current note's start in
  // seconds.
  double phase = 0, t0 = 0;
  for (const Note& n : notes) {
    const size_t start = static_cast<size_t>(t0 * kRate), len = Frames(n.dur);
    // Each ramp gets at most half the note, so they never overlap. A note of 0.02 s with attack
    // 0.006 and release 0.02 uses 0.006 and 0.01.
    const double a = std::min(attack, n.dur / 2), rl = std::min(release, n.dur / 2);
    for (size_t i = 0; i < len && start + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate, u = t / n.dur;
      // The arch is zero at both ends and reaches the full bend, in semitones, halfway through.
      double semis = n.bend * std::sin(kPi * u);
      // Vibrato follows the time of the phrase, not of the note, so its cycle runs on across
      // notes.
      if (vibDepth > 0) semis += vibDepth * std::sin(2 * kPi * vibRate * (t0 + t));
      if (rough > 0) semis += rough * rasp.Next();
      // The glide is even in pitch, not in hertz: from 2000 to 4000 with curve 1 it passes about
      // 2828 Hz halfway. Curve 2 turns u = 0.5 into 0.25, about 2378 Hz, so the movement comes
      // late.
      const double f = n.f0 * std::pow(n.f1 / n.f0, std::pow(u, n.curve)) * Semis(semis);
      // The frequency changes at each sample, so phase is summed step by step. Whole cycles can be
      // dropped because the harmonics are whole multiples.
      phase += f / kRate;
      phase -= std::floor(phase);
      double s = 0;
      // Partials at 18 kHz or above are left out to keep clear of aliasing. This is tested per
      // sample as the pitch moves: at 7000 Hz the second sounds and the third, at 21000, does not.
      for (size_t k = 0; k < harmonics_.size(); ++k)
        if (f * (k + 1) < 18000) s += harmonics_[k] * std::sin(2 * kPi * (k + 1) * phase);
      double env = Ramp(t / a) * Ramp((n.dur - t) / rl);
      if (am > 0) {
        // Each pulse is a half sine over the duty part of the cycle, then silence. At am 20 and
        // duty 0.5 that is 25 ms of sound in every 50 ms.
        const double ph = std::fmod((t0 + t) * am, 1.0);
        const double g = ph < amDuty ? std::sin(kPi * ph / amDuty) : 0.0;
        // amDepth sets how far the level drops between pulses: 1 goes to silence, 0.3 stays at 0.7
        // or above.
        env *= 1 - amDepth + amDepth * g;
      }
      out[start + i] += static_cast<float>(s * env * n.amp);
    }
    // These steps must match the sums that made the total, or late notes would be cut off at the
    // buffer's end.
    t0 += n.dur + n.gap;
    if (n.endsPhrase) t0 += repGap;
  }
  return out;
}

// A pulse train through resonances: frogs (a buzz in syllables), ice and wood creaks (slow,
// irregular pulses), snow squeaks (fast, short).
std::vector<float> Voice::Buzz(Rng& rng) const {
  const double pitch = Semis(p_.Pick("pitch", rng));
  // Pitch scales the pulse rates in full but the formants below only by its square root: an octave
  // up doubles the rate and moves the resonances by about 1.41.
  const double rate0 = std::max(1.0, p_.Pick("rate", rng)) * pitch,
               rateEndRaw = p_.Pick("rateEnd", rng);
  const double rate1 = rateEndRaw > 0 ? rateEndRaw * pitch : rate0;
  // Jitter is a fraction of the pulse period; at 1 a pulse could land on the one before.
  const double jitter = std::clamp(p_.Pick("jitter", rng), 0.0, 0.9);
  const double dur = std::max(0.01, p_.Pick("dur", rng));
  const int syl = std::max(1, static_cast<int>(std::lround(p_.Pick("syllables", rng))));
  const double sylGap = p_.Pick("syllableGap", rng);
  const double gate = p_.Pick("gate", rng), duty = std::clamp(p_.Pick("gateDuty", rng), 0.05, 1.0);
  const double attack = std::max(1e-3, p_.Pick("attack", rng));
  const double release = std::max(1e-3, p_.Pick("release", rng));

  // The factor 1.15 is the longest a syllable can be drawn below. The extra 0.1 s leaves room for
  // the resonances to ring out.
  std::vector<float> src(Frames(syl * (dur * 1.15 + sylGap) + 0.1), 0.0f);
  double start = 0;
  for (int s = 0; s < syl; ++s) {
    const double d = dur * rng.Range(0.85, 1.15);
    // The first syllable has full level and the later ones vary below it.
    const double amp = (s == 0 ? 1.0 : rng.Range(0.6, 0.95));
    const double a = std::min(attack, d / 2), r = std::min(release, d / 2);
    // The loop header has no step: t moves on at the bottom by one jittered pulse period.
    for (double t = 0; t < d;) {
      const double u = t / d;
      double env = Ramp(t / a) * Ramp((d - t) / r) * amp;
      if (gate > 0) {
        const double ph = std::fmod(t * gate, 1.0);
        env *= ph < duty ? std::sin(kPi * ph / duty) : 0.0;
      }
      // A pulse is one sample holding the envelope's value at that moment. Pulses that fall on the
      // same sample add up.
      const size_t at = static_cast<size_t>((start + t) * kRate);
      if (at < src.size()) src[at] += static_cast<float>(env);
      // The rate glides by ratio, so 100 to 25 passes 50 halfway. With jitter 0.2 a 10 ms period
      // varies between 8 and 12 ms.
      const double rate = rate0 * std::pow(rate1 / rate0, u);
      t += (1.0 + jitter * (rng.Uniform() * 2 - 1)) / rate;
    }
    start += d + sylGap;
  }
  // The pulses are single samples: smooth them so only the resonances speak, not a click.
  Biquad smooth(Biquad::Type::LowPass, p_.Pick("lowpass", rng), 0.707);
  for (float& x : src) x = smooth.Process(x);
  std::vector<float> out(src.size(), 0.0f);
  // The formants run side by side: each filters the same smoothed pulses and adds its share, so
  // their order does not shape the sound.
  for (const Params& fp : parts_) {
    Biquad bp(Biquad::Type::BandPass, fp.Pick("freq", rng) * std::sqrt(pitch), fp.Pick("q", rng));
    const float g = static_cast<float>(Db(fp.Pick("gain", rng)));
    for (size_t i = 0; i < src.size(); ++i) out[i] += g * bp.Process(src[i]);
  }
  return out;
}

// Water drops and bubbles: a sine whose pitch rises as the bubble closes, an optional glassy
// inharmonic ring and the splash of the impact.
std::vector<float> Voice::Drop(Rng& rng) const {
  const int bubbles = std::max(1, static_cast<int>(std::lround(p_.Pick("bubbles", rng))));
  const double spread = p_.Pick("spread", rng), ring = p_.Pick("ring", rng);
  const double splash = p_.Pick("splash", rng), splashDecay = p_.Pick("splashDecay", rng);
  const Span decay = p_["decay"];
  // Each bubble picks its own decay, so the room is measured with the longest. After 8 decay times
  // a level is down to about 0.0003.
  std::vector<float> out(Frames(spread + 8 * decay.hi + 6 * splashDecay + 0.01), 0.0f);
  if (splash > 0) {
    // A splash is bright but not a click: it swells in over a couple of milliseconds and
    // stays out of the top octave, so a pond heard for minutes does not tick.
    const double hpFreq = p_.Pick("splashFreq", rng);
    // The upper edge stays at least half as high again as the lower one, so the two filters cannot
    // close the band between them.
    const double top = std::max(hpFreq * 1.5, p_.Pick("splashTop", rng));
    const double rise = std::max(2e-4, p_.Pick("splashAttack", rng));
    Biquad hp(Biquad::Type::HighPass, hpFreq, 0.7), lp1(Biquad::Type::LowPass, top, 0.6),
        lp2(Biquad::Type::LowPass, top, 0.6);
    // The splash noise has its own generator, seeded by a single draw, so the splash's length does
    // not change how the bubbles turn out.
    Rng noise(rng.Next());
    for (size_t i = 0; i < Frames(rise + 6 * splashDecay) && i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      // The decay time counts from the end of the swell, so the exponential stays at 1 while the
      // ramp rises.
      const double env = Ramp(t / rise) * std::exp(-std::max(0.0, t - rise) / splashDecay);
      out[i] +=
          static_cast<float>(splash * lp2.Process(lp1.Process(hp.Process(noise.White()))) * env);
    }
  }
  for (int b = 0; b < bubbles; ++b) {
    // The first bubble comes at 1 ms and at full level. The others scatter over the spread and are
    // quieter.
    const double t0 = b == 0 ? 0.001 : rng.Uniform() * spread;
    const double f0 = std::max(20.0, p_.Pick("freq", rng)),
                 rise = std::max(0.1, p_.Pick("rise", rng));
    const double tau = std::max(0.002, decay.Pick(rng)), amp = b == 0 ? 1.0 : rng.Range(0.3, 0.9);
    const size_t start = static_cast<size_t>(t0 * kRate);
    // Pitch and level step by a constant factor per sample: the glide is exponential anyway.
    const size_t riseFrames = std::max<size_t>(1, static_cast<size_t>(3 * tau * kRate));
    // After riseFrames steps the pitch has risen by exactly the chosen ratio, so 1500 Hz with rise
    // 1.5 ends at 2250 Hz and then holds.
    const double riseStep = std::pow(rise, 1.0 / riseFrames), fall = std::exp(-1.0 / (tau * kRate));
    // The ring is also multiplied by the bubble's envelope, so together they fall 1.5 times as
    // fast as the bubble and the ring dies first.
    const double ringFall = std::exp(-0.5 / (tau * kRate));
    // The ring keeps its own phase: taken as a multiple of the wrapped bubble phase it would
    // jump once a cycle and buzz with harmonics up to the top octave.
    double phase = 0, ringPhase = 0, f = f0, env = amp, ringEnv = ring;
    for (size_t i = 0; i < Frames(8 * tau) && start + i < out.size(); ++i) {
      phase += f / kRate;
      phase -= std::floor(phase);
      // The ring runs at 2.76 times the bubble's pitch. Its level factor below is full up to 10
      // kHz and zero from 14 kHz, so a bubble at about 4350 Hz, ringing near 12 kHz, gets half.
      ringPhase += 2.76 * f / kRate;
      ringPhase -= std::floor(ringPhase);
      if (i < riseFrames) f *= riseStep;
      double s = std::sin(2 * kPi * phase);
      // A high bubble's ring would climb into the top octave: it thins out there instead.
      if (ring > 0)
        s += ringEnv * std::clamp((14000 - 2.76 * f) / 4000, 0.0, 1.0) *
             std::sin(2 * kPi * ringPhase),
            ringEnv *= ringFall;
      out[start + i] += static_cast<float>(Ramp(i / (0.0006 * kRate)) * env * s);
      env *= fall;
    }
  }
  return out;
}

// Filtered noise with an envelope and an optional filter glide and flutter: lapping water,
// swishes, thuds, rustles and sloshes.
std::vector<float> Voice::NoiseBurst(Rng& rng) const {
  const double f0 = std::max(20.0, p_.Pick("freq", rng)), fe = p_.Pick("freqEnd", rng);
  const double f1 = fe > 0 ? fe : f0;
  const double q = p_.Pick("q", rng), attack = std::max(1e-3, p_.Pick("attack", rng));
  const double hold = p_.Pick("hold", rng), decay = std::max(1e-3, p_.Pick("decay", rng));
  const double flutter = p_.Pick("flutter", rng), depth = p_.Pick("flutterDepth", rng);
  const double hpf = p_.Pick("highpass", rng), lpf = p_.Pick("lowpass", rng);
  const double len = attack + hold + 6 * decay;
  std::vector<float> out(Frames(len), 0.0f);
  // Both seeds are drawn whether or not flutter is used, which keeps the number of draws here the
  // same in either case.
  Noise noise(color_, rng.Next());
  Wander flut(rng.Next(), std::max(0.1, flutter));
  Biquad main, hp(Biquad::Type::HighPass, std::max(hpf, 5.0), 0.7),
      lp(Biquad::Type::LowPass, lpf > 0 ? lpf : 20000, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // New filter coefficients every 16 samples are enough for a smooth glide and save work. Sample
    // 0 also gets them, which matters because main is built without settings. The glide spans the
    // whole burst, decay included.
    if (i % 16 == 0) main.Set(filter_, f0 * std::pow(f1 / f0, std::min(1.0, t / len)), q);
    double env = t < attack          ? Ramp(t / attack)
                 : t < attack + hold ? 1.0
                                     : std::exp(-(t - attack - hold) / decay);
    // A wander value of -1 leaves the level alone and 1 lowers it by the full depth: at 0.8 down
    // to 0.2.
    if (flutter > 0) env *= 1 - depth * 0.5 * (flut.Next() + 1);
    float s = main.Process(noise.Next());
    if (hpf > 0) s = hp.Process(s);
    if (lpf > 0) s = lp.Process(s);
    out[i] = static_cast<float>(s * env);
  }
  return out;
}

// A cluster of tiny resonant clicks: snow crunch, grit and pebbles trickling, crackles.
std::vector<float> Voice::Grains(Rng& rng) const {
  const int count = std::max(1, static_cast<int>(std::lround(p_.Pick("count", rng))));
  const double spread = p_.Pick("spread", rng), shape = std::max(0.1, p_.Pick("shape", rng));
  const double fade = p_.Pick("fade", rng), jitter = p_.Pick("levelJitter", rng);
  const double attack = p_.Pick("attack", rng);
  // Kept as ranges because every grain picks its own values. The buffer is sized from their
  // extremes.
  const Span freq = p_["freq"], q = p_["q"], decay = p_["decay"];
  // A resonance rings longer with high q and low frequency, so the worst case pairs those two.
  // With q 3 at 3000 Hz it is about 1 ms.
  const double ringMax = 3 * q.hi / (kPi * std::max(100.0, freq.lo));
  std::vector<float> out(Frames(spread + 6 * decay.hi + ringMax + 0.005), 0.0f);
  Rng noise(rng.Next());
  for (int g = 0; g < count; ++g) {
    // A shape above 1 crowds the grains towards the start: 2 turns a draw of 0.5 into 0.25. Fade
    // uses the same u, so later grains are also quieter.
    const double u = std::pow(rng.Uniform(), shape), t0 = u * spread;
    // An attack lets the first grains come in softer, so a footfall lands instead of ticking.
    const double amp =
        Db(-fade * u - jitter * rng.Uniform()) * (attack > 0 ? Ramp(t0 / attack) : 1);
    const double f = freq.Pick(rng), gq = q.Pick(rng), tau = std::max(2e-4, decay.Pick(rng));
    // A new filter per grain starts from rest, so no grain inherits the ringing of another.
    Biquad bp(Biquad::Type::BandPass, f, gq);
    const size_t start = static_cast<size_t>(t0 * kRate);
    // The grain runs on past its noise burst, feeding the filter zeros, so the resonance dies away
    // instead of being cut.
    const size_t n = Frames(6 * tau + 3 * gq / (kPi * f));
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double x = t < 6 * tau ? noise.White() * std::exp(-t / tau) : 0.0;
      out[start + i] += static_cast<float>(amp * bp.Process(static_cast<float>(x)));
    }
  }
  return out;
}

// A roll of knocks on wood, slowing or speeding and fading: the woodpecker.
std::vector<float> Voice::Knock(Rng& rng) const {
  const int count = std::max(1, static_cast<int>(std::lround(p_.Pick("count", rng))));
  const double rate0 = std::max(1.0, p_.Pick("rate", rng)), re = p_.Pick("rateEnd", rng);
  const double rate1 = re > 0 ? re : rate0;
  const double f = p_.Pick("freq", rng), q = p_.Pick("q", rng);
  const double tau = std::max(5e-4, p_.Pick("decay", rng)), fade = p_.Pick("fade", rng);
  const double body = p_.Pick("body", rng);
  double total = 0;
  // The buffer length comes from the same intervals that space the knocks below, so the two
  // formulas must change together. The rate moves in equal steps here, and max avoids dividing by
  // zero for a single knock.
  for (int k = 0; k < count; ++k)
    total += 1.0 / (rate0 + (rate1 - rate0) * k / std::max(1, count - 1));
  std::vector<float> out(Frames(total + 10 * tau + 0.02), 0.0f);
  Rng noise(rng.Next());
  double t0 = 0;
  for (int k = 0; k < count; ++k) {
    const double u = count > 1 ? static_cast<double>(k) / (count - 1) : 0.0;
    // fade is the drop in dB reached at the last knock: 6 leaves it at about half, before the
    // random variation.
    const double amp = Db(-fade * u) * rng.Range(0.75, 1.0);
    // Shifting the resonance by up to 3 percent keeps the knocks from sounding identical.
    Biquad bp(Biquad::Type::BandPass, f * rng.Range(0.97, 1.03), q);
    const size_t start = static_cast<size_t>(t0 * kRate);
    for (size_t i = 0; i < Frames(10 * tau) && start + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      // The blow itself is a 3 ms noise burst that dies within a fraction of that. What is heard
      // after it is the filter ringing.
      const double x = t < 0.003 ? noise.White() * std::exp(-t / 0.0005) : 0.0;
      double s = bp.Process(static_cast<float>(x)) * std::exp(-t / (4 * tau)) * 4;
      // The body is a steady sine under the knock. It starts at phase zero each time and is ramped
      // in over half a millisecond.
      if (body > 0) s += 0.5 * std::sin(2 * kPi * body * t) * std::exp(-t / tau) * Ramp(t / 5e-4);
      out[start + i] += static_cast<float>(amp * s);
    }
    t0 += 1.0 / (rate0 + (rate1 - rate0) * u);
  }
  return out;
}

}  // namespace snd::amb
